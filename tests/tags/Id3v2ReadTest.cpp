/*
 * Reads ID3v2 tags of versions 2.2, 2.3 and 2.4 that are put together byte by byte, and checks
 * what the reader makes of them. Most groups are tables: a case holds a tag or a frame body and
 * the expected property, and one parameterised test runs them all. They follow the path of a
 * reading: the tag header, the walk from frame to frame by size, the undoing of unsynchronisation
 * and compression, then the decoding and splitting of the text. A frame placed after the one under
 * test often shows that the walk went on from the right offset.
 */
#include "TagBytes.h"

#include <gtest/gtest.h>

using namespace tagbytes;

namespace {

// --- header ---------------------------------------------------------------------------

struct HeaderCase {
    const char *name;
    // The ten header bytes alone; the test adds the frame and the audio.
    Bytes header;
    bool exists;
};

class Id3v2HeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(Id3v2HeaderTest, RecognisesHeader)
{
    // The body holds a title frame; the audio follows at offset 10 + size.
    const Bytes body = frame23("TIT2", latin1Text("T"));
    // If the header is refused, the frame behind it is mere junk that the search for audio has to
    // pass.
    Bytes file = GetParam().header + body + mpegFrames(2);
    const Id3Tag tag = readBytes(file);
    EXPECT_EQ(tag.ID3v2Exists(), GetParam().exists);
    EXPECT_EQ(tag.Title, GetParam().exists ? "T" : "");
    EXPECT_EQ(tag.MPEGVersion(), 2);  // the audio frame is found either way
}

// Ten bytes of frame header, the encoding byte and the letter "T". Being below 128 it is the same
// number in sync-safe form, so it can stand as the last size byte. A different title above needs a
// different value here.
const int kBody = 12;  // size of the TIT2 frame above

// The size bytes are sync-safe, with seven bits used in each, so 0x80 cannot occur in a real one.
// Neither version nor revision may be 255. One such byte is enough for the whole header to be
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Id3v2HeaderTest,
    testing::Values(HeaderCase{"Valid", ascii("ID3") + raw({3, 0, 0, 0, 0, 0, kBody}), true},
                    HeaderCase{"Version255", ascii("ID3") + raw({255, 0, 0, 0, 0, 0, kBody}), false},
                    HeaderCase{"Revision255", ascii("ID3") + raw({3, 255, 0, 0, 0, 0, kBody}), false},
                    HeaderCase{"SizeByte128", ascii("ID3") + raw({3, 0, 0, 0x80, 0, 0, kBody}), false},
                    HeaderCase{"NotId3", ascii("ID4") + raw({3, 0, 0, 0, 0, 0, kBody}), false}),
    [](const testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

TEST(Id3v2ReadTest, NoTagSearchesFromOffsetZero)
{
    const Id3Tag tag = readBytes(mpegFrames(2));
    EXPECT_FALSE(tag.ID3v2Exists());
    EXPECT_EQ(tag.ID3v2Version(), 0);
    EXPECT_EQ(tag.MPEGVersion(), 2);
}

TEST(Id3v2ReadTest, Version22FramesAndPadding)
{
    // Version 2.2 uses three-letter IDs and shorter frame headers. The zeros at the end are
    // padding, which must end the walk without spoiling what was read.
    const Bytes body = frame22("TT2", latin1Text("Title")) + frame22("TP1", latin1Text("Artist"))
        + frame22("TAL", latin1Text("Album")) + zeros(100);
    const Id3Tag tag = readBytes(id3v2(2, 0, body) + mpegFrames(2));
    EXPECT_TRUE(tag.ID3v2Exists());
    EXPECT_EQ(tag.ID3v2Version(), 2);
    EXPECT_EQ(tag.Title, "Title");
    EXPECT_EQ(tag.Artist, "Artist");
    EXPECT_EQ(tag.Album, "Album");
    // With no genre frame and no ID3v1 tag the number falls back to 12.
    EXPECT_EQ(tag.GenreID, 12);
}

// A zero where a frame ID should begin ends the walk, so the title behind the padding is not read.
// The tag still counts as present, since its header is valid.
TEST(Id3v2ReadTest, PaddingFirstGivesEmptyTag)
{
    const Id3Tag tag = readBytes(id3v2(3, 0, zeros(64) + frame23("TIT2", latin1Text("after padding"))));
    EXPECT_TRUE(tag.ID3v2Exists());
    EXPECT_EQ(tag.Title, "");
}

// Two frames of one ID: the first counts, as with mutagen and TagLib.
struct DuplicateCase {
    const char *name;
    Bytes body;
    const char *artist;
};

class DuplicateFrameTest : public testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateFrameTest, FirstFrameWins)
{
    EXPECT_EQ(readBytes(id3v2(3, 0, GetParam().body)).Artist, GetParam().artist);
}

// FirstEmpty shows that an empty first frame still counts: the second one does not replace it. In
// the last case a single frame holds two values parted by a zero, and the text ends at that zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateFrameTest,
    testing::Values(
        DuplicateCase{"TwoArtists", frame23("TPE1", latin1Text("piman")) + frame23("TPE1", latin1Text("jzig")), "piman"},
        DuplicateCase{"FirstEmpty", frame23("TPE1", latin1Text("")) + frame23("TPE1", latin1Text("second")), ""},
        DuplicateCase{"ApartByOtherFrames",
                      frame23("TPE1", latin1Text("piman")) + frame23("TIT2", latin1Text("T"))
                          + frame23("TPE1", latin1Text("jzig")),
                      "piman"},
        DuplicateCase{"MultipleValuesGiveTheFirst",
                      frame23("TPE1", latin1Text("piman") + zeros(1) + ascii("jzig")), "piman"}),
    [](const testing::TestParamInfo<DuplicateCase> &info) { return std::string(info.param.name); });

