// The layout of rewritten files, worked out in memory from inline bytes.
#include "TagBytes.h"
#include "tags/Id3Tag.h"
#include "tags/MemoryByteSource.h"
#include "tags/TagWritePlanner.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tagbytes;

namespace {

// The new file that a plan describes.
Bytes applyPlan(const Bytes &original, const TagWritePlan &plan)
{
    // The head stands in for all bytes before audioStart and the tail for all bytes after
    // audioEnd. Only the range [audioStart, audioEnd) comes from the original, so old tag data
    // turns up in the result only if the planner copied it into head or tail, or counted it as
    // audio.
    Bytes out = plan.head;
    out.insert(out.end(), original.begin() + static_cast<std::ptrdiff_t>(plan.audioStart),
               original.begin() + static_cast<std::ptrdiff_t>(plan.audioEnd));
    return out + plan.tail;
}

// Reads original, lets change() set properties, writes; returns the new file's bytes.
template <typename Change>
Bytes update(const Bytes &original, Change change)
{
    // Reading comes before change(), so properties that the test leaves alone keep the values
    // found in the file, and the planner gets those as well. A test that changes nothing still
    // writes a full tag.
    Id3Tag tag;
    tag.ReadFromBytes(original);
    change(tag);
    MemoryByteSource source(original);
    const TagWritePlan plan = TagWritePlanner::planUpdate(source, tag);
    // EXPECT rather than ASSERT, because ASSERT macros need a function that returns void. After a
    // planning error the test is marked as failed but goes on with whatever the plan holds.
    EXPECT_EQ(plan.error, "");
    return applyPlan(original, plan);
}

Id3Tag readBack(const Bytes &bytes)
{
    Id3Tag tag;
    tag.ReadFromBytes(bytes);
    return tag;
}

// Gives the offset from the start of haystack, even when from is not 0, or npos when needle is
// absent. from must not go past the end. To look for a second occurrence, callers pass the first
// hit plus 1.
std::size_t find(const Bytes &haystack, const Bytes &needle, std::size_t from = 0)
{
    const auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(), needle.begin(),
                                needle.end());
    return it == haystack.end() ? std::string::npos : static_cast<std::size_t>(it - haystack.begin());
}

// The size field of an ID3v2 header has four bytes of 7 bits each and leaves out the 10-byte
// header itself. 4096, for example, is stored as 00 00 20 00, and 0x20 << 7 gives 4096 again. The
// file must have at least 10 bytes.
std::uint32_t tagSize(const Bytes &file)
{
    return (file[6] << 21) | (file[7] << 14) | (file[8] << 7) | file[9];
}

const Bytes kAudio = mpegFrames(4);

