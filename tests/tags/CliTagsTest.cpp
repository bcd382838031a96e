// velmora-cli tags: the JSON line of each file, --set and --delete, and the exit codes.
#include "ReferenceTools.h"
#include "tags/Id3Tag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace reftools;

namespace {

const std::string kCli = VELMORA_CLI;
const std::string kFixtures = VELMORA_TAGS_FIXTURES;

int exitCode(const std::string &arguments)
{
    const int status = std::system((quote(kCli) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CliTagsTest, PrintsOneJsonLinePerFile)
{
    const std::string out = run(quote(kCli) + " tags " + quote(kFixtures + "/v23_latin1.mp3") + " "
                                + quote(kFixtures + "/v1_only.mp3"));
    const auto newline = out.find('\n');
    ASSERT_NE(newline, std::string::npos);
    const std::string first = out.substr(0, newline);
    EXPECT_EQ(first.front(), '{');
    EXPECT_EQ(first.back(), '}');
    EXPECT_NE(first.find("\"Title\":\"Caf\u00e9 Title\""), std::string::npos);
    EXPECT_NE(first.find("\"GenreID\":17,"), std::string::npos);
    EXPECT_NE(first.find("\"ID3v2Exists\":true"), std::string::npos);
    EXPECT_NE(first.find("\"BitRate\":128000"), std::string::npos);
    EXPECT_NE(first.find("\"FrameSize\":417.95918367346"), std::string::npos);
    EXPECT_NE(out.find("\"Title\":\"V1 Title\"", newline), std::string::npos);
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(out.find('\n', newline + 1), out.size() - 1);
}

TEST(CliTagsTest, SetAndDeleteChangeTheFile)
{
    const TempDir dir;
    const fs::path file = dir.path() / "song.mp3";
    fs::copy_file(kFixtures + "/v23_latin1.mp3", file);
    ASSERT_EQ(exitCode("tags --set " + quote("Title=Quote \" and \\ slash") + " --set GenreID=20 " + quote(file.string())), 0);
    const Id3Tag tag(file.string());
    EXPECT_EQ(tag.Title, "Quote \" and \\ slash");
    EXPECT_EQ(tag.GenreID, 20);
    EXPECT_NE(run(quote(kCli) + " tags " + quote(file.string())).find(R"("Title":"Quote \" and \\ slash")"),
              std::string::npos);

    ASSERT_EQ(exitCode("tags --delete " + quote(file.string())), 0);
    const Id3Tag stripped(file.string());
    EXPECT_FALSE(stripped.ID3v2Exists());
    EXPECT_FALSE(stripped.ID3v1Exists());
}

struct ExitCase {
    const char *name;
    std::string arguments;
    int code;
};

class CliExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(CliExitTest, ExitCode)
{
    EXPECT_EQ(exitCode(GetParam().arguments), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliExitTest,
    testing::Values(ExitCase{"NoFile", "tags", 2}, ExitCase{"UnknownOption", "tags --frob x.mp3", 2},
                    ExitCase{"UnknownProperty", "tags --set Nope=1 " + quote(kFixtures + "/v1_only.mp3"), 2},
                    ExitCase{"BadGenreId", "tags --set GenreID=rock " + quote(kFixtures + "/v1_only.mp3"), 2},
                    ExitCase{"SetAndDelete", "tags --set Title=x --delete " + quote(kFixtures + "/v1_only.mp3"), 2},
                    ExitCase{"SetTwoFiles", "tags --set Title=x a.mp3 b.mp3", 2},
                    ExitCase{"MissingFileRead", "tags /nonexistent/velmora.mp3", 1},
                    ExitCase{"MissingFileWrite", "tags --set Title=x /nonexistent/velmora.mp3", 1},
                    ExitCase{"FolderWrite", "tags --delete /tmp", 1}),
    [](const testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

TEST(CliTagsTest, FailedWriteSaysWhyOnOneLine)
{
    const TempDir dir;
    const fs::path folder = dir.path() / "gone";
    const std::string out = run("sh -c " + quote(quote(kCli) + " tags --set Title=x " + quote(folder.string())
                                                 + "/a.mp3 2>&1; true"));
    EXPECT_EQ(out.rfind("velmora-cli: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

} // namespace