// Frames that feed no property here are stepped over by their size. If a size were misread, the
// walk would miss TPE2; the title check shows that the TXXX text does not land elsewhere.
TEST(Id3v2ReadTest, UnknownFramesAreWalkedOver)
{
    const Bytes body = frame23("TXXX", latin1Text("desc") + zeros(1) + ascii("value"))
        + frame23("PCNT", raw({0, 0, 0, 9})) + frame23("TPE2", latin1Text("Band"));
    const Id3Tag tag = readBytes(id3v2(3, 0, body));
    EXPECT_EQ(tag.Band, "Band");
    EXPECT_EQ(tag.Title, "");
}

// URL frames have no encoding byte; an earlier writer of ours put one in (and UTF-16 for
// characters beyond Latin-1). Both read.
struct UrlCase {
    const char *name;
    Bytes file;
    const char *url;
};

class UrlFrameTest : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlFrameTest, ReadsTheUrl)
{
    EXPECT_EQ(readBytes(GetParam().file).ArtistURL, GetParam().url);
}

// In WithUtf16 the bytes are encoding 1, the mark FF FE, then 'h' 00 and 3A 04, which is U+043A in
// little-endian order. A standard URL starts with a letter, which cannot be mistaken for an
// encoding byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlFrameTest,
    testing::Values(
        UrlCase{"Standard", id3v2(3, 0, frame23("WOAR", ascii("http://a.example/"))), "http://a.example/"},
        UrlCase{"StandardTerminated", id3v2(3, 0, frame23("WOAR", ascii("http://a.example/") + zeros(1))),
                "http://a.example/"},
        UrlCase{"WithEncodingByte", id3v2(3, 0, frame23("WOAR", latin1Text("http://a.example/"))), "http://a.example/"},
        UrlCase{"WithUtf16",
                id3v2(3, 0, frame23("WOAR", raw({1, 0xFF, 0xFE, 'h', 0, 0x3A, 0x04}))), "h\u043a"},
        UrlCase{"Version22", id3v2(2, 0, frame22("WAR", ascii("http://b.example/"))), "http://b.example/"}),
    [](const testing::TestParamInfo<UrlCase> &info) { return std::string(info.param.name); });

// --- v2.4 frame sizes ---------------------------------------------------------------

