// Tag rewrites as an ordinary user (run by run-as-nobody.sh as "nobody" on files it laid out):
// a file the user may not write is refused, and a rewrite never changes a file's owner, group
// or mode.
#include "ReferenceTools.h"
#include "tags/Id3Tag.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace reftools;

namespace {

std::string readAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct stat statOf(const fs::path &file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st;
}

struct PermissionCase {
    const char *file;   // as laid out by run-as-nobody.sh
    const char *error;  // what the failure says, or "" when the rewrite may go ahead
};

class UnprivilegedWriteTest : public testing::TestWithParam<PermissionCase> {
protected:
    void SetUp() override
    {
        const char *dir = std::getenv("VELMORA_UNPRIVILEGED_DIR");
        if (!dir || ::geteuid() == 0)
            GTEST_SKIP() << "runs as nobody under run-as-nobody.sh";
        dir_ = dir;
    }

    fs::path dir_;
};

TEST_P(UnprivilegedWriteTest, KeepsOwnerGroupAndMode)
{
    const PermissionCase &c = GetParam();
    const fs::path file = dir_ / c.file;
    const std::string before = readAll(file);
    const struct stat old = statOf(file);

    Id3Tag tag(file.string());
    tag.Title = "Changed by nobody";
    const TagWriteResult result = tag.UpdateID3Tags();

    const struct stat now = statOf(file);
    EXPECT_EQ(now.st_uid, old.st_uid);
    EXPECT_EQ(now.st_gid, old.st_gid);
    EXPECT_EQ(now.st_mode, old.st_mode);
    if (*c.error) {
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_EQ(now.st_ino, old.st_ino);
        EXPECT_EQ(readAll(file), before);
        EXPECT_FALSE(tag.DeleteID3Tags().ok);
        EXPECT_EQ(readAll(file), before);
    } else {
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(mutagenRead(file).at("TIT2"), "Changed by nobody");
        EXPECT_EQ(taglibRead(file).title, "Changed by nobody");
    }
    for (const auto &entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".velmora-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnprivilegedWriteTest,
    testing::Values(PermissionCase{"own.mp3", ""}, PermissionCase{"read_only.mp3", "read-only file"},
                    // Writable through the group, but the new file could only be nobody's.
                    PermissionCase{"root_owned_group_writable.mp3", "owner"},
                    PermissionCase{"foreign_group.mp3", "owner and group"}),
    [](const testing::TestParamInfo<PermissionCase> &info) {
        const std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

} // namespace