// Neither the file nor the test sets a genre, yet TCON "(12)" is expected: 12 is the GenreID a tag
// has when nothing was read into it. TCON also comes before the title here, as there is no older
// frame to fix the order.
TEST(WriteLayoutTest, UntaggedFileGetsNewTagInTableOrder)
{
    const Bytes out = update(kAudio, [](Id3Tag &t) {
        t.Title = "A";
        t.Artist = "B";
    });
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), ascii("ID3") + raw({3, 0, 0}));
    // 4096 counts the body only, so the audio begins at 10 + 4096 = 4106. The three frames take 15
    // + 12 + 12 = 39 bytes and zeros fill the remaining 4057.
    EXPECT_EQ(tagSize(out), 4096u);
    const Bytes frames = frame23("TCON", latin1Text("(12)")) + frame23("TIT2", latin1Text("A"))
        + frame23("TPE1", latin1Text("B"));
    EXPECT_EQ(Bytes(out.begin() + 10, out.begin() + 10 + static_cast<std::ptrdiff_t>(frames.size())), frames);
    EXPECT_TRUE(std::all_of(out.begin() + 10 + static_cast<std::ptrdiff_t>(frames.size()), out.begin() + 4106,
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(Bytes(out.begin() + 4106, out.begin() + 4106 + static_cast<std::ptrdiff_t>(kAudio.size())), kAudio);
    EXPECT_EQ(out.size(), 4106 + kAudio.size() + 128);
    // Both values fit the 30-byte ID3v1 fields, so no Lyrics3 block is put between the audio and
    // the last 128 bytes.
    EXPECT_EQ(find(out, ascii("LYRICS")), std::string::npos);
    const Id3Tag back = readBack(out);
    EXPECT_TRUE(back.ID3v1Exists());
    EXPECT_EQ(back.Title, "A");
    EXPECT_EQ(back.GenreID, 12);
}

TEST(WriteLayoutTest, PictureStaysAndNewFramesFollowTheTitleInPadding)
{
    const Bytes picture = frame23("APIC", raw({0}) + ascii("image/jpeg") + raw({0, 3, 0}) + Bytes(500, 0xEE));
    const Bytes original = id3v2(3, 0, picture + frame23("TIT2", latin1Text("Old")) + zeros(5000)) + kAudio;
    const Bytes out = update(original, [](Id3Tag &t) {
        t.Title = "New";
        t.Album = "Album";
    });
    // The 14 is the old title frame: 10 header bytes, one encoding byte and "Old". The new frames
    // need 14 + 16 + 15 = 45 bytes, 31 more than before, and the 5000 bytes of padding supply
    // them, so the size field must not change.
    EXPECT_EQ(tagSize(out), 5000u + picture.size() + 14);  // the new frames fit the padding
    EXPECT_EQ(Bytes(out.begin() + 10, out.begin() + 10 + static_cast<std::ptrdiff_t>(picture.size())), picture);
    // The title frame keeps its place behind the picture, after the 10-byte tag header. Album and
    // genre have no frame in the old tag, so they come directly after the last rewritten frame and
    // not in front of the picture.
    const std::size_t title = 10 + picture.size();
    const Bytes expected = frame23("TIT2", latin1Text("New")) + frame23("TALB", latin1Text("Album"))
        + frame23("TCON", latin1Text("(12)"));
    EXPECT_EQ(Bytes(out.begin() + static_cast<std::ptrdiff_t>(title),
                    out.begin() + static_cast<std::ptrdiff_t>(title + expected.size())),
              expected);
    EXPECT_EQ(readBack(out).Album, "Album");
}

TEST(WriteLayoutTest, PaddingIsReusedWithoutChangingTheSize)
{
    // New frames go after the last frame rewritten: here into the padding behind the title.
    const Bytes body = frame23("TXXX", raw({0}) + Bytes(5963, 'x')) + frame23("TIT2", latin1Text("Title")) + zeros(2010);
    // Guards the arithmetic of the test: 5974 bytes of TXXX, 16 of title and 2010 of padding. With
    // another total, the size check below would compare against the wrong number.
    ASSERT_EQ(body.size(), 8000u);
    // The album frame takes 10 + 1 + 19 = 30 bytes, far less than the padding. The body is already
    // larger than 4096, so the minimum size plays no part here.
    const Bytes out = update(id3v2(3, 0, body) + kAudio, [](Id3Tag &t) { t.Album = std::string(19, 'a'); });
    EXPECT_EQ(tagSize(out), 8000u);
    EXPECT_EQ(readBack(out).Album, std::string(19, 'a'));
}

TEST(WriteLayoutTest, SmallTagGrowsTo4096)
{
    // The body has only 12 + 989 = 1001 bytes. Nothing is changed, which shows that the minimum of
    // 4096 applies to each such write and not just when frames outgrow the tag.
    const Bytes out = update(id3v2(3, 0, frame23("TIT2", latin1Text("T")) + zeros(989)) + kAudio, [](Id3Tag &) {});
    EXPECT_EQ(tagSize(out), 4096u);
}

TEST(WriteLayoutTest, FramesAfterAGrownFrameAreStillRewritten)
{
    // No padding: the frames end exactly at the body's end.
    const Bytes body = frame23("TIT2", latin1Text("Short")) + frame23("TPE1", latin1Text("Old artist"))
        + frame23("TALB", latin1Text("Old album"));
    // The title frame grows from 16 to 25 bytes with no padding to take up the difference, so the
    // frames behind it have to move. Their old bytes must be consumed at their old offsets and not
    // be overwritten or skipped.
    const Bytes out = update(id3v2(3, 0, body) + kAudio, [](Id3Tag &t) {
        t.Title = "Short plus ten";
        t.Artist = "New artist";
        t.Album = "New album";
    });
    EXPECT_GE(tagSize(out), 4096u);
    const Id3Tag back = readBack(out);
    EXPECT_EQ(back.Title, "Short plus ten");
    EXPECT_EQ(back.Artist, "New artist");
    EXPECT_EQ(back.Album, "New album");
    // Both replaced values begin with "Old", so one search covers the artist and the album,
    // including remains left in the padding.
    EXPECT_EQ(find(out, ascii("Old")), std::string::npos);
}

// A COMM frame holds an encoding byte, a three-letter language, a description ended by a zero, and
// the text. With an empty description it is the plain comment that the Comments property stands
// for; the tests below expect frames with a description to be left alone.
Bytes comm(std::string_view description, std::string_view text)
{
    return frame23("COMM", raw({0}) + ascii("eng") + ascii(description) + zeros(1) + ascii(text));
}

TEST(WriteLayoutTest, AdjacentCommentsAreBothRewritten)
{
    const Bytes out = update(id3v2(3, 0, comm("", "one") + comm("", "two") + zeros(100)) + kAudio,
                             [](Id3Tag &t) { t.Comments = "new"; });
    EXPECT_EQ(find(out, ascii("one")), std::string::npos);
    EXPECT_EQ(find(out, ascii("two")), std::string::npos);
    const std::size_t first = find(out, comm("", "new"));
    ASSERT_NE(first, std::string::npos);
    // The second copy must start exactly where the first one ends, 18 bytes on. Searching from
    // first + 1 keeps the first copy from being found again.
    EXPECT_EQ(find(out, comm("", "new"), first + 1), first + comm("", "new").size());
}

// Only a run of comments standing next to each other is rewritten together. The title frame ends
// the run, so the second comment is kept as it was, although its description is empty too.
TEST(WriteLayoutTest, CommentAfterAnotherFrameStays)
{
    const Bytes original = id3v2(3, 0, comm("", "one") + frame23("TIT2", latin1Text("T")) + comm("", "two") + zeros(100));
    const Bytes out = update(original + kAudio, [](Id3Tag &t) { t.Comments = "new"; });
    EXPECT_EQ(find(out, ascii("one")), std::string::npos);
    EXPECT_NE(find(out, comm("", "two")), std::string::npos);
}

TEST(WriteLayoutTest, DescribedCommentsAreKeptByteForByte)
{
    const Bytes norm = comm("iTunNORM", " 000001F4 00000200");
    const Bytes original = id3v2(3, 0, norm + comm("", "mine") + zeros(100)) + kAudio;
    // Of the two comments only the one with the empty description takes the new value. If the
    // described one were matched by its frame ID alone, its data would be overwritten.
    const Bytes out = update(original, [](Id3Tag &t) { t.Comments = "changed"; });
    EXPECT_NE(find(out, norm), std::string::npos);
    EXPECT_NE(find(out, comm("", "changed")), std::string::npos);
    EXPECT_EQ(readBack(out).Comments, "changed");

    // Without a plain comment, one is added and the described one stays.
    const Bytes out2 = update(id3v2(3, 0, norm + zeros(100)) + kAudio, [](Id3Tag &t) { t.Comments = "added"; });
    EXPECT_NE(find(out2, norm), std::string::npos);
    EXPECT_EQ(readBack(out2).Comments, "added");
}

TEST(WriteLayoutTest, MachineDataCommentNeverBecomesTheComment)
{
    const Bytes norm = comm("iTunNORM", " 000001F4 00000200");
    const Bytes original = id3v2(3, 0, norm + frame23("TIT2", latin1Text("T")) + zeros(100)) + kAudio;
    const Bytes out = update(original, [](Id3Tag &t) { t.Title = "Changed"; });
    EXPECT_NE(find(out, norm), std::string::npos);
    // norm itself starts with "COMM", so the search begins one byte into it; otherwise it would
    // find that frame and not an added one.
    EXPECT_EQ(find(out, ascii("COMM"), find(out, norm) + 1), std::string::npos);  // no plain comment added
    const Bytes v1(out.end() - 128, out.end());
    // Bytes 97 to 126 are the ID3v1 comment field. It must stay empty, or the next reader would
    // take the machine data for a comment from there.
    EXPECT_EQ(Bytes(v1.begin() + 97, v1.begin() + 127), zeros(30));
    EXPECT_EQ(readBack(out).Comments, "");
}

// The reader keeps the first TPE1 it meets. Were a later one to win, "jzig" would be written back
// as the artist by an update that only touches the title.
TEST(WriteLayoutTest, FirstOfTwoArtistsIsKept)
{
    const Bytes body = frame23("TPE1", latin1Text("piman")) + frame23("TIT2", latin1Text("T"))
        + frame23("TPE1", latin1Text("jzig")) + zeros(50);
    const Bytes out = update(id3v2(3, 0, body) + kAudio, [](Id3Tag &t) { t.Title = "New"; });
    EXPECT_EQ(readBack(out).Artist, "piman");
}

TEST(WriteLayoutTest, ExtendedFlagWithoutHeaderKeepsTheFrames)
{
    // Flag 0x40 announces an extended header, but the body starts with a frame at once. Skipping a
    // header that is not there would lose the title, so the frames must be read from the first
    // body byte.
    const Bytes body = frame24("TIT2", latin1Text("Title")) + frame24("TPE1", latin1Text("Artist")) + zeros(40);
    const Bytes out = update(id3v2(4, 0x40, body) + kAudio, [](Id3Tag &t) { t.Album = "Album"; });
    // The new tag has no extended header, so the flag has to go as well; left set, it would make
    // readers look for one.
    EXPECT_EQ(out[5] & 0x40, 0);
    const Id3Tag back = readBack(out);
    EXPECT_EQ(back.Title, "Title");
    EXPECT_EQ(back.Artist, "Artist");
    EXPECT_EQ(back.Album, "Album");
}

// A frame running past the tag: the walk stops there, no garbage is written back, and the
// bytes from it on stay (behind the padding, where no reader reaches them), so nothing hidden
// behind it is lost.
struct OverrunWriteCase {
    const char *name;
    int version;
    bool id3v1;  // with an ID3v1 tag that knows artist and album
};

class OverrunWriteTest : public testing::TestWithParam<OverrunWriteCase> {};

TEST_P(OverrunWriteTest, KeepsTheRestUnread)
{
    const OverrunWriteCase &c = GetParam();
    auto frame = [&c](std::string_view id, const Bytes &content) {
        return c.version == 4 ? frame24(id, content) : frame23(id, content);
    };
    // The frame claims 40 bytes, but only 24 follow its header: 8 for the artist text and 16 for
    // the whole album frame. It therefore runs 16 bytes past the tag. 40 is below 128, so both
    // encodings give the same four bytes.
    const Bytes claim = c.version == 4 ? syncSafe(40) : be32(40);
    const Bytes overrun = ascii("TPE1") + claim + raw({0, 0}) + latin1Text("Artist1") + frame("TALB", latin1Text("Album"));
    const Bytes v1 = c.id3v1 ? id3v1("Old", "V1 Artist", "V1 Album", "", "", -1, 0) : Bytes{};
    const Bytes original = id3v2(c.version, 0, frame("TIT2", latin1Text("Old")) + overrun) + kAudio + v1;
    const Bytes out = update(original, [](Id3Tag &t) { t.Title = "New"; });
    const std::size_t kept = find(out, overrun);
    ASSERT_NE(kept, std::string::npos);
    // The text sits 11 bytes into the kept block, after a 10-byte frame header and one encoding
    // byte. A smaller offset would mean that the artist was also written as a proper frame.
    EXPECT_EQ(find(out, ascii("Artist1")), kept + 11);  // only where it was
    const Id3Tag back = readBack(out);
    EXPECT_EQ(back.Title, "New");
    // Nothing from the overrunning frame on may be read, so artist and album come from ID3v1 when
    // there is one and are empty otherwise.
    EXPECT_EQ(back.Artist, c.id3v1 ? "V1 Artist" : "");
    EXPECT_EQ(back.Album, c.id3v1 ? "V1 Album" : "");
    // Written again, it stays the same.
    EXPECT_EQ(update(out, [](Id3Tag &) {}), out);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverrunWriteTest,
                         testing::Values(OverrunWriteCase{"Version23", 3, false}, OverrunWriteCase{"Version24", 4, false},
                                         OverrunWriteCase{"Version23WithId3v1", 3, true},
                                         OverrunWriteCase{"Version24WithId3v1", 4, true}),
                         [](const testing::TestParamInfo<OverrunWriteCase> &info) { return std::string(info.param.name); });

// --- URL frames ---------------------------------------------------------------------------

struct UrlWriteCase {
    const char *name;
    Bytes original;
    std::string url;
    Bytes expected;  // the URL frame as written
};

class UrlWriteTest : public testing::TestWithParam<UrlWriteCase> {};

TEST_P(UrlWriteTest, WritesTheUrlWithoutEncodingByte)
{
    const UrlWriteCase &c = GetParam();
    const Bytes out = update(c.original, [&](Id3Tag &t) {
        t.ArtistURL = c.url;
        t.Title = "T";
    });
    EXPECT_NE(find(out, c.expected), std::string::npos);
    // The search starts behind the expected frame, so a leftover of the old URL frame or a second
    // copy further on would be found.
    EXPECT_EQ(find(out, ascii("http"), find(out, c.expected) + c.expected.size()), std::string::npos);  // written once
}

const std::string kUrl = "http://a.example/x?y=1";

// WOAR, or WAR in v2.2, holds the bare URL from its first content byte. latin1Text puts an
// encoding byte in front, which makes the earlier form one byte longer than the expected one. The
// UTF-16 form has encoding byte 1, a byte order mark and two characters. In the last case U+00E9
// becomes the single byte E9 and U+043A becomes a question mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlWriteTest,
    testing::Values(
        UrlWriteCase{"Untagged", kAudio, kUrl, frame23("WOAR", ascii(kUrl))},
        // An earlier writer's form is rewritten as it should be.
        UrlWriteCase{"EarlierForm", id3v2(3, 0, frame23("WOAR", latin1Text(kUrl)) + zeros(50)) + kAudio, kUrl,
                     frame23("WOAR", ascii(kUrl))},
        UrlWriteCase{"EarlierUtf16Form",
                     id3v2(3, 0, frame23("WOAR", raw({1, 0xFF, 0xFE, 'h', 0, 0x3A, 0x04})) + zeros(50)) + kAudio, kUrl,
                     frame23("WOAR", ascii(kUrl))},
        UrlWriteCase{"Version22", id3v2(2, 0, frame22("TT2", latin1Text("T")) + zeros(50)) + kAudio, kUrl,
                     frame22("WAR", ascii(kUrl))},
        UrlWriteCase{"Version24", id3v2(4, 0, frame24("TIT2", latin1Text("T")) + zeros(50)) + kAudio, kUrl,
                     frame24("WOAR", ascii(kUrl))},
        // A URL is ISO-8859-1; a character beyond it can't be written.
        UrlWriteCase{"BeyondLatin1", kAudio, "http://\u00e9\u043a/", frame23("WOAR", ascii("http://\xE9?/"))}),
    [](const testing::TestParamInfo<UrlWriteCase> &info) { return std::string(info.param.name); });