TEST(Id3v2ReadTest, Version24SyncSafeSizeKeepsFramesAfterPicture)
{
    // The content is 1 + 9 + 3 + 300 = 313 bytes, stored sync-safe as 00 00 02 39. Taken as a
    // plain number this would be 569, beyond the end of the tag, and both frames after the picture
    // would be lost.
    const Bytes picture = raw({0}) + ascii("image/png") + raw({0, 3, 0}) + Bytes(300, 0xAB);
    const Bytes body = frame24("APIC", picture) + frame24("TIT2", raw({3}) + ascii("After picture"))
        + frame24("TPE1", raw({3}) + ascii("Artist")) + zeros(50);
    const Id3Tag tag = readBytes(id3v2(4, 0, body) + mpegFrames(2));
    EXPECT_EQ(tag.ID3v2Version(), 4);
    EXPECT_EQ(tag.Title, "After picture");
    EXPECT_EQ(tag.Artist, "Artist");
}

// Read as sync-safe, 01 2C would be 128 + 44 = 172, which ends among the x bytes where no frame
// starts. The reader has to notice this and take the size as 300 to reach the title.
TEST(Id3v2ReadTest, Version24PlainSizesAreRecognised)
{
    // An encoder that wrote v2.4 frames with plain 32-bit sizes (size 300 = 00 00 01 2C).
    const Bytes body = frame24Plain("TXXX", raw({0}) + Bytes(299, 'x')) + frame24Plain("TIT2", latin1Text("Plain"))
        + zeros(20);
    EXPECT_EQ(readBytes(id3v2(4, 0, body)).Title, "Plain");
}

// --- extended header and unsynchronisation --------------------------------------------

TEST(Id3v2ReadTest, Version23ExtendedHeaderIsSkipped)
{
    // In version 2.3 the size leaves out its own four bytes, so 6 means ten bytes in all. The tag
    // flag 0x40 below announces this header.
    const Bytes extended = raw({0, 0, 0, 6, 0, 0, 0, 0, 0, 0});
    const Bytes body = extended + frame23("TIT2", latin1Text("Title"));
    EXPECT_EQ(readBytes(id3v2(3, 0x40, body)).Title, "Title");
}

TEST(Id3v2ReadTest, Version24ExtendedHeaderIsSkipped)
{
    // In version 2.4 the size counts itself, so 6 covers everything: four size bytes, the number
    // of flag bytes and one flag byte. Applying the 2.3 rule here would skip four bytes of the
    // title frame.
    const Bytes extended = raw({0, 0, 0, 6, 1, 0});
    const Bytes body = extended + frame24("TIT2", latin1Text("Title"));
    EXPECT_EQ(readBytes(id3v2(4, 0x40, body)).Title, "Title");
}

// Taggers that set the extended-header flag without writing the header: the frames start
// right after the tag header.
struct FlagOnlyCase {
    const char *name;
    Bytes file;
};

class ExtendedFlagWithoutHeaderTest : public testing::TestWithParam<FlagOnlyCase> {};

// The four bytes where the extended header's size should be are the letters "TIT2". Both frames
// must be read, so the reader may not skip ahead on the strength of the flag alone.
TEST_P(ExtendedFlagWithoutHeaderTest, ReadsTheFrames)
{
    const Id3Tag tag = readBytes(GetParam().file);
    EXPECT_EQ(tag.Title, "Title");
    EXPECT_EQ(tag.Artist, "Artist");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendedFlagWithoutHeaderTest,
    testing::Values(FlagOnlyCase{"Version24", id3v2(4, 0x40, frame24("TIT2", latin1Text("Title"))
                                                              + frame24("TPE1", latin1Text("Artist")) + zeros(30))},
                    FlagOnlyCase{"Version23", id3v2(3, 0x40, frame23("TIT2", latin1Text("Title"))
                                                              + frame23("TPE1", latin1Text("Artist")) + zeros(30))}),
    [](const testing::TestParamInfo<FlagOnlyCase> &info) { return std::string(info.param.name); });

