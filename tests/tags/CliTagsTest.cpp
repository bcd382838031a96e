// velmora-cli tags: the JSON line of each file, --set and --delete, and the exit codes.
#include "ReferenceTools.h"
#include "support/CliRunner.h"
#include "support/ProgramRun.h"
#include "tags/Id3Tag.h"

#include <gtest/gtest.h>

#include <QFile>

namespace fs = std::filesystem;
using namespace reftools;

namespace {

// The fixture folder comes in as a compile-time macro. Holding it as a std::string lets the tests
// join file names to it with +.
const std::string kFixtures = VELMORA_TAGS_FIXTURES;

QString fixture(const char *name)
{
    return QString::fromStdString(kFixtures + "/" + name);
}

QString qpath(const fs::path &path)
{
    // Goes through the file system's own name encoding, so a temporary path with any characters
    // reaches the program as the same file.
    return QFile::decodeName(path.c_str());
}

// velmora-cli with the arguments, its output as it printed it.
ProgramRun cli(const QStringList &arguments)
{
    return ProgramRun::Of(CliRunner::program(), arguments);
}

TEST(CliTagsTest, PrintsOneJsonLinePerFile)
{
    const ProgramRun run = cli({"tags", fixture("v23_latin1.mp3"), fixture("v1_only.mp3")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::string out = run.out.toStdString();
    const auto newline = out.find('\n');
    ASSERT_NE(newline, std::string::npos);
    const std::string first = out.substr(0, newline);
    EXPECT_EQ(first.front(), '{');
    EXPECT_EQ(first.back(), '}');
    EXPECT_NE(first.find("\"Title\":\"Caf\u00e9 Title\""), std::string::npos);
    // The comma after 17 is part of the match, so a longer number such as 170 would fail.
    EXPECT_NE(first.find("\"GenreID\":17,"), std::string::npos);
    EXPECT_NE(first.find("\"ID3v2Exists\":true"), std::string::npos);
    EXPECT_NE(first.find("\"BitRate\":128000"), std::string::npos);
    // 144 * 128000 / 44100 = 417.959183673469..., and the match ends before the closing digits.
    // Further digits may follow, but a value rounded to ...347 would fail.
    EXPECT_NE(first.find("\"FrameSize\":417.95918367346"), std::string::npos);
    // The search starts at the first newline, so the second file's title must stand on the second
    // line.
    EXPECT_NE(out.find("\"Title\":\"V1 Title\"", newline), std::string::npos);
    EXPECT_EQ(out.back(), '\n');
    // The next newline after the first must be the very last character, which makes exactly two
    // lines.
    EXPECT_EQ(out.find('\n', newline + 1), out.size() - 1);
}

TEST(CliTagsTest, SetAndDeleteChangeTheFile)
{
    const TempDir dir;
    const fs::path file = dir.path() / "song.mp3";
    // Works on a copy, since --set and --delete write to the file they are given and other tests
    // read the fixture.
    fs::copy_file(kFixtures + "/v23_latin1.mp3", file);
    ASSERT_EQ(cli({"tags", "--set", "Title=Quote \" and \\ slash", "--set", "GenreID=20", qpath(file)}).exitCode, 0);
    // Reads the file back with the library: the stored title must hold the bare quote and
    // backslash. Only the JSON printed below carries them escaped.
    const Id3Tag tag(file.string());
    EXPECT_EQ(tag.Title, "Quote \" and \\ slash");
    EXPECT_EQ(tag.GenreID, 20);
    EXPECT_TRUE(cli({"tags", qpath(file)}).out.contains(R"("Title":"Quote \" and \\ slash")"));

    ASSERT_EQ(cli({"tags", "--delete", qpath(file)}).exitCode, 0);
    const Id3Tag stripped(file.string());
    EXPECT_FALSE(stripped.ID3v2Exists());
    EXPECT_FALSE(stripped.ID3v1Exists());
}

struct ExitCase {
    const char *name;
    QStringList arguments;
    int code;
};

class CliExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(CliExitTest, ExitCode)
{
    EXPECT_EQ(cli(GetParam().arguments).exitCode, GetParam().code);
}

// Code 2 stands for a command line that is refused, 1 for a file that cannot be read or written.
// SetTwoFiles names two files that need not exist and still expects 2, so the arguments are judged
// before a file is opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliExitTest,
    testing::Values(ExitCase{"NoFile", {"tags"}, 2}, ExitCase{"UnknownOption", {"tags", "--frob", "x.mp3"}, 2},
                    ExitCase{"UnknownProperty", {"tags", "--set", "Nope=1", fixture("v1_only.mp3")}, 2},
                    ExitCase{"BadGenreId", {"tags", "--set", "GenreID=rock", fixture("v1_only.mp3")}, 2},
                    ExitCase{"SetAndDelete", {"tags", "--set", "Title=x", "--delete", fixture("v1_only.mp3")}, 2},
                    ExitCase{"SetTwoFiles", {"tags", "--set", "Title=x", "a.mp3", "b.mp3"}, 2},
                    ExitCase{"MissingFileRead", {"tags", "/nonexistent/velmora.mp3"}, 1},
                    ExitCase{"MissingFileWrite", {"tags", "--set", "Title=x", "/nonexistent/velmora.mp3"}, 1},
                    ExitCase{"FolderWrite", {"tags", "--delete", "/tmp"}, 1}),
    [](const testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

TEST(CliTagsTest, FailedWriteSaysWhyOnOneLine)
{
    const TempDir dir;
    // This folder is never created, so the write must fail.
    const fs::path folder = dir.path() / "gone";
    const ProgramRun run = cli({"tags", "--set", "Title=x", qpath(folder / "a.mp3")});
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith("velmora-cli: ")) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1);
}

} // namespace