TEST(WriteLayoutTest, UserDefinedUrlStaysByteForByte)
{
    // WXXX has an encoding byte and a description: not ours, kept.
    const Bytes wxxx = frame23("WXXX", raw({1, 0xFF, 0xFE, 'd', 0, 0, 0}) + ascii("http://x.example/"));
    const Bytes out = update(id3v2(3, 0, wxxx + zeros(50)) + kAudio, [](Id3Tag &t) { t.ArtistURL = "http://y.example/"; });
    EXPECT_NE(find(out, wxxx), std::string::npos);
    // The value comes from the added WOAR frame; the URL in the WXXX frame must not be taken for
    // the artist's.
    EXPECT_EQ(readBack(out).ArtistURL, "http://y.example/");
}

// --- compressed and encrypted frames --------------------------------------------------------

Bytes packed23(std::string_view id, const Bytes &content)
{
    // In v2.3 a compressed frame has flag 0x80 set, and four big-endian bytes with the size of the
    // unpacked content come before the zlib data. That size includes the encoding byte.
    return frame23(id, be32(static_cast<std::uint32_t>(content.size())) + zlibCompress(content), 0x80);
}

// Has 45 characters. A title taken from ID3v1 would be cut to 30, so reading back the full text
// proves that it came out of the compressed frame.
const std::string kLongTitle = "A title longer than ID3v1's thirty characters";