// Flag 0x80 covers the whole tag in version 2.3, and the frame's size was set before the extra
// zeros went in. They must therefore come out before the walk: the 7 content bytes take up 9 in
// the file. Only one zero after each FF may go, since the next one belongs to the UTF-16 text.
TEST(Id3v2ReadTest, Version23TagUnsynchronisationIsUndone)
{
    // UTF-16LE "ÿa" is FF 00 61 00; unsynchronised, each FF gets a 00 after it.
    const Bytes content = raw({1, 0xFF, 0xFE, 0xFF, 0x00, 0x61, 0x00});
    EXPECT_EQ(readBytes(id3v2(3, 0x80, unsynchronise(frame23("TIT2", content)))).Title, "\u00ffa");
}

TEST(Id3v2ReadTest, Version24FrameUnsynchronisationAndLengthIndicatorAreUndone)
{
    // Flags: unsynchronisation (0x02) and data length indicator (0x01, four bytes first).
    const Bytes content = unsynchronise(raw({0, 0, 0, 7}) + raw({1, 0xFF, 0xFE, 0xFF, 0x00, 0x61, 0x00}));
    const Bytes body = frame24("TIT2", content, 0x03) + frame24("TPE1", latin1Text("Next"));
    const Id3Tag tag = readBytes(id3v2(4, 0, body));
    EXPECT_EQ(tag.Title, "\u00ffa");
    EXPECT_EQ(tag.Artist, "Next");
}

// --- bad sizes ------------------------------------------------------------------------

TEST(Id3v2ReadTest, TagSizePastEndOfFileIsClamped)
{
    // Four bytes of 0x7F are the largest sync-safe size, 268435455. The tag is cut to what the
    // file holds, so its one frame is still read. Nothing is left for audio, hence the length of
    // 0.
    Bytes file = ascii("ID3") + raw({3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}) + frame23("TIT2", latin1Text("Cut"));
    const Id3Tag tag = readBytes(file);
    EXPECT_TRUE(tag.ID3v2Exists());
    EXPECT_EQ(tag.Title, "Cut");
    EXPECT_EQ(tag.Length(), 0);
}

// A frame whose size runs past the end of the tag: its size is false, so neither it nor the
// frames its size would cover are read (no "Artist1TALB..." text).
struct OverrunCase {
    const char *name;
    Bytes file;
    const char *title;
};

class FrameOverrunTest : public testing::TestWithParam<OverrunCase> {};

// A title read before the false size is kept, artist and album stay empty, and the audio after the
// tag is still found, because its place depends on the tag's size and not on the frame's.
TEST_P(FrameOverrunTest, EndsTheWalk)
{
    const Id3Tag tag = readBytes(GetParam().file);
    EXPECT_EQ(tag.Title, GetParam().title);
    EXPECT_EQ(tag.Artist, "");
    EXPECT_EQ(tag.Album, "");
    EXPECT_EQ(tag.MPEGVersion(), 2);
}

// A TPE1 frame claiming 40 bytes where 8 follow, then a TALB frame inside its claim.
Bytes overrunBody(int version)
{
    const Bytes artist = latin1Text("Artist1");
    // 40 is below 128, so both forms give the same bytes. Behind this header follow only 8 bytes
    // of artist and 16 of the TALB frame, 24 in all, so the claim runs past the tag.
    const Bytes size = version == 4 ? syncSafe(40) : be32(40);
    auto frame = [version](std::string_view id, const Bytes &content) {
        return version == 4 ? frame24(id, content) : frame23(id, content);
    };
    return frame("TIT2", latin1Text("Title")) + ascii("TPE1") + size + raw({0, 0}) + artist
        + frame("TALB", latin1Text("Album"));
}

// In FirstFrame the false size stands in the very first frame, so there is nothing before it to
// keep and the title is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameOverrunTest,
    testing::Values(OverrunCase{"Version23", id3v2(3, 0, overrunBody(3)) + mpegFrames(2), "Title"},
                    OverrunCase{"Version24", id3v2(4, 0, overrunBody(4)) + mpegFrames(2), "Title"},
                    OverrunCase{"FirstFrame",
                                id3v2(3, 0, ascii("TIT2") + raw({0x7F, 0, 0, 0, 0, 0}) + latin1Text("Short")) + mpegFrames(2),
                                ""}),
    [](const testing::TestParamInfo<OverrunCase> &info) { return std::string(info.param.name); });

