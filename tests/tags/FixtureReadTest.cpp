// Reads the small fixture files from disk, and checks that reading a file from disk gives
// the same result as reading its bytes from memory, whatever the file's size.
#include "ReferenceTools.h"
#include "TagBytes.h"
#include "tags/Id3Tag.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tagbytes;

namespace {

struct FixtureCase {
    std::string file;
    std::string title;
    bool id3v2;
    double minLength;  // 0 when the file has no measurable audio
};

class FixtureReadTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureReadTest, ReadsFixture)
{
    const FixtureCase &c = GetParam();
    const Id3Tag tag(std::string(VELMORA_TAGS_FIXTURES "/") + c.file);
    EXPECT_EQ(tag.Title, c.title);
    EXPECT_EQ(tag.ID3v2Exists(), c.id3v2);
    if (c.minLength > 0)
        EXPECT_GE(tag.Length(), c.minLength);
    else
        EXPECT_EQ(tag.Length(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureReadTest,
                         testing::Values(FixtureCase{"v22_padding.mp3", "Title", true, 0.15},
                                         FixtureCase{"unsync23.mp3", "\u00ffa", true, 0.15},
                                         FixtureCase{"extended_header24.mp3", "Ext", true, 0.15},
                                         FixtureCase{"plain_sizes24.mp3", "Plain", true, 0.15},
                                         FixtureCase{"bad_tag_size.mp3", "Cut", true, 0},
                                         FixtureCase{"double_sync.mp3", "", false, 0.15},
                                         FixtureCase{"sync_at_chunk_end.mp3", "", false, 0.1},
                                         FixtureCase{"lyrics3v1.mp3", "Lyrics one", false, 0.15},
                                         FixtureCase{"v24_utf8_picture.mp3", "\u00c9t\u00e9 " + std::string(150, 'x'),
                                                     true, 0.15}));

// Large layouts that cross the regions the file reader keeps in memory.
struct LayoutCase {
    const char *name;
    Bytes bytes;
};

class FileMatchesMemoryTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(FileMatchesMemoryTest, SameResult)
{
    const reftools::TempDir dir;
    const auto path = dir.path() / "layout.mp3";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(GetParam().bytes.data()),
                  static_cast<std::streamsize>(GetParam().bytes.size()));
    }
    const Id3Tag fromFile(path.string());
    Id3Tag fromMemory;
    fromMemory.ReadFromBytes(GetParam().bytes);
    for (const auto &property : Id3Fields::textProperties())
        EXPECT_EQ(fromFile.*property.member, fromMemory.*property.member) << property.name;
    EXPECT_EQ(fromFile.GenreID, fromMemory.GenreID);
    EXPECT_EQ(fromFile.ID3v1Exists(), fromMemory.ID3v1Exists());
    EXPECT_EQ(fromFile.Lyrics3v1Exists(), fromMemory.Lyrics3v1Exists());
    EXPECT_EQ(fromFile.Lyrics3v2Exists(), fromMemory.Lyrics3v2Exists());
    EXPECT_DOUBLE_EQ(fromFile.Length(), fromMemory.Length());
    EXPECT_EQ(fromFile.MPEGVersion(), fromMemory.MPEGVersion());
    EXPECT_GT(fromFile.Length(), 0);
    EXPECT_EQ(fromFile.Title, "T");
}

const Bytes kPicture = raw({0}) + ascii("image/png") + raw({0, 3, 0}) + Bytes(150000, 0x42);

INSTANTIATE_TEST_SUITE_P(
    Layouts, FileMatchesMemoryTest,
    testing::Values(
        LayoutCase{"TagLargerThanHead",
                   id3v2(3, 0, frame23("APIC", kPicture) + frame23("TIT2", latin1Text("T"))) + mpegFrames(100)},
        LayoutCase{"JunkBeforeAudio", id3v2(3, 0, frame23("TIT2", latin1Text("T"))) + zeros(90000) + mpegFrames(50)},
        LayoutCase{"Lyrics3LargerThanTail",
                   mpegFrames(300) + lyrics3v2({{"LYR", std::string(20000, 'l')}, {"ETT", "T"}})
                       + id3v1("", "", "", "", "", -1, 0)},
        LayoutCase{"Lyrics3v1InTail", mpegFrames(300) + ascii("LYRICSBEGIN") + Bytes(5000, 'a') + ascii("LYRICSEND")
                                          + id3v1("T", "", "", "", "", -1, 0)}),
    [](const testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

} // namespace