struct PackedCase {
    const char *name;
    Bytes tag;   // whole ID3v2 tag
    Bytes kept;  // compressed frames that must come through byte for byte
};

class CompressedFrameTest : public testing::TestWithParam<PackedCase> {};

TEST_P(CompressedFrameTest, StaysWhileItHoldsTheValue)
{
    const Bytes file = GetParam().tag + kAudio + id3v1(kLongTitle.substr(0, 30), "A", "", "", "", -1, 0);
    // Only the artist changes. The compressed title still unpacks to the tag's Title, so its frame
    // is copied as it is and not packed again, which could give other bytes.
    const Bytes out = update(file, [](Id3Tag &t) { t.Artist = "B"; });
    EXPECT_NE(find(out, GetParam().kept), std::string::npos);
    const Id3Tag back = readBack(out);
    EXPECT_EQ(back.Title, kLongTitle);
    EXPECT_EQ(back.Artist, "B");
}

const Bytes kPackedTitle = packed23("TIT2", latin1Text(kLongTitle));
const Bytes kPackedNote = packed23("COMM", raw({0}) + ascii("eng") + ascii("desc") + zeros(1) + ascii("packed"));
const Bytes kPackedPlainNote = packed23("COMM", raw({0}) + ascii("eng") + zeros(1) + ascii("packed"));
// v2.4 uses other flags: 0x08 for compression plus 0x01 for a data length, together 0x09. The
// length is sync-safe and counts the unpacked content, here 45 characters and the encoding byte,
// 46 in all.
const Bytes kPackedTitle24 =
    frame24("TIT2", syncSafe(kLongTitle.size() + 1) + zlibCompress(latin1Text(kLongTitle)), 0x09);

// In the Comments case the kept bytes are two frames in a row: a described comment, which is not
// the Comments value, and a plain one that holds it. Finding them as one piece also shows that
// nothing was put between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompressedFrameTest,
    testing::Values(
        PackedCase{"Version23", id3v2(3, 0, kPackedTitle + frame23("TPE1", latin1Text("A")) + zeros(40)), kPackedTitle},
        PackedCase{"Comments", id3v2(3, 0, kPackedTitle + kPackedNote + kPackedPlainNote + zeros(40)),
                   kPackedNote + kPackedPlainNote},
        PackedCase{"Version24", id3v2(4, 0, kPackedTitle24 + frame24("TPE1", latin1Text("A")) + zeros(40)), kPackedTitle24}),
    [](const testing::TestParamInfo<PackedCase> &info) { return std::string(info.param.name); });