// --- compressed and encrypted frames ------------------------------------------------------

struct PackedCase {
    const char *name;
    Bytes file;
    const char *title;
};

class PackedFrameTest : public testing::TestWithParam<PackedCase> {};

// The artist frame always comes after the packed ones. Reading it shows that the walk moves on by
// the stored size, whether or not the frame before it could be unpacked.
TEST_P(PackedFrameTest, InflatesZlibAndPassesOverTheRest)
{
    const Id3Tag tag = readBytes(GetParam().file);
    EXPECT_EQ(tag.Title, GetParam().title);
    EXPECT_EQ(tag.Artist, "Next");  // the walk goes on after the frame
}

// One encoding byte and the 12 characters of the text; the size fields in the cases below repeat
// this 13.
const Bytes kPackedTitle = zlibCompress(latin1Text("Packed title"));  // 13 bytes inflated
const Bytes kNext = frame23("TPE1", latin1Text("Next"));
const Bytes kNext24 = frame24("TPE1", latin1Text("Next"));
// Inflates to 2 MiB, more than any text frame holds.
const Bytes kBomb = zlibCompress(raw({0}) + Bytes(2 << 20, 'x'));

// In version 2.3 the frame flags are 0x80 for compression, 0x40 for encryption and 0x20 for
// grouping, so 0xA0 is compressed and grouped. In 2.4 they are 0x08 for compression, 0x40 for
// grouping, 0x02 for unsynchronisation and 0x01 for the length indicator, so 0x4B sets all four. A
// frame that cannot be unpacked does not count as the first of its ID: the plain title after it is
// used. CutShort lacks the last four bytes, the checksum that ends a zlib stream, and even that
// leaves the title empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackedFrameTest,
    testing::Values(
        // v2.3: decompressed size, then the zlib data
        PackedCase{"Version23", id3v2(3, 0, frame23("TIT2", be32(13) + kPackedTitle, 0x80) + kNext),
                   "Packed title"},
        // v2.3 with a grouping byte, which follows the decompressed size
        PackedCase{"Version23Grouped",
                   id3v2(3, 0, frame23("TIT2", be32(13) + raw({7}) + kPackedTitle, 0xA0) + kNext),
                   "Packed title"},
        // v2.4: data length indicator (syncsafe), then the zlib data
        PackedCase{"Version24", id3v2(4, 0, frame24("TIT2", syncSafe(13) + kPackedTitle, 0x09) + kNext24),
                   "Packed title"},
        // v2.4 grouped and unsynchronised: grouping byte, indicator, data; unsynchronisation first undone
        PackedCase{"Version24GroupedUnsynchronised",
                   id3v2(4, 0, frame24("TIT2", unsynchronise(raw({0xFF}) + syncSafe(13) + kPackedTitle), 0x4B)
                                   + kNext24),
                   "Packed title"},
        // A size that claims less than the data inflates to is no reason to cut it.
        PackedCase{"WrongDecompressedSize",
                   id3v2(3, 0, frame23("TIT2", be32(2) + kPackedTitle, 0x80) + kNext), "Packed title"},
        PackedCase{"EncryptedIsPassedOver",
                   id3v2(3, 0, frame23("TIT2", raw({0x80}) + ascii("secret"), 0x40) + frame23("TIT2", latin1Text("Plain"))
                                   + kNext),
                   "Plain"},
        PackedCase{"DamagedIsPassedOver",
                   id3v2(3, 0, frame23("TIT2", be32(13) + ascii("not zlib"), 0x80) + frame23("TIT2", latin1Text("Plain"))
                                   + kNext),
                   "Plain"},
        PackedCase{"CutShortIsPassedOver",
                   id3v2(3, 0, frame23("TIT2", be32(13) + Bytes(kPackedTitle.begin(), kPackedTitle.end() - 4), 0x80)
                                   + kNext),
                   ""},
        PackedCase{"TooLargeIsPassedOver",
                   id3v2(3, 0, frame23("TIT2", be32(2 << 20) + kBomb, 0x80) + frame23("TIT2", latin1Text("Plain")) + kNext),
                   "Plain"}),
    [](const testing::TestParamInfo<PackedCase> &info) { return std::string(info.param.name); });

