/*
 * Builds small audio files in memory with Lyrics3 blocks behind the audio, reads them through
 * readBytes and checks the resulting Id3Tag. The cases cover lyrics text, precedence between tag
 * formats, and damaged or unusual blocks. Existence flags and field values are checked apart,
 * because a recognised end marker can still yield no fields.
 */
#include "TagBytes.h"

#include <gtest/gtest.h>

using namespace tagbytes;

namespace {

struct LyricsCase {
    const char *name;
    // The second digit decides whether time stamps are stripped: the same lyrics lose them under
    // 11 and keep them under 10.
    const char *indicators;
    const char *lyrics;
    const char *expected;
};

class Lyrics3LyricsTest : public testing::TestWithParam<LyricsCase> {};

TEST_P(Lyrics3LyricsTest, ReadsLyrics)
{
    const LyricsCase &c = GetParam();
    const Bytes file = mpegFrames(2) + lyrics3v2({{"IND", c.indicators}, {"LYR", c.lyrics}})
        + id3v1("T", "", "", "", "", -1, 0);
    const Id3Tag tag = readBytes(file);
    EXPECT_TRUE(tag.Lyrics3v2Exists());
    EXPECT_FALSE(tag.Lyrics3v1Exists());
    EXPECT_EQ(tag.Lyrics, c.expected);
}

// [CR] and [LF] become real control characters whatever the indicators, even singly. In
// UnclosedBracket the stamp [00:01] goes, but [b stays because no bracket closes it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lyrics3LyricsTest,
    testing::Values(LyricsCase{"StampsRemoved", "11", "[00:12]Hello[CR][LF][00:15]World", "Hello\r\nWorld"},
                    LyricsCase{"StampsKept", "10", "[00:12]Hello[CR][LF][00:15]World",
                               "[00:12]Hello\r\n[00:15]World"},
                    LyricsCase{"NotStamps", "11", "[Chorus] la [1:2.5] x", "[Chorus] la [1:2.5] x"},
                    LyricsCase{"LoneBreaks", "00", "a[CR]b[LF]c", "a\rb\nc"},
                    LyricsCase{"UnclosedBracket", "11", "[00:01]a [b", "a [b"}),
    [](const testing::TestParamInfo<LyricsCase> &info) { return std::string(info.param.name); });

TEST(Lyrics3ReadTest, ExtendedArtistBeatsTruncatedId3v1)
{
    const std::string artist(60, 'a');
    const Bytes file = mpegFrames(2) + lyrics3v2({{"IND", "00"}, {"EAR", artist}})
        + id3v1("", artist.substr(0, 30), "", "", "", -1, 0);
    EXPECT_EQ(readBytes(file).Artist, artist);
}

TEST(Lyrics3ReadTest, Id3v2ValueWinsOverLyrics3)
{
    // Precedence works per field: ID3v2 supplies the title and beats ETT, but it has no lyricist,
    // so AUT fills that.
    const Bytes file = id3v2(3, 0, frame23("TIT2", latin1Text("V2"))) + mpegFrames(2)
        + lyrics3v2({{"ETT", "Lyrics title"}, {"AUT", "Writer"}});
    const Id3Tag tag = readBytes(file);
    EXPECT_EQ(tag.Title, "V2");
    EXPECT_EQ(tag.Lyricist, "Writer");
}

TEST(Lyrics3ReadTest, Version2BlockIsNotAudio)
{
    // The block holds frame-like bytes; they must not count as audio.
    const Bytes block = lyrics3v2({{"LYR", "\xFF\xFB\x90\x00"}});
    const Bytes withBlock = zeros(1000) + block + id3v1("T", "", "", "", "", -1, 0);
    EXPECT_EQ(readBytes(withBlock).MPEGVersion(), 0);
    // Version 0 is also what an MPEG-2.5 frame reports, so the zero length is needed to show no
    // frame was taken.
    EXPECT_EQ(readBytes(withBlock).Length(), 0);
}

TEST(Lyrics3ReadTest, BadBlockSizeMeansNoFields)
{
    Bytes block = lyrics3v2({{"ETT", "Title"}});
    block[block.size() - 15] = 'x';  // first digit of the block size
    const Id3Tag tag = readBytes(mpegFrames(2) + block);
    // LYRICS200 is intact, so the block counts as present although its size can't be read.
    EXPECT_TRUE(tag.Lyrics3v2Exists());
    EXPECT_EQ(tag.Title, "");
}

TEST(Lyrics3ReadTest, BlockNotStartingWithBeginIsAudio)
{
    // "LYRICS200" whose size points at bytes that aren't "LYRICSBEGIN".
    const Bytes file = mpegFrames(2) + ascii("XXXXXXXXXXXETT00005Title") + ascii("000024") + ascii("LYRICS200");
    // The size 24 fits the bytes before it (11 X's, ETT, 00005, Title), so only the missing start
    // marker leaves the title empty.
    const Id3Tag tag = readBytes(file);
    EXPECT_TRUE(tag.Lyrics3v2Exists());
    EXPECT_EQ(tag.Title, "");
}

TEST(Lyrics3ReadTest, BadFieldSizeSkipsToNextField)
{
    const Bytes file = mpegFrames(2) + lyrics3v2({{"ETT", "x"}}) ;
    Bytes broken = file;
    // Corrupt the ETT size: the walk steps a byte at a time and finds nothing else.
    const std::size_t sizeAt = file.size() - 15 - 6 - 5;  // "ETT" + 5 digits + "x" before trailer
    broken[sizeAt + 4] = '?';
    const Id3Tag tag = readBytes(broken);
    EXPECT_TRUE(tag.Lyrics3v2Exists());
    EXPECT_EQ(tag.Title, "");
    // The good file reads its title.
    EXPECT_EQ(readBytes(file).Title, "x");
}

TEST(Lyrics3ReadTest, Version1Lyrics)
{
    const Bytes file = mpegFrames(2) + ascii("LYRICSBEGINHiLYRICSEND") + id3v1("", "", "", "", "", -1, 0);
    const Id3Tag tag = readBytes(file);
    EXPECT_TRUE(tag.Lyrics3v1Exists());
    EXPECT_FALSE(tag.Lyrics3v2Exists());
    EXPECT_EQ(tag.Lyrics, "Hi");
}

TEST(Lyrics3ReadTest, Version1WithoutId3v1)
{
    const Bytes file = mpegFrames(2) + ascii("LYRICSBEGINone LYRICSBEGINtwoLYRICSEND");
    const Id3Tag tag = readBytes(file);
    EXPECT_TRUE(tag.Lyrics3v1Exists());
    EXPECT_EQ(tag.Lyrics, "two");  // the last start marker counts
}

TEST(Lyrics3ReadTest, Version1BeginTooFarAwayIsNotFound)
{
    // The text is one byte over the 5100 that the version 1 format allows. The end marker alone
    // still sets the flag, but no lyrics come back.
    const Bytes file = mpegFrames(2) + ascii("LYRICSBEGIN") + Bytes(5101, 'a') + ascii("LYRICSEND");
    const Id3Tag tag = readBytes(file);
    EXPECT_TRUE(tag.Lyrics3v1Exists());
    EXPECT_EQ(tag.Lyrics, "");
}

} // namespace