TEST(WriteLayoutTest, CompressedFrameWithAChangedValueIsRewritten)
{
    // The packed content no longer matches the property, so the frame is replaced by an
    // uncompressed one. Keeping both would leave two titles in the tag.
    const Bytes out = update(id3v2(3, 0, kPackedTitle + zeros(40)) + kAudio, [](Id3Tag &t) { t.Title = "New"; });
    EXPECT_EQ(find(out, kPackedTitle), std::string::npos);
    EXPECT_NE(find(out, frame23("TIT2", latin1Text("New"))), std::string::npos);
    EXPECT_EQ(readBack(out).Title, "New");
}

TEST(WriteLayoutTest, EncryptedFrameStaysByteForByte)
{
    // Flag 0x40 marks a v2.3 frame as encrypted, and the first content byte names the method. Its
    // value can't be read, so it can't be compared with the Artist property either.
    const Bytes secret = frame23("TPE1", raw({0x80}) + ascii("secret artist"), 0x40);
    const Bytes original = id3v2(3, 0, frame23("TIT2", latin1Text("T")) + secret + zeros(40)) + kAudio
        + id3v1("T", "V1 Artist", "", "", "", -1, 0);
    // The three values stand for unchanged, changed and cleared. Even the empty one must not
    // remove the encrypted frame, unlike a readable frame, which goes when its property is empty.
    for (const char *artist : {"V1 Artist", "Chosen", ""}) {
        const Bytes out = update(original, [&](Id3Tag &t) { t.Artist = artist; });
        EXPECT_NE(find(out, secret), std::string::npos) << artist;
        EXPECT_EQ(readBack(out).Artist, artist);
    }
}

// --- the year in v2.4 ---------------------------------------------------------------------

struct YearWriteCase {
    const char *name;
    Bytes body;       // of a v2.4 tag
    const char *year;
    Bytes expected;   // the year frame as written
};

class YearWriteTest : public testing::TestWithParam<YearWriteCase> {};

TEST_P(YearWriteTest, WritesTheRecordingTime)
{
    const YearWriteCase &c = GetParam();
    const Bytes out = update(id3v2(4, 0, c.body) + kAudio, [&](Id3Tag &t) { t.Year = c.year; });
    // TYER belongs to v2.3; v2.4 has TDRC in its place. A tag with both could tell two different
    // years.
    EXPECT_EQ(find(out, ascii("TYER")), std::string::npos);
    const std::size_t at = find(out, c.expected);
    ASSERT_NE(at, std::string::npos);
    // The expected frame begins with "TDRC", so the search goes on one byte later and finds only a
    // second frame.
    EXPECT_EQ(find(out, ascii("TDRC"), at + 1), std::string::npos);
    EXPECT_EQ(readBack(out).Year, c.year);
}

// Year is just the first four characters of the recording time. With "1999" unchanged, month, day
// and hour survive along with the UTF-8 encoding byte; with a new year the whole frame is
// replaced, as the old day would no longer be true.
INSTANTIATE_TEST_SUITE_P(
    Cases, YearWriteTest,
    testing::Values(
        YearWriteCase{"NoYearBefore", frame24("TIT2", latin1Text("T")) + zeros(40), "2005",
                      frame24("TDRC", latin1Text("2005"))},
        YearWriteCase{"ChangedYear", frame24("TDRC", latin1Text("1999-05-12")) + zeros(40), "2005",
                      frame24("TDRC", latin1Text("2005"))},
        // The same year: the full recording time stays.
        YearWriteCase{"SameYear", frame24("TDRC", raw({3}) + ascii("1999-05-12T10:00")) + zeros(40), "1999",
                      frame24("TDRC", raw({3}) + ascii("1999-05-12T10:00"))},
        // An earlier writer of ours added TYER to v2.4 tags: it goes.
        YearWriteCase{"EarlierTyer", frame24("TDRC", latin1Text("1999")) + frame24("TYER", latin1Text("2005")) + zeros(40),
                      "2005", frame24("TDRC", latin1Text("2005"))}),
    [](const testing::TestParamInfo<YearWriteCase> &info) { return std::string(info.param.name); });

TEST(WriteLayoutTest, Version23WritesTheYearAsTyer)
{
    const Bytes out = update(kAudio, [](Id3Tag &t) { t.Year = "2005"; });
    EXPECT_NE(find(out, frame23("TYER", latin1Text("2005"))), std::string::npos);
    EXPECT_EQ(find(out, ascii("TDRC")), std::string::npos);
}

TEST(WriteLayoutTest, EmptyValueRemovesItsFrame)
{
    const Bytes original = id3v2(3, 0, frame23("TIT2", latin1Text("T")) + frame23("TPE1", latin1Text("Gone")) + zeros(50));
    // An empty property means that the frame is left out, not that a frame with empty text is
    // written.
    const Bytes out = update(original + kAudio, [](Id3Tag &t) { t.Artist.clear(); });
    EXPECT_EQ(find(out, ascii("TPE1")), std::string::npos);
    EXPECT_EQ(readBack(out).Title, "T");
}

TEST(WriteLayoutTest, UnmanagedFramesStayByteForByte)
{
    const Bytes txxx = frame23("TXXX", raw({0}) + ascii("desc") + zeros(1) + ascii("value"));
    const Bytes priv = frame23("PRIV", ascii("owner") + zeros(1) + raw({1, 2, 0xFF, 0}));
    const Bytes original = id3v2(3, 0, frame23("TIT2", latin1Text("T")) + txxx + priv + zeros(64)) + kAudio;
    const Bytes out = update(original, [](Id3Tag &t) { t.Title = "Changed"; });
    // Searching for both frames as one piece checks their order and that they stay next to each
    // other, besides their bytes.
    EXPECT_NE(find(out, txxx + priv), std::string::npos);
}