// Unpacking comes before the comment is taken apart, so language, description and text are found
// as in a plain frame. The size field gives the 16 bytes of the unpacked content.
TEST(Id3v2ReadTest, CompressedCommentIsRead)
{
    const Bytes comment = raw({0}) + ascii("eng") + zeros(1) + ascii("packed note");
    const Bytes body = frame23("COMM", be32(static_cast<std::uint32_t>(comment.size())) + zlibCompress(comment), 0x80);
    EXPECT_EQ(readBytes(id3v2(3, 0, body)).Comments, "packed note");
}

// --- year -----------------------------------------------------------------------------------

struct YearCase {
    const char *name;
    Bytes file;
    const char *year;
};

class YearTest : public testing::TestWithParam<YearCase> {};

TEST_P(YearTest, ReadsTheYear)
{
    EXPECT_EQ(readBytes(GetParam().file).Year, GetParam().year);
}

// A recording time gives its first four characters, so "2001-05-12T10:00" becomes "2001". In
// YearFrameWins TDRC comes first in the tag and TYER still decides, so this is a rule of its own
// and not the one for duplicate frames. An empty recording time counts as a gap that ID3v1 may
// fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, YearTest,
    testing::Values(
        YearCase{"RecordingTimeOnly", id3v2(4, 0, frame24("TDRC", latin1Text("2001-05-12T10:00"))), "2001"},
        YearCase{"RecordingTimeYearOnly", id3v2(4, 0, frame24("TDRC", raw({3}) + ascii("1999"))), "1999"},
        // An earlier writer of ours added TYER next to the TDRC of v2.4 tags: TYER wins.
        YearCase{"YearFrameWins", id3v2(4, 0, frame24("TDRC", latin1Text("1999")) + frame24("TYER", latin1Text("2005"))),
                 "2005"},
        YearCase{"RecordingTimeInVersion23", id3v2(3, 0, frame23("TDRC", latin1Text("1987"))), "1987"},
        YearCase{"EmptyRecordingTimeLetsId3v1Through",
                 id3v2(4, 0, frame24("TDRC", latin1Text(""))) + mpegFrames(2) + id3v1("", "", "", "1970", "", -1, 0), "1970"},
        YearCase{"Version22", id3v2(2, 0, frame22("TYE", latin1Text("1975"))), "1975"}),
    [](const testing::TestParamInfo<YearCase> &info) { return std::string(info.param.name); });

// --- text encodings -------------------------------------------------------------------

struct TextCase {
    const char *name;
    Bytes content;
    const char *expected;
};

class FrameTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(FrameTextTest, DecodesTitle)
{
    EXPECT_EQ(readBytes(id3v2(3, 0, frame23("TIT2", GetParam().content))).Title, GetParam().expected);
}

