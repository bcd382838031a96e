/*
 * Reads ID3v1 tags from byte strings built in memory: sample audio frames followed by a tag,
 * passed through the same reader as a real file. The cases cover how the fixed-width fields are
 * trimmed, how the track number is told from comment text, and which values remain when there is
 * no tag. The last group puts an ID3v2 tag in front of the audio to show which of the two tags
 * supplies a property.
 */
#include "TagBytes.h"

#include <gtest/gtest.h>

using namespace tagbytes;

namespace {

struct V1Case {
    const char *name;
    Bytes tag;
    const char *title;
    const char *trackNumber;
    const char *comments;
    int genreId;
};

class Id3v1FieldsTest : public testing::TestWithParam<V1Case> {};

TEST_P(Id3v1FieldsTest, ReadsFields)
{
    const V1Case &c = GetParam();
    // The tag goes last, since ID3v1 is looked for in the final 128 bytes of the file.
    const Id3Tag tag = readBytes(mpegFrames(3) + c.tag);
    EXPECT_TRUE(tag.ID3v1Exists());
    EXPECT_FALSE(tag.ID3v2Exists());
    EXPECT_EQ(tag.Title, c.title);
    EXPECT_EQ(tag.TrackNumber, c.trackNumber);
    EXPECT_EQ(tag.Comments, c.comments);
    EXPECT_EQ(tag.GenreID, c.genreId);
    // The genre text never comes from ID3v1.
    EXPECT_EQ(tag.Genre, "");
}

// The comment field takes bytes 97 to 126, so these are its last two. In ID3v1.1 a zero at 125
// makes byte 126 the track number. The tag is taken by value, so the caller's copy stays as it
// was.
Bytes withBytes125And126(Bytes tag, int b125, int b126)
{
    tag[125] = static_cast<std::uint8_t>(b125);
    tag[126] = static_cast<std::uint8_t>(b126);
    return tag;
}

const std::string kComment30 = "abcdefghijklmnopqrstuvwxyz0123";

// V11Track has 0 and 5 there: the track is 5 and the comment ends after 28 characters. With 'X'
// and 7 both bytes are comment text and all 30 characters are kept. Two zeros mean no track, not
// track 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Id3v1FieldsTest,
    testing::Values(
        V1Case{"SpacePadded", id3v1("Song                          ", "", "", "", "", -1, 17), "Song", "", "", 17},
        V1Case{"AllSpaces", id3v1(std::string(30, ' '), "", "", "", "", -1, 0), "", "", "", 0},
        V1Case{"CutAtZero", id3v1(std::string_view("Hi\0junk", 7), "", "", "", "", -1, 0), "Hi", "", "", 0},
        V1Case{"V11Track", withBytes125And126(id3v1("T", "", "", "", kComment30, -1, 1), 0, 5), "T", "5",
               "abcdefghijklmnopqrstuvwxyz01", 1},
        V1Case{"BothZeroNoTrack", withBytes125And126(id3v1("T", "", "", "", "abc", -1, 2), 0, 0), "T", "", "abc", 2},
        V1Case{"Byte125NotZero", withBytes125And126(id3v1("T", "", "", "", kComment30, -1, 3), 'X', 7), "T", "",
               "abcdefghijklmnopqrstuvwxyz01X\x07", 3},
        V1Case{"Genre255", id3v1("T", "", "", "", "", -1, 255), "T", "", "", 255}),
    [](const testing::TestParamInfo<V1Case> &info) { return std::string(info.param.name); });

TEST(Id3v1ReadTest, Latin1BytesBecomeUtf8)
{
    const Id3Tag tag = readBytes(mpegFrames(2) + id3v1("Caf\xE9", "\xC6ther", "", "1999", "", -1, 12));
    EXPECT_EQ(tag.Title, "Caf\u00e9");
    EXPECT_EQ(tag.Artist, "\u00c6ther");
    EXPECT_EQ(tag.Year, "1999");
}

TEST(Id3v1ReadTest, ShortFileHasNoTag)
{
    // 103 bytes, fewer than the 128 of a whole tag, so the "TAG" at the front must not count.
    const Id3Tag tag = readBytes(ascii("TAG") + zeros(100));
    EXPECT_FALSE(tag.ID3v1Exists());
    EXPECT_EQ(tag.GenreID, 12);
}

TEST(Id3v1ReadTest, FreshInstanceDefaults)
{
    const Id3Tag tag;
    // An instance that has read nothing has genre 0, while one that has read a file without a
    // genre has 12, as the tests around this one expect.
    EXPECT_EQ(tag.GenreID, 0);
    EXPECT_FALSE(tag.ID3v1Exists());
    EXPECT_TRUE(tag.Title.empty());
}

TEST(Id3v1ReadTest, MissingFileReadsEmpty)
{
    Id3Tag tag;
    // Set beforehand to show that SetFileName clears the old values even when the file cannot be
    // read.
    tag.Title = "left over";
    tag.SetFileName("/nonexistent/velmora/file.mp3");
    EXPECT_EQ(tag.Title, "");
    EXPECT_EQ(tag.GenreID, 12);
    EXPECT_FALSE(tag.ID3v1Exists() || tag.ID3v2Exists() || tag.Lyrics3v1Exists() || tag.Lyrics3v2Exists());
    EXPECT_EQ(tag.Length(), 0);
}

// ID3v2 wins, ID3v1 fills the gaps; a genre reference in ID3v2 keeps its number.
struct PrecedenceCase {
    const char *name;
    const char *v2Genre;
    int v1Genre;
    int expectedGenreId;
};

class PrecedenceTest : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(PrecedenceTest, Id3v2WinsAndId3v1FillsGaps)
{
    const PrecedenceCase &c = GetParam();
    const Bytes v2 = id3v2(3, 0, frame23("TIT2", latin1Text("V2 title")) + frame23("TCON", latin1Text(c.v2Genre)));
    const Id3Tag tag = readBytes(v2 + mpegFrames(2) + id3v1("V1 title", "V1 artist", "", "", "", -1, c.v1Genre));
    EXPECT_EQ(tag.Title, "V2 title");
    EXPECT_EQ(tag.Artist, "V1 artist");
    EXPECT_EQ(tag.GenreID, c.expectedGenreId);
}

// 12 is also what a reading without a genre gives, so "(12)" counts as a gap and the ID3v1 byte 3
// fills it. "Rock" carries no reference and leaves the number at 12, with the same result. Only
// "(17)" holds its place.
INSTANTIATE_TEST_SUITE_P(Cases, PrecedenceTest,
                         testing::Values(PrecedenceCase{"ReferenceKept", "(17)", 3, 17},
                                         PrecedenceCase{"OtherLetsByteThrough", "(12)", 3, 3},
                                         PrecedenceCase{"NameOnlyLetsByteThrough", "Rock", 3, 3}),
                         [](const testing::TestParamInfo<PrecedenceCase> &info) { return std::string(info.param.name); });

} // namespace