TEST(WriteLayoutTest, Version2TagKeepsItsLayout)
{
    // v2.2 frames have three-letter IDs and 6-byte headers, so the new artist must be written as
    // TP1; a v2.3 frame in this tag would be unreadable.
    const Bytes original = id3v2(2, 0, frame22("TT2", latin1Text("T")) + zeros(64)) + kAudio;
    const Bytes out = update(original, [](Id3Tag &t) {
        t.Title = "New";
        t.Mood = "Happy";
        t.Artist = "Art";
    });
    EXPECT_EQ(out[3], 2);
    EXPECT_NE(find(out, frame22("TT2", latin1Text("New"))), std::string::npos);
    EXPECT_NE(find(out, frame22("TP1", latin1Text("Art"))), std::string::npos);
    // The mood is not written to a v2.2 tag in any form. The value is dropped and the tag is not
    // raised to a newer version to hold it.
    EXPECT_EQ(find(out, ascii("Happy")), std::string::npos);
    const Id3Tag back = readBack(out);
    EXPECT_EQ(back.Title, "New");
    EXPECT_EQ(back.Artist, "Art");
}

TEST(WriteLayoutTest, Version4KeepsVersionAndWritesSyncSafeSizes)
{
    // The content has 201 bytes, the smallest kind of size that tells the encodings apart:
    // sync-safe it is 00 00 01 49, plain it is 00 00 00 C9. Below 128 both look alike, and a wrong
    // choice would go unnoticed.
    const std::string title(200, 'v');
    const Bytes original = id3v2(4, 0, frame24("TIT2", latin1Text("T")) + zeros(64)) + kAudio;
    const Bytes out = update(original, [&](Id3Tag &t) {
        t.Title = title;
        t.Artist = "After";
    });
    EXPECT_EQ(out[3], 4);
    EXPECT_NE(find(out, frame24("TIT2", latin1Text(title))), std::string::npos);
    const Id3Tag back = readBack(out);
    EXPECT_EQ(back.Title, title);
    // The artist comes after the long title, so it is only found if the title's size led the
    // reader to the right place.
    EXPECT_EQ(back.Artist, "After");
}

TEST(WriteLayoutTest, UnsynchronisedTagIsWrittenPlainly)
{
    // The text is U+00FF and "a" in UTF-16. Its FF FE and FF 00 pairs are the ones for which
    // unsynchronisation inserts a zero, so the title comes back right only if those zeros are
    // removed.
    const Bytes frame = frame23("TIT2", raw({1, 0xFF, 0xFE, 0xFF, 0x00, 0x61, 0x00}));
    const Bytes original = id3v2(3, 0x80, unsynchronise(frame + frame23("TPE1", latin1Text("A")))) + kAudio;
    const Bytes out = update(original, [](Id3Tag &t) { t.Album = "\u00ff"; });
    // The flag covers the whole tag. Frames are written without inserted zeros, so it must be
    // cleared, or readers would drop zeros that belong to the text.
    EXPECT_EQ(out[5] & 0x80, 0);
    const Id3Tag back = readBack(out);
    EXPECT_EQ(back.Title, "\u00ffa");
    EXPECT_EQ(back.Artist, "A");
    EXPECT_EQ(back.Album, "\u00ff");
}

TEST(WriteLayoutTest, ExtendedHeaderIsDropped)
{
    // The v2.3 extended header gives its size as 6 without counting the size field's own four
    // bytes, so the title frame starts 10 bytes into the body.
    const Bytes original = id3v2(3, 0x40, raw({0, 0, 0, 6, 0, 0, 0, 0, 0, 0}) + frame23("TIT2", latin1Text("T"))) + kAudio;
    const Bytes out = update(original, [](Id3Tag &t) { t.Artist = "A"; });
    EXPECT_EQ(out[5] & 0x40, 0);
    EXPECT_EQ(readBack(out).Title, "T");
    EXPECT_EQ(readBack(out).Artist, "A");
}

TEST(WriteLayoutTest, NonLatin1ValuesAreWrittenAsUtf16)
{
    const Bytes out = update(kAudio, [](Id3Tag &t) {
        t.Title = "\u65e5\u672c \U0001F3B5";
        t.Comments = "\u0416";
        t.Artist = "Caf\u00e9";
    });
    // The 13 bytes are the encoding byte, a byte order mark of two and five UTF-16 units of two.
    // The note lies outside the basic plane and takes two of those units.
    EXPECT_NE(find(out, ascii("TIT2") + raw({0, 0, 0, 13, 0, 0, 1, 0xFF, 0xFE, 0xE5, 0x65})), std::string::npos);
    // Each value picks its own encoding. This one fits ISO-8859-1, so it takes encoding byte 0 and
    // one byte per character, 5 in all, next to a UTF-16 title in the same tag.
    EXPECT_NE(find(out, ascii("TPE1") + raw({0, 0, 0, 5, 0, 0, 0}) + ascii("Caf\xE9")), std::string::npos);
    const Id3Tag back = readBack(out);
    EXPECT_EQ(back.Title, "\u65e5\u672c \U0001F3B5");
    EXPECT_EQ(back.Comments, "\u0416");
    EXPECT_EQ(back.Artist, "Caf\u00e9");
    // ID3v1 can't hold them: question marks there, the full text in ID3v2.
    const std::size_t v1 = out.size() - 128;
    // One question mark per character, not per UTF-16 unit: the surrogate pair gives a single one.
    // The space is kept.
    EXPECT_EQ(Bytes(out.begin() + static_cast<std::ptrdiff_t>(v1 + 3), out.begin() + static_cast<std::ptrdiff_t>(v1 + 7)),
              ascii("?? ?"));
}