// The first byte names the encoding: 0 is Latin-1, 1 is UTF-16 with a byte order mark, 2 is
// big-endian UTF-16 without one and 3 is UTF-8. In Utf16NonLatin, 3D D8 35 DE is the surrogate
// pair D83D DE35, which must join to the single character U+1F635. A broken UTF-8 sequence becomes
// U+FFFD, and a lone last byte of UTF-16 is dropped. An encoding byte of 9 is unknown, so it stays
// in the text, as a tab.
INSTANTIATE_TEST_SUITE_P(
    Encodings, FrameTextTest,
    testing::Values(TextCase{"Latin1", raw({0}) + ascii("Caf\xE9"), "Caf\u00e9"},
                    TextCase{"Utf16Le", raw({1, 0xFF, 0xFE, 'T', 0, 'o', 0, 'p', 0}), "Top"},
                    TextCase{"Utf16Be", raw({1, 0xFE, 0xFF, 0, 'T', 0, 'o', 0, 'p'}), "Top"},
                    TextCase{"Utf16NonLatin", raw({1, 0xFF, 0xFE, 0x2C, 0x6C, 0x3D, 0xD8, 0x35, 0xDE}),
                             "\u6c2c\U0001F635"},
                    TextCase{"Utf16BeNoBom", raw({2, 0, 'T', 0x04, 0x10}), "T\u0410"},
                    TextCase{"Utf8", raw({3}) + ascii("\xC3\xA9t\xC3\xA9"), "\u00e9t\u00e9"},
                    TextCase{"Utf8Invalid", raw({3, 'a', 0xC3}), "a\ufffd"},
                    TextCase{"Utf16OddByteDropped", raw({1, 0xFF, 0xFE, 'A', 0, 'B'}), "A"},
                    TextCase{"Utf16Terminated", raw({1, 0xFF, 0xFE, 'A', 0, 0, 0, 'B', 0}), "A"},
                    // no byte order mark: little-endian, as other readers take it
                    TextCase{"Utf16WithoutBom", raw({1, 'T', 0, 'o', 0, 'p', 0}), "Top"},
                    TextCase{"Utf16WithoutBomNonLatin", raw({1, 0x1F, 0x04, 0x30, 0x04}), "\u041f\u0430"},
                    TextCase{"LeadingNulSkipped", raw({0, 0}) + ascii("X"), "X"},
                    TextCase{"CutAtNul", raw({0}) + ascii("One") + raw({0}) + ascii("Two"), "One"},
                    TextCase{"UnknownEncodingByteKept", raw({9}) + ascii("ab"), "\tab"}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// --- comments -------------------------------------------------------------------------

Bytes comm(std::string_view description, std::string_view text)
{
    // The layout is encoding byte, three-letter language, description, a zero, then the text,
    // which runs to the end of the frame.
    return frame23("COMM", raw({0}) + ascii("eng") + ascii(description) + zeros(1) + ascii(text));
}

struct CommentCase {
    const char *name;
    Bytes frames;
    const char *expected;
};

class CommentTest : public testing::TestWithParam<CommentCase> {};

TEST_P(CommentTest, PicksTheCommentText)
{
    EXPECT_EQ(readBytes(id3v2(3, 0, GetParam().frames)).Comments, GetParam().expected);
}

// A comment with an empty description is preferred, and among several of them the first. Failing
// that, the first described one is used, with iTunNORM and iTunSMPB left out. In UTF-16 the
// description ends with two zeros, so the leading 0, 0 is an empty description. Description and
// text may each carry a byte order mark: in Utf16EmptyDescriptionWithoutBom only the text has one,
// and its big-endian order must be followed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommentTest,
    testing::Values(CommentCase{"EmptyDescription", comm("", "hello"), "hello"},
                    CommentCase{"DescriptionGivesText", comm("note", "hello"), "hello"},
                    CommentCase{"NormalisationDoesNotOverride", comm("", "mine") + comm("iTunNORM", " 0000"), "mine"},
                    CommentCase{"FirstPlainOneWins", comm("", "one") + comm("x", "y") + comm("", "two"), "one"},
                    CommentCase{"OnlyDescribedGivesFirst", comm("a", "first") + comm("b", "second"), "first"},
                    // Encoder data in hex is never a comment.
                    CommentCase{"MachineDataOnly", comm("iTunNORM", " 000001F4 00000200") + comm("iTunSMPB", " 00000000"),
                                ""},
                    CommentCase{"MachineDataBeforeDescribed", comm("iTunNORM", " 0000") + comm("note", "hello"), "hello"},
                    CommentCase{"Utf16WithoutAnyBom", frame23("COMM", raw({1}) + ascii("eng") + raw({0, 0, 'h', 0, 'i', 0})),
                                "hi"},
                    CommentCase{"Utf16WithBoms",
                                frame23("COMM", raw({1}) + ascii("eng") + raw({0xFF, 0xFE, 0, 0, 0xFF, 0xFE, 'h', 0, 'i', 0})),
                                "hi"},
                    CommentCase{"Utf16EmptyDescriptionWithoutBom",
                                frame23("COMM", raw({1}) + ascii("eng") + raw({0, 0, 0xFE, 0xFF, 0, 'h', 0, 'i'})), "hi"},
                    CommentCase{"Utf8", frame23("COMM", raw({3}) + ascii("eng") + zeros(1) + ascii("\xE2\x82\xAC")),
                                "\u20ac"}),
    [](const testing::TestParamInfo<CommentCase> &info) { return std::string(info.param.name); });

// USLT is laid out like COMM, so the description before the zero must not show up in the lyrics.
// The line break is kept as CR LF.
TEST(Id3v2ReadTest, LyricsGiveTextNotDescription)
{
    const Bytes uslt = frame23("USLT", raw({0}) + ascii("eng") + ascii("desc") + zeros(1) + ascii("la la\r\nla"));
    EXPECT_EQ(readBytes(id3v2(3, 0, uslt)).Lyrics, "la la\r\nla");
}

// --- genre, track and disc splitting ----------------------------------------------------

struct GenreCase {
    const char *text;
    int genreId;
    const char *genre;
};

class GenreSplitTest : public testing::TestWithParam<GenreCase> {};

TEST_P(GenreSplitTest, SplitsGenreText)
{
    const Id3Tag tag = readBytes(id3v2(3, 0, frame23("TCON", latin1Text(GetParam().text))));
    EXPECT_EQ(tag.GenreID, GetParam().genreId);
    EXPECT_EQ(tag.Genre, GetParam().genre);
}

// A number in brackets becomes the ID and the rest the name, so "(17)" alone leaves the name
// empty. "(17.5)x" is rounded to 18. Brackets without a number, as in "(RX)Remix", are removed and
// give 12, while "(17" is never closed and stays whole as a name. 255 is passed on although the
// genre table ends at 125.
INSTANTIATE_TEST_SUITE_P(Cases, GenreSplitTest,
                         testing::Values(GenreCase{"(17)Rock", 17, "Rock"}, GenreCase{"(17)", 17, ""},
                                         GenreCase{"Rock", 12, "Rock"}, GenreCase{"(RX)Remix", 12, "Remix"},
                                         GenreCase{"(17", 12, "(17"}, GenreCase{"", 12, ""},
                                         GenreCase{"(17.5)x", 18, "x"}, GenreCase{"(255)", 255, ""},
                                         // a bare number is a name here, as other programs expect
                                         GenreCase{"17", 12, "17"}));

struct PartsCase {
    const char *text;
    const char *number;
    const char *total;
};

class TrackSplitTest : public testing::TestWithParam<PartsCase> {};

// The same text goes into the track and the disc frame, since both are expected to split by the
// same rules.
TEST_P(TrackSplitTest, SplitsTrackAndDisc)
{
    Id3Tag preset;
    const Bytes body = frame23("TRCK", latin1Text(GetParam().text)) + frame23("TPOS", latin1Text(GetParam().text));
    const Id3Tag tag = readBytes(id3v2(3, 0, body));
    EXPECT_EQ(tag.TrackNumber, GetParam().number);
    EXPECT_EQ(tag.TracksTotal, GetParam().total);
    EXPECT_EQ(tag.DiscNumber, GetParam().number);
    EXPECT_EQ(tag.DiscsTotal, GetParam().total);
}

// Without a slash the text is kept as written, so "03" keeps its zero. Parts that are not numbers
// become "0", as in "A/B". With a second slash, as in "1/2/3", only the first part is used and the
// total stays empty.
INSTANTIATE_TEST_SUITE_P(Cases, TrackSplitTest,
                         testing::Values(PartsCase{"3/12", "3", "12"}, PartsCase{"03", "03", ""},
                                         PartsCase{"3/", "3", ""}, PartsCase{"A/B", "0", "0"},
                                         PartsCase{"1/2/3", "1", ""}, PartsCase{"", "", ""}));

// Between the two kinds of tag an empty frame is a gap: track 9 from ID3v1 shows through. This
// differs from two frames of one ID inside the ID3v2 tag, where an empty first one still wins.
TEST(Id3v2ReadTest, EmptyTrackFrameLeavesId3v1TrackThrough)
{
    const Bytes file = id3v2(3, 0, frame23("TRCK", latin1Text(""))) + mpegFrames(1) + id3v1("", "", "", "", "", 9, 0);
    EXPECT_EQ(readBytes(file).TrackNumber, "9");
}

} // namespace
