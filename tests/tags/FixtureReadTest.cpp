// Reads the small fixture files from disk, and checks that reading a file from disk gives
// the same result as reading its bytes from memory, whatever the file's size.
#include "ReferenceTools.h"
#include "TagBytes.h"
#include "tags/Id3Tag.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

using namespace tagbytes;

namespace {

// What a fixture must read as: text properties by name, and a few numbers by name.
using Expected = std::vector<std::pair<std::string, std::string>>;

// Only the properties listed in values are compared; a row says nothing about the others. The file
// name is relative to the fixture folder.
struct FixtureCase {
    std::string file;
    Expected values;
    bool id3v2;
    double minLength;  // 0 when the file has no measurable audio
};

// Turns a property into text so that one table can hold strings, numbers and flags alike. Text
// properties are looked up first, then the few numbers below. An unknown name throws, so a
// misspelt row fails its test instead of passing unnoticed.
std::string valueOf(const Id3Tag &tag, const std::string &name)
{
    if (const auto *property = Id3Fields::findTextProperty(name))
        return tag.*property->member;
    // A double holds the integers and the flags exactly, so one map serves them all; a flag
    // becomes 1 or 0.
    const std::map<std::string, double> numbers{{"GenreID", tag.GenreID},
                                                {"SamplingRateFrequency", tag.SamplingRateFrequency()},
                                                {"BitRate", tag.BitRate()},
                                                {"Encoding", tag.Encoding()},
                                                {"ID3v1Exists", tag.ID3v1Exists()},
                                                {"Lyrics3v2Exists", tag.Lyrics3v2Exists()}};
    const auto number = numbers.find(name);
    if (number == numbers.end())
        throw std::invalid_argument("no property " + name);
    // The cast drops the fraction and the decimal point: 128000.0 gives "128000", and a true flag
    // gives "1".
    return std::to_string(static_cast<long long>(number->second));
}

class FixtureReadTest : public testing::TestWithParam<FixtureCase> {};

// Length is checked against a lower bound only, because the duration is a fraction that depends on
// how many frames are counted. A row with minLength 0 demands exactly 0 instead.
TEST_P(FixtureReadTest, ReadsFixture)
{
    const FixtureCase &c = GetParam();
    const Id3Tag tag(std::string(VELMORA_TAGS_FIXTURES "/") + c.file);
    for (const auto &[name, value] : c.values)
        EXPECT_EQ(valueOf(tag, name), value) << name;
    EXPECT_EQ(tag.ID3v2Exists(), c.id3v2);
    if (c.minLength > 0)
        EXPECT_GE(tag.Length(), c.minLength);
    else
        EXPECT_EQ(tag.Length(), 0);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique. The name is cut at the first dot, so "v23_utf16.mp3" becomes "v23_utf16", and two
// fixtures must differ before that dot.
std::string fixtureName(const testing::TestParamInfo<FixtureCase> &info)
{
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// 53 characters, where an ID3v1 title field holds 30, so a title taken from there would be cut.
const std::string kLongTitle = "A title far longer than thirty characters, kept whole";
// Numbers are written as valueOf prints them, without a decimal point.
const Expected kReal128k = {{"SamplingRateFrequency", "44100"}, {"BitRate", "128000"}};

// A named vector rather than a list inside the instantiation, because EveryFixtureIsRead walks it
// too. The two constants above must stay above it: globals of one source file are initialised from
// top to bottom. Rows that expect an empty string check that no stray text is picked up, as with
// "double_sync.mp3", and "genre_255_v1.mp3" expects the number 255 to be kept although it has no
// name.
const std::vector<FixtureCase> kFixtures{
        FixtureCase{"untagged_cbr.mp3", kReal128k, false, 0.15},
        FixtureCase{"untagged_xing_vbr.mp3", {{"Title", ""}, {"Encoding", "1"}}, false, 0.1},
        FixtureCase{"v23_utf16.mp3",
                    {{"Title", "\u00dcn\u00efc\u00f6d\u00e9 \u65e5\u672c"},
                     {"Comments", "\u041a\u043e\u043c\u043c\u0435\u043d\u0442"}},
                    true, 0.15},
        FixtureCase{"v11_only.mp3", {{"Title", "V1 Title"}, {"TrackNumber", "5"}}, false, 0.15},
        FixtureCase{"lyrics3v2.mp3", {{"Title", kLongTitle}, {"Lyrics3v2Exists", "1"}}, true, 0.15},
        FixtureCase{"v22_padding.mp3", {{"Title", "Title"}}, true, 0.15},
        FixtureCase{"unsync23.mp3", {{"Title", "\u00ffa"}}, true, 0.15},
        FixtureCase{"extended_header24.mp3", {{"Title", "Ext"}}, true, 0.15},
        FixtureCase{"plain_sizes24.mp3", {{"Title", "Plain"}}, true, 0.15},
        FixtureCase{"bad_tag_size.mp3", {{"Title", "Cut"}}, true, 0},
        FixtureCase{"double_sync.mp3", {{"Title", ""}}, false, 0.15},
        FixtureCase{"sync_at_chunk_end.mp3", {{"Title", ""}}, false, 0.1},
        FixtureCase{"lyrics3v1.mp3", {{"Title", "Lyrics one"}}, false, 0.15},
        FixtureCase{"v24_utf8_picture.mp3",
                    {{"Title", "\u00c9t\u00e9 " + std::string(150, 'x')}, {"Year", "2003"}}, true, 0.15},
        // The faults of files from the field, one file each.
        FixtureCase{"url_with_encoding_byte.mp3", {{"ArtistURL", "http://a.example/"}, {"PublisherURL", "ht"}}, true, 0.15},
        FixtureCase{"compressed_frames23.mp3",
                    {{"Title", "Packed title"}, {"Artist", "Artist"}, {"Comments", "packed comment"}}, true, 0.15},
        FixtureCase{"compressed_frames24.mp3", {{"Title", "Packed title"}, {"Artist", "Artist"}}, true, 0.15},
        FixtureCase{"encrypted_frame.mp3", {{"Title", "V1 Title"}, {"Artist", "Artist"}}, true, 0.15},
        FixtureCase{"itunes_comment_only.mp3", {{"Title", "Machine data"}, {"Comments", ""}}, true, 0.15},
        FixtureCase{"utf16_without_bom.mp3", {{"Title", "Top"}}, true, 0.15},
        FixtureCase{"genre_255_v1.mp3", {{"Title", "No genre"}, {"Genre", ""}, {"GenreID", "255"}}, false, 0.15},
        FixtureCase{"frame_overruns_tag.mp3", {{"Title", "Title"}, {"Artist", ""}, {"Album", "V1 Album"}}, true, 0.15},
        FixtureCase{"two_id3v2_tags.mp3", {{"Title", "First"}, {"SamplingRateFrequency", "44100"}, {"BitRate", "128000"}},
                    true, 0.15},
        FixtureCase{"junk_before_audio.mp3", {{"Title", "Junk"}, {"SamplingRateFrequency", "44100"}, {"BitRate", "128000"}},
                    true, 0.15},
        FixtureCase{"extended_flag_without_header24.mp3", {{"Title", "Flag only"}, {"Artist", "Artist"}}, true, 0.15},
        FixtureCase{"duplicate_tpe1.mp3", {{"Artist", "piman"}}, true, 0.15},
        FixtureCase{"ogg_vorbis.ogg", {{"BitRate", "0"}, {"ID3v1Exists", "0"}}, false, 0}};

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureReadTest, testing::ValuesIn(kFixtures), fixtureName);

// Every fixture has its row above (or is read by another test), so none lies unused.
TEST(FixtureReadTest, EveryFixtureIsRead)
{
    // read by the CLI tests, and the script that makes them all
    const std::set<std::string> elsewhere{"v23_latin1.mp3", "v1_only.mp3", "make-fixtures.sh"};
    std::set<std::string> listed;
    for (const FixtureCase &c : kFixtures)
        listed.insert(c.file);
    // Each entry directly in the folder counts, whatever its kind, so a new helper script needs
    // its name in the set above just as a new fixture needs a row.
    for (const auto &entry : std::filesystem::directory_iterator(VELMORA_TAGS_FIXTURES)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(listed.contains(name) || elsewhere.contains(name)) << name << " is read by no test";
    }
}

// Large layouts that cross the regions the file reader keeps in memory.
struct LayoutCase {
    const char *name;
    // The complete file content, tags and audio together.
    Bytes bytes;
};

class FileMatchesMemoryTest : public testing::TestWithParam<LayoutCase> {};

// The same bytes are read once from disk and once from memory, and the two results are compared
// property by property. The memory reading serves as the reference.
TEST_P(FileMatchesMemoryTest, SameResult)
{
    const reftools::TempDir dir;
    const auto path = dir.path() / "layout.mp3";
    {
        // The stream lives in a block of its own: its destructor flushes and closes the file
        // before Id3Tag opens it. Without the block the last bytes could still sit in the buffer.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(GetParam().bytes.data()),
                  static_cast<std::streamsize>(GetParam().bytes.size()));
    }
    const Id3Tag fromFile(path.string());
    Id3Tag fromMemory;
    fromMemory.ReadFromBytes(GetParam().bytes);
    // Walks the library's own table, so a text property added there is compared here without a
    // change to this test.
    for (const auto &property : Id3Fields::textProperties())
        EXPECT_EQ(fromFile.*property.member, fromMemory.*property.member) << property.name;
    EXPECT_EQ(fromFile.GenreID, fromMemory.GenreID);
    EXPECT_EQ(fromFile.ID3v1Exists(), fromMemory.ID3v1Exists());
    EXPECT_EQ(fromFile.Lyrics3v1Exists(), fromMemory.Lyrics3v1Exists());
    EXPECT_EQ(fromFile.Lyrics3v2Exists(), fromMemory.Lyrics3v2Exists());
    EXPECT_DOUBLE_EQ(fromFile.Length(), fromMemory.Length());
    EXPECT_EQ(fromFile.MPEGVersion(), fromMemory.MPEGVersion());
    // Two readings that both found nothing would agree as well. This line and the next make sure
    // that the audio and the title were really found.
    EXPECT_GT(fromFile.Length(), 0);
    EXPECT_EQ(fromFile.Title, "T");
}

// An APIC body: encoding byte 0, the MIME type with its terminator, picture type 3, an empty
// description with its terminator, then 150000 bytes of data. The filler 0x42 is neither zero nor
// 0xFF, so it looks like neither padding nor the start of an audio frame.
const Bytes kPicture = raw({0}) + ascii("image/png") + raw({0, 3, 0}) + Bytes(150000, 0x42);

// Each layout puts something large between the parts the reader needs. The title frame follows a
// picture of 150000 bytes, or 90000 zeros separate the tag from the audio. In
// Lyrics3LargerThanTail a field of 20000 characters stands before the title field, and the ID3v1
// title is empty, so "T" can only come from the Lyrics3 block. In Lyrics3v1InTail the title comes
// from ID3v1 and the lyrics lie between their two markers.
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