struct GenreCase {
    const char *genre;
    int genreId;
    const char *frame;
    // A GenreID of 12 or one outside the table lets the name decide: "Rock" gives 17 with either
    // 12 or 255. Any other number in the cases wins over the name, so "Pop" with 17 gives 17. With
    // neither name nor usable number the byte is 255.
    int v1Byte;
};

class WriteGenreTest : public testing::TestWithParam<GenreCase> {};

TEST_P(WriteGenreTest, ComposesGenreFrameAndByte)
{
    const GenreCase &c = GetParam();
    const Bytes out = update(kAudio, [&](Id3Tag &t) {
        t.Title = "x";  // so that an ID3v1 tag is written
        t.Genre = c.genre;
        t.GenreID = c.genreId;
    });
    if (*c.frame)
        EXPECT_NE(find(out, frame23("TCON", latin1Text(c.frame))), std::string::npos) << c.frame;
    else
        EXPECT_EQ(find(out, ascii("TCON")), std::string::npos);
    // The genre is the last byte of the ID3v1 tag, which itself ends the file.
    EXPECT_EQ(out.back(), c.v1Byte);
}

// A number outside the table (255 is ID3v1's "none") is no genre: never "(255)".
INSTANTIATE_TEST_SUITE_P(Cases, WriteGenreTest,
                         testing::Values(GenreCase{"Rock", 12, "Rock", 17}, GenreCase{"Pop", 17, "(17)Pop", 17},
                                         GenreCase{"other", 20, "(20)", 20}, GenreCase{"", 12, "(12)", 12},
                                         GenreCase{"Other", 12, "Other", 12}, GenreCase{"", 255, "", 255},
                                         GenreCase{"", 300, "", 255}, GenreCase{"", -1, "", 255},
                                         GenreCase{"Rock", 255, "Rock", 17}));

TEST(WriteLayoutTest, Id3v1GenreNoneStaysNone)
{
    const Bytes original = mpegFrames(4) + id3v1("Title", "", "", "", "", -1, 255);
    // The 255 read from ID3v1 must replace the GenreID of 12 that a fresh tag has. Otherwise
    // changing the artist would add a "(12)" genre to a file that had none.
    const Bytes out = update(original, [](Id3Tag &t) { t.Artist = "Artist"; });
    EXPECT_EQ(find(out, ascii("TCON")), std::string::npos);
    EXPECT_EQ(out.back(), 255);
    EXPECT_EQ(readBack(out).Genre, "");
}

TEST(WriteLayoutTest, NoId3v1WhenNothingToSay)
{
    // ID3v1 has no field for the composer. The GenreID of 12 is not enough by itself to have the
    // 128 bytes written.
    const Bytes out = update(kAudio, [](Id3Tag &t) { t.Composer = "Only in ID3v2"; });
    EXPECT_FALSE(readBack(out).ID3v1Exists());
}

struct TrackCase {
    const char *number;
    const char *total;
    const char *frame;      // "" for no frame
    int trackByte;          // -1 for a 30-byte comment
};

class WriteTrackTest : public testing::TestWithParam<TrackCase> {};

TEST_P(WriteTrackTest, WritesTrackFrameAndId3v1)
{
    const TrackCase &c = GetParam();
    // 40 characters are longer than both forms of the comment field, so the cut at 28 or 30 shows
    // which form was written.
    const std::string comment(40, 'c');
    const Bytes out = update(kAudio, [&](Id3Tag &t) {
        t.TrackNumber = c.number;
        t.TracksTotal = c.total;
        t.Comments = comment;
    });
    if (*c.frame)
        EXPECT_NE(find(out, frame23("TRCK", latin1Text(c.frame))), std::string::npos);
    else
        EXPECT_EQ(find(out, ascii("TRCK")), std::string::npos);
    const Bytes v1(out.end() - 128, out.end());
    // A track number takes the last two bytes of the comment field: a zero at 125 as the marker
    // and the number at 126. That leaves 28 bytes for the text; without a track all 30 are used.
    if (c.trackByte >= 0) {
        EXPECT_EQ(Bytes(v1.begin() + 97, v1.begin() + 125), ascii(comment.substr(0, 28)));
        EXPECT_EQ(v1[125], 0);
        EXPECT_EQ(v1[126], c.trackByte);
    } else {
        EXPECT_EQ(Bytes(v1.begin() + 97, v1.begin() + 127), ascii(comment.substr(0, 30)));
    }
}

// The frame keeps the number as typed, but the byte holds only 1 to 255: "0" and "256" get none,
// and "2.5" gives 2. A total without a number writes no frame at all.
INSTANTIATE_TEST_SUITE_P(Cases, WriteTrackTest,
                         testing::Values(TrackCase{"3", "12", "3/12", 3}, TrackCase{"12", "", "12", 12},
                                         TrackCase{"", "12", "", -1}, TrackCase{"0", "", "0", -1},
                                         TrackCase{"256", "", "256", -1}, TrackCase{"2.5", "", "2.5", 2}));

TEST(WriteLayoutTest, LongTitleGoesIntoLyrics3)
{
    const std::string title(40, 'T');
    const Bytes out = update(kAudio, [&](Id3Tag &t) { t.Title = title; });
    // The title has more than 30 characters, so the full text goes into an ETT field. The IND
    // field comes first, and its "00" says that the block holds no lyrics. The block must end
    // right where the last 128 bytes begin, because readers look for it there.
    const Bytes block = lyrics3v2({{"IND", "00"}, {"ETT", title}});
    EXPECT_EQ(Bytes(out.end() - 128 - static_cast<std::ptrdiff_t>(block.size()), out.end() - 128), block);
    const Bytes v1(out.end() - 128, out.end());
    EXPECT_EQ(Bytes(v1.begin() + 3, v1.begin() + 33), ascii(title.substr(0, 30)));
    const Id3Tag back = readBack(out);
    EXPECT_TRUE(back.Lyrics3v2Exists());
    EXPECT_EQ(back.Title, title);
}

TEST(WriteLayoutTest, VeryLongTitleIsCutTo250InLyrics3)
{
    const Bytes out = update(kAudio, [](Id3Tag &t) { t.Title = std::string(300, 'x'); });
    // The field size is five digits, hence 00250. The "000" behind the text is the start of the
    // six-digit block size, which proves that the field ends after 250 characters.
    EXPECT_NE(find(out, ascii("ETT00250") + ascii(std::string(250, 'x')) + ascii("000")), std::string::npos);
}

TEST(WriteLayoutTest, OldLyrics3FieldsAreCarriedOrDropped)
{
    const Bytes old = lyrics3v2({{"IND", "11"}, {"LYR", "[00:01]la"}, {"AUT", "Someone"}, {"XYZ", "kept"},
                                 {"ETT", "old long title"}});
    const Bytes original = kAudio + old + id3v1("T", "", "", "", "", -1, 0);
    const std::string artist(35, 'a');
    const Bytes out = update(original, [&](Id3Tag &t) { t.Artist = artist; });
    // The unknown XYZ field is carried over, while LYR and AUT are not. IND falls from "11" to
    // "00" because the lyrics left the block. EAR is added for the artist, whose 35 characters
    // don't fit ID3v1.
    const Bytes expected = lyrics3v2({{"IND", "00"}, {"XYZ", "kept"}, {"EAR", artist}});
    EXPECT_EQ(Bytes(out.end() - 128 - static_cast<std::ptrdiff_t>(expected.size()), out.end() - 128), expected);
    // The old block is not audio: it appears once.
    EXPECT_EQ(find(out, ascii("LYRICSBEGIN"), find(out, ascii("LYRICSBEGIN")) + 1), std::string::npos);
    const Id3Tag back = readBack(out);
    EXPECT_EQ(back.Lyrics, "la");  // moved into the ID3v2 tag by the read before writing
    EXPECT_EQ(back.Lyricist, "Someone");
}

// The parameter is a complete Lyrics3 block, once in the old form without a size and once as
// version 2, since the two need different ways to find where the audio ends.
class ShortValuesDropLyrics3Test : public testing::TestWithParam<Bytes> {};

TEST_P(ShortValuesDropLyrics3Test, OldTagIsCutOff)
{
    const Bytes original = kAudio + GetParam() + id3v1("T", "", "", "", "", -1, 0);
    const Bytes out = update(original, [](Id3Tag &t) { t.Title = "Short"; });
    EXPECT_EQ(find(out, ascii("LYRICS")), std::string::npos);
    EXPECT_NE(find(out, kAudio), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Versions, ShortValuesDropLyrics3Test,
                         testing::Values(ascii("LYRICSBEGINHiLYRICSEND"), lyrics3v2({{"IND", "00"}, {"ETT", "x"}})));

TEST(WriteLayoutTest, DeleteLeavesExactlyTheAudio)
{
    const Bytes original = id3v2(3, 0, frame23("TIT2", latin1Text("T")) + zeros(30)) + kAudio
        + lyrics3v2({{"ETT", std::string(40, 'e')}}) + id3v1("T", "A", "", "", "", 3, 1);
    MemoryByteSource source(original);
    // Only the source is passed, as no values are needed to delete. The exact comparison below
    // shows that head and tail add nothing and that the audio range leaves out the Lyrics3 block
    // too.
    const Bytes out = applyPlan(original, TagWritePlanner::planDelete(source));
    EXPECT_EQ(out, kAudio);
}

// The same Id3Tag serves both writes and is not read again in between, since a reread would learn
// genre number 17 and change the TCON frame. A tag or block added to the old one, not put in its
// place, would make the second file longer.
TEST(WriteLayoutTest, SecondUpdateOfTheSameValuesWritesTheSameFile)
{
    Id3Tag tag;
    tag.ReadFromBytes(kAudio);
    tag.Title = "Again";
    tag.Genre = "Rock";
    MemoryByteSource first(kAudio);
    const Bytes once = applyPlan(kAudio, TagWritePlanner::planUpdate(first, tag));
    MemoryByteSource second(once);
    EXPECT_EQ(applyPlan(once, TagWritePlanner::planUpdate(second, tag)), once);
}

TEST(WriteLayoutTest, GenreNumberLearntFromId3v1IsWrittenNextTime)
{
    // "Rock" with GenreID 12 gives ID3v1 byte 17; read back, GenreID is 17, so the next
    // write composes "(17)Rock".
    const Bytes once = update(kAudio, [](Id3Tag &t) { t.Genre = "Rock"; });
    const Bytes twice = update(once, [](Id3Tag &) {});
    EXPECT_NE(find(twice, frame23("TCON", latin1Text("(17)Rock"))), std::string::npos);
}

TEST(WriteLayoutTest, TagSizePastEndDoesNotInflateTheFile)
{
    // Four bytes of 7F are the largest sync-safe size, 268435455, while only 32 bytes follow the
    // header. The real end of the file must limit the tag.
    Bytes original = ascii("ID3") + raw({3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}) + frame23("TIT2", latin1Text("T")) + zeros(20);
    const Bytes out = update(original, [](Id3Tag &t) { t.Title = "U"; });
    // The bound is the minimum body, its header and an ID3v1 tag; a plan that took over the
    // claimed size would go far beyond it.
    EXPECT_LE(out.size(), 4096u + 10 + 128);
    EXPECT_EQ(readBack(out).Title, "U");
}

} // namespace
