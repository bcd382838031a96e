// Writing real files: what we write is read back by mutagen and TagLib, the audio between the
// tags never changes, and a failed or interrupted rewrite never harms the file.
#include "ReferenceTools.h"
#include "tags/Id3Tag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace reftools;

namespace {

// Throws when the file is missing, because file_size does. The string is cut to what was really
// read, so a short read shows up as a difference and not as trailing zeros.
std::string readAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(fs::file_size(file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The audio between the tags, found without the engine: after an ID3v2 tag, before an ID3v1
// tag and a Lyrics3v2 block.
std::string audioOf(const fs::path &file)
{
    const std::string bytes = readAll(file);
    std::size_t start = 0;
    if (bytes.compare(0, 3, "ID3") == 0) {
        // The cast through unsigned char matters where char is signed: a byte above 0x7F would
        // otherwise become a huge offset.
        auto b = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i])); };
        // The tag's size is four 7-bit bytes and leaves out the 10-byte header: 00 00 02 01 means
        // 257, so the audio starts at 267.
        start = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
    }
    std::size_t end = bytes.size();
    // ID3v1 is taken off first because it is the last thing in the file; only then does a
    // Lyrics3v2 block end at end.
    if (end >= 128 && bytes.compare(end - 128, 3, "TAG") == 0)
        end -= 128;
    // The block closes with six digits and the nine letters of LYRICS200, 15 bytes in all. The
    // digits count what stands before them, so both parts are subtracted.
    if (end >= 15 && bytes.compare(end - 9, 9, "LYRICS200") == 0)
        end -= 15 + std::stoul(bytes.substr(end - 15, 6));
    return bytes.substr(start, end - start);
}

bool TextLengthAbove30(const std::string &utf8)
{
    std::size_t characters = 0;
    for (const char c : utf8)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters > 30;
}

// Lists the rewrite's temporary files still in dir, known by ".velmora-" in the name. A name
// passed as keep is left out; "" matches no file, so everything found is reported.
std::vector<std::string> leftovers(const fs::path &dir, const std::string &keep)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".velmora-") != std::string::npos && name != keep)
            names.push_back(name);
    }
    return names;
}

// Encoding is slow, so the untagged base files are made once per test suite and shared through
// base_, while each test works on copies in a folder of its own. The suites derived from this
// class inherit the setup and make and drop base_ again in their turn. Tests must not change the
// base files, as later ones copy them.
class WriteFileTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = std::make_unique<TempDir>();
        makeMp3(base_->path() / "cbr.mp3", 10.0, {"-b", "128"});
        makeMp3(base_->path() / "vbr.mp3", 10.0, {"-V", "4"});
    }
    static void TearDownTestSuite() { base_.reset(); }

    // A copy of a base file tagged with a mutagen recipe ("" for none) in this test's folder.
    fs::path prepare(const std::string &recipe, const std::string &base = "cbr", const std::string &name = "song.mp3")
    {
        const fs::path file = dir_.path() / name;
        fs::copy_file(base_->path() / (base + ".mp3"), file, fs::copy_options::overwrite_existing);
        if (!recipe.empty())
            mutagenTag(recipe, file);
        return file;
    }

    // Google Test builds a new fixture object for each test, so this folder starts empty and is
    // removed when the test ends.
    TempDir dir_;
    static std::unique_ptr<TempDir> base_;
};

std::unique_ptr<TempDir> WriteFileTest::base_;

// One rewrite: the recipe the file starts with ("" leaves it untagged), the values to set, and the
// version expected afterwards.
struct WriteCase {
    const char *name;
    const char *recipe;
    std::string title, artist, album;
    const char *version;  // ID3v2 version mutagen reads back
};

// WriteFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WriteReadBackTest : public WriteFileTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteReadBackTest, ReferenceToolsReadWhatWeWrote)
{
    const WriteCase &c = GetParam();
    const fs::path file = prepare(c.recipe);
    // The audio and mutagen's view are taken before the engine opens the file, so the later
    // comparisons don't depend on the engine.
    const std::string audioBefore = audioOf(file);
    const auto before = mutagenRead(file);

    Id3Tag tag(file.string());
    const std::string comment = tag.Comments;  // from ID3v1 too, which mutagen files apart
    tag.Title = c.title;
    tag.Artist = c.artist;
    tag.Album = c.album;
    tag.Band = "Band \u00e9";
    // Number and total are set apart and must come back joined in one TRCK frame, as "4/9".
    tag.TrackNumber = "4";
    tag.TracksTotal = "9";
    tag.Year = "2024";
    tag.Genre = "Rock";
    // At odds with the name on purpose: 12 is Jazz in the ID3v1 list and Rock is 17. The check for
    // "Rock" below shows that the name wins in the ID3v2 tag.
    tag.GenreID = 12;
    tag.ArtistURL = "http://artist.example/page?a=1";
    const TagWriteResult result = tag.UpdateID3Tags();
    ASSERT_TRUE(result.ok) << result.error;

    EXPECT_EQ(audioOf(file), audioBefore);
    const auto mutagen = mutagenRead(file);
    EXPECT_EQ(mutagen.at("TIT2"), c.title);
    EXPECT_EQ(mutagen.at("TPE1"), c.artist);
    EXPECT_EQ(mutagen.at("TALB"), c.album);
    EXPECT_EQ(mutagen.at("TPE2"), "Band \u00e9");
    EXPECT_EQ(mutagen.at("TRCK"), "4/9");
    EXPECT_EQ(mutagen.at("GENRE"), "Rock");
    EXPECT_EQ(mutagen.at("VERSION"), c.version);
    EXPECT_EQ(mutagen.at("APIC"), before.at("APIC"));  // a picture stays as it was
    EXPECT_EQ(mutagen.at("COMM"), comment);
    EXPECT_EQ(mutagen.at("WOAR"), "http://artist.example/page?a=1");
    // The year frame of the version: TDRC in v2.4, TYER before; never both.
    const std::string frames = "," + mutagen.at("FRAMES") + ",";
    // The list has a comma at both ends, so the first and last frame names match like those in the
    // middle, and a name can't match as part of a longer one.
    const bool v24 = std::string(c.version) == "2.4";
    EXPECT_EQ(frames.find(",TDRC,") != std::string::npos, v24) << frames;
    EXPECT_EQ(frames.find(",TYER,") != std::string::npos, !v24) << frames;

    const TaglibView taglib = taglibRead(file);
    EXPECT_EQ(taglib.title, c.title);
    EXPECT_EQ(taglib.artist, c.artist);
    EXPECT_EQ(taglib.album, c.album);
    EXPECT_EQ(taglib.albumArtist, "Band \u00e9");
    EXPECT_EQ(taglib.track, 4u);
    EXPECT_EQ(taglib.year, 2024u);
    EXPECT_EQ(taglib.artistUrl, "http://artist.example/page?a=1");
    // A tag of the wrong size could hide or add audio, so TagLib must still find the ten seconds
    // lame encoded.
    EXPECT_NEAR(taglib.lengthSeconds, 10.0, 0.1);

    const Id3Tag back(file.string());
    EXPECT_EQ(back.Title, c.title);
    EXPECT_EQ(back.Artist, c.artist);
    // The Lyrics3v2 block must be there exactly when a title or artist is too long for ID3v1. The
    // artist of 37 characters in LongValuesOnUntagged brings one in, and ShortValuesDropLyrics3
    // must lose the one its recipe wrote.
    EXPECT_EQ(back.Lyrics3v2Exists(), TextLengthAbove30(c.title) || TextLengthAbove30(c.artist));
    EXPECT_TRUE(leftovers(dir_.path(), "").empty());
}

// An untagged file and one with only ID3v1 both get a new v2.3 tag; a file that has an ID3v2 tag
// keeps its version.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteReadBackTest,
    testing::Values(
        WriteCase{"Latin1OverV23", "v23_latin1", "Neue \u00dcberschrift", "K\u00fcnstler", "Album", "2.3"},
        WriteCase{"UnicodeOverUtf16", "v23_utf16", "\u65e5\u672c\u8a9e\u306e\u30bf\u30a4\u30c8\u30eb",
                  "\u0418\u0441\u043f\u043e\u043b\u043d\u0438\u0442\u0435\u043b\u044c", "\u00c5lbum", "2.3"},
        WriteCase{"V24WithPicture", "v24_utf8_picture", "Changed after the picture", "\u0391\u03c1\u03c4",
                  "Album 4", "2.4"},
        WriteCase{"LongValuesOnUntagged", "", std::string(45, 'L'), "An artist well past thirty characters",
                  "Album", "2.3"},
        WriteCase{"ShortValuesDropLyrics3", "lyrics3v2", "Short", "Short artist", "Album", "2.3"},
        WriteCase{"Id3v1OnlyGetsId3v2", "v1_only", "Title", "Artist", "Album", "2.3"}),
    [](const testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

TEST_F(WriteFileTest, MachineDataCommentStaysOutOfTheComment)
{
    const fs::path file = prepare("itunes_comment_only");
    Id3Tag tag(file.string());
    tag.Title = "Changed";
    ASSERT_TRUE(tag.UpdateID3Tags().ok);
    EXPECT_EQ(mutagenRead(file).at("COMM"), "");  // no plain comment was made of it
    const std::string bytes = readAll(file);
    EXPECT_EQ(bytes.substr(bytes.size() - 128, 3), "TAG");
    // The comment starts at 97, after the mark, three fields of 30 and the year of 4. All 30 bytes
    // must be zero, which covers the track number's place too.
    EXPECT_EQ(bytes.substr(bytes.size() - 128 + 97, 30), std::string(30, '\0'));
    EXPECT_EQ(Id3Tag(file.string()).Comments, "");
}

// The whole bytes of the first frame with that ID in a file's v2.3 or v2.4 tag, found
// without the engine.
std::string frameBytes(const std::string &file, const std::string &id)
{
    // Here file is the content of a file, not its path. Frames are expected to follow the 10-byte
    // header directly.
    auto b = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(file[i])); };
    const std::size_t end = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
    for (std::size_t pos = 10; pos + 10 <= end;) {
        // Byte 3 is the major version: v2.4 stores frame sizes with 7 bits per byte, v2.3 with 8.
        // The bytes 00 00 01 48 mean 200 in the first and 328 in the second.
        const std::size_t size = file[3] == 4 ? (b(pos + 4) << 21) | (b(pos + 5) << 14) | (b(pos + 6) << 7) | b(pos + 7)
                                              : (b(pos + 4) << 24) | (b(pos + 5) << 16) | (b(pos + 6) << 8) | b(pos + 7);
        if (file.compare(pos, 4, id) == 0)
            return file.substr(pos, 10 + size);
        // A zero where a frame ID should start is padding, so no more frames follow.
        if (file[pos] == 0)
            break;
        pos += 10 + size;
    }
    return {};
}

// Fixtures of faults from the field, written and read back by the reference tools.
struct FieldCase {
    const char *fixture;
    const char *property;   // set to value before writing
    const char *value;
    // Only the keys listed are compared. An empty value is an expectation as well: mutagen must
    // report nothing for that key.
    std::map<std::string, std::string> mutagen;
    std::string taglibTitle, taglibArtist, taglibAlbum;
    const char *keptFrame;  // a frame that must come through byte for byte, or ""
};

class FieldFixtureWriteTest : public WriteFileTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldFixtureWriteTest, ReferenceToolsReadTheResult)
{
    const FieldCase &c = GetParam();
    const fs::path file = dir_.path() / "field.mp3";
    fs::copy_file(fs::path(VELMORA_TAGS_FIXTURES) / c.fixture, file);
    const std::string before = readAll(file);
    const std::string audioBefore = audioOf(file);

    Id3Tag tag(file.string());
    // The -> binds tighter than .*, so the property's entry is found by name first and its pointer
    // to member then picks the string in tag. The name in the case must be one findTextProperty
    // knows.
    tag.*Id3Fields::findTextProperty(c.property)->member = c.value;
    const TagWriteResult result = tag.UpdateID3Tags();
    ASSERT_TRUE(result.ok) << result.error;

    EXPECT_EQ(audioOf(file), audioBefore);
    const auto mutagen = mutagenRead(file);
    for (const auto &[key, value] : c.mutagen)
        EXPECT_EQ(mutagen.at(key), value) << key;
    const TaglibView taglib = taglibRead(file);
    EXPECT_EQ(taglib.title, c.taglibTitle);
    EXPECT_EQ(taglib.artist, c.taglibArtist);
    EXPECT_EQ(taglib.album, c.taglibAlbum);
    if (*c.keptFrame) {
        const std::string kept = frameBytes(before, c.keptFrame);
        // An empty string is found in any text, so without this check a frame missing from the
        // fixture would let the next one pass.
        ASSERT_FALSE(kept.empty());
        // The whole new file is searched, since the frame may have moved; its ID, size, flags and
        // content must all be unchanged.
        EXPECT_NE(readAll(file).find(kept), std::string::npos) << c.keptFrame << " was changed";
    }
}

// Cases with a kept frame change the album and keep the title frame, so the frame under test is
// not the one being set.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, FieldFixtureWriteTest,
    testing::Values(
        FieldCase{"url_with_encoding_byte.mp3", "Title", "New", {{"WOAR", "http://a.example/"}}, "New", "", "", ""},
        FieldCase{"compressed_frames23.mp3", "Album", "Album", {{"TIT2", "Packed title"}, {"COMM", "packed comment"}},
                  "Packed title", "Artist", "Album", "TIT2"},
        FieldCase{"compressed_frames24.mp3", "Album", "Album", {{"TIT2", "Packed title"}}, "Packed title", "Artist", "Album",
                  "TIT2"},
        FieldCase{"encrypted_frame.mp3", "Album", "Album", {{"TIT2", "V1 Title"}}, "V1 Title", "Artist", "Album", "TIT2"},
        FieldCase{"frame_overruns_tag.mp3", "Title", "New", {{"TPE1", ""}, {"TALB", "V1 Album"}}, "New", "", "V1 Album", ""},
        FieldCase{"duplicate_tpe1.mp3", "Title", "New", {{"TPE1", "piman"}}, "New", "piman", "", ""},
        FieldCase{"genre_255_v1.mp3", "Artist", "Artist", {{"GENRE", ""}}, "No genre", "Artist", "", ""},
        FieldCase{"utf16_without_bom.mp3", "Artist", "Artist", {{"TIT2", "Top"}}, "Top", "Artist", "", ""},
        FieldCase{"extended_flag_without_header24.mp3", "Album", "Album", {{"TIT2", "Flag only"}}, "Flag only", "Artist",
                  "Album", ""}),
    [](const testing::TestParamInfo<FieldCase> &info) {
        // Test names may hold only letters, digits and underscores, so the extension is cut off
        // and hyphens are replaced: "duplicate_tpe1.mp3" becomes duplicate_tpe1.
        std::string name = info.param.fixture;
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(WriteFileTest, DeleteLeavesOnlyTheAudio)
{
    // This recipe gives the file an ID3v2 tag, a Lyrics3v2 block and an ID3v1 tag, so the deletion
    // has to remove all three kinds.
    const fs::path file = prepare("lyrics3v2");
    const std::string audio = audioOf(file);
    Id3Tag tag(file.string());
    ASSERT_TRUE(tag.DeleteID3Tags().ok);
    EXPECT_EQ(readAll(file), audio);
    // The object must follow the file: its text fields are emptied without reading the file again.
    EXPECT_EQ(tag.Title, "");
    EXPECT_FALSE(tag.ID3v2Exists());
    EXPECT_GT(tag.Length(), 0);  // the audio properties stay
    const auto mutagen = mutagenRead(file);
    EXPECT_EQ(mutagen.at("VERSION"), "");
}

TEST_F(WriteFileTest, PermissionsAndTimesAreKept)
{
    const fs::path file = prepare("v23_latin1");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // Access time first, then modification time. Both have a nanosecond part, so a rewrite that
    // restored whole seconds only would fail.
    const struct timespec times[2] = {{1000000000, 123456789}, {1100000000, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    Id3Tag tag(file.string());
    tag.Title = "Timed";
    ASSERT_TRUE(tag.UpdateID3Tags().ok);
    struct stat st {};
    // Read before the test opens the file again, as reading could move the access time.
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_atim.tv_sec, times[0].tv_sec);
    EXPECT_EQ(st.st_atim.tv_nsec, times[0].tv_nsec);
    EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
    ASSERT_TRUE(tag.DeleteID3Tags().ok);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
}

TEST_F(WriteFileTest, SymbolicLinkStaysALink)
{
    const fs::path file = prepare("v23_latin1");
    const fs::path link = dir_.path() / "link.mp3";
    // Renaming a finished file onto the link's own path would replace the link, so the rewrite has
    // to work on the file it points to.
    fs::create_symlink(file, link);
    Id3Tag tag(link.string());
    tag.Title = "Through the link";
    ASSERT_TRUE(tag.UpdateID3Tags().ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Id3Tag(file.string()).Title, "Through the link");
}

TEST_F(WriteFileTest, MissingFileIsNeverCreated)
{
    Id3Tag tag((dir_.path() / "missing.mp3").string());
    tag.Title = "Ghost";
    const TagWriteResult result = tag.UpdateID3Tags();
    EXPECT_FALSE(result.ok);
    // The message must name the file, so a user can tell which one failed.
    EXPECT_NE(result.error.find("missing.mp3"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_.path() / "missing.mp3"));
    EXPECT_FALSE(tag.DeleteID3Tags().ok);
    // An empty folder also proves that no temporary file was left behind.
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(WriteFileTest, VanishedFileIsNotBroughtBack)
{
    const fs::path file = prepare("v23_latin1");
    Id3Tag tag(file.string());
    // Removed after the tag was read, so the object still holds values it could write; the update
    // has to notice and must not create the file anew.
    fs::remove(file);
    tag.Title = "Gone";
    EXPECT_FALSE(tag.UpdateID3Tags().ok);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(WriteFileTest, FileReplacedByFolderIsLeftAlone)
{
    const fs::path file = prepare("v23_latin1");
    Id3Tag tag(file.string());
    fs::remove(file);
    // The path exists again but is no regular file. The update must fail with a message and put
    // nothing inside the folder.
    fs::create_directory(file);
    tag.Title = "Folder";
    const TagWriteResult result = tag.UpdateID3Tags();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));
}

// Runs body in a child process, as an unprivileged user when the test runs as root (so that
// folder permissions count), and returns its exit status.
int inChild(const std::function<int()> &body, bool dropPrivileges)
{
    // The child leaves through _exit in every case. A normal exit would destroy static objects,
    // base_ among them, and so delete the folder the parent is still using.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // Status 99 marks a failed switch, apart from the results of body.
        if (dropPrivileges && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives 100 plus its number, for example 109 for SIGKILL, so a crash
    // can't pass for an ordinary result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Returns 0 for success, 1 for a failure with a message and 2 for one without. The callers expect
// 1, so a silent failure fails their tests.
int updateTitle(const fs::path &file)
{
    Id3Tag tag(file.string());
    tag.Title = "Changed";
    const TagWriteResult result = tag.UpdateID3Tags();
    if (result.ok)
        return 0;
    return result.error.empty() ? 2 : 1;
}

TEST_F(WriteFileTest, ReadOnlyFolderFailsAndLeavesTheFile)
{
    const fs::path folder = dir_.path() / "readonly";
    fs::create_directory(folder);
    const fs::path file = folder / "song.mp3";
    fs::copy_file(prepare("v23_latin1"), file);
    const std::string before = readAll(file);
    ::chmod(dir_.path().c_str(), 0755);
    ::chmod(file.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    // The file is writable for everyone and the outer folder is open to others, so only the
    // read-only folder can stop the rewrite. Its rights are given back afterwards, which the
    // cleanup needs to empty it.
    EXPECT_EQ(inChild([&] { return updateTitle(file); }, true), 1);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readAll(file), before);
    EXPECT_TRUE(leftovers(folder, "").empty());
}

TEST_F(WriteFileTest, FullDiskFailsAndLeavesTheFile)
{
    const fs::path file = prepare("v23_latin1");
    const std::string before = readAll(file);
    // A file size limit below the file's size makes the temporary file's writes fail as on
    // a full disk.
    const int status = inChild(
        [&] {
            // Passing the limit raises SIGXFSZ, which would end the process; ignored, the write
            // returns an error the engine can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            // Ten seconds at 128 kbit/s are about 160000 bytes, so the write fails partway. The
            // limit holds for the whole process, which is why it is set in a child.
            const struct rlimit limit = {50000, 50000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return updateTitle(file);
        },
        false);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(readAll(file), before);
    EXPECT_TRUE(leftovers(dir_.path(), "").empty());
}

TEST_F(WriteFileTest, UpdatesInTheSameSecondDoNotCollide)
{
    // Both files are in one folder, so the two threads' temporary files would clash if their names
    // came from the time alone.
    const fs::path first = prepare("v23_latin1", "cbr", "first.mp3");
    const fs::path second = prepare("v23_utf16", "cbr", "second.mp3");
    auto hammer = [](const fs::path &file, bool &ok) {
        ok = true;
        for (int i = 0; i < 15; ++i) {
            Id3Tag tag(file.string());
            tag.Title = "Round " + std::to_string(i);
            // The update stands before && ok, so it still runs after an earlier round has failed.
            ok = tag.UpdateID3Tags().ok && ok;
        }
    };
    bool firstOk = false;
    bool secondOk = false;
    // std::thread copies its arguments; the reference wrappers let each thread set the caller's
    // flag, which is read only after join.
    std::thread a(hammer, std::cref(first), std::ref(firstOk));
    std::thread b(hammer, std::cref(second), std::ref(secondOk));
    a.join();
    b.join();
    EXPECT_TRUE(firstOk);
    EXPECT_TRUE(secondOk);
    EXPECT_EQ(Id3Tag(first.string()).Title, "Round 14");
    EXPECT_EQ(Id3Tag(second.string()).Title, "Round 14");
    EXPECT_TRUE(leftovers(dir_.path(), "").empty());
}

TEST_F(WriteFileTest, KilledWriterLeavesOldOrNewFile)
{
    // A large file: the audio of the test file repeated to about 24 MB.
    const fs::path file = dir_.path() / "large.mp3";
    {
        const std::string audio = readAll(base_->path() / "cbr.mp3");
        std::ofstream out(file, std::ios::binary);
        // The size makes a rewrite take long enough for a kill to land in the middle of one.
        for (std::size_t written = 0; written < 24u << 20; written += audio.size())
            out << audio;
    }
    Id3Tag original(file.string());
    original.Title = "Start";
    ASSERT_TRUE(original.UpdateID3Tags().ok);
    // The reference is taken after the first rewrite, so each round compares against the audio as
    // the engine left it.
    const std::string audio = audioOf(file);
    const std::string titles[] = {"Start", "Title A", "A much longer title B that moves the audio"};

    // The fixed seed gives the same delays in each run, though where a kill lands still depends on
    // the machine.
    std::mt19937 random(12345);
    for (int round = 0; round < 12; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The loop has no end, so the child can't return into the test framework; it stops
            // when the parent kills it.
            for (int i = 1;; ++i) {
                Id3Tag tag(file.string());
                // Odd rounds write the long title and even ones "Title A". "Start" is not written
                // again, but stays valid for a child killed before its first rewrite is done.
                tag.Title = titles[1 + i % 2];
                // The comment runs from 0 to 5400 characters and back to 0, so the tag grows and
                // shrinks between rewrites.
                tag.Comments = std::string(static_cast<std::size_t>(i % 7) * 900, 'c');
                tag.UpdateID3Tags();
            }
        }
        // Waits 20 to 419 milliseconds, so the kills fall at different points of a rewrite.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 400));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        // The child has been waited for, so the file no longer changes. It must hold one whole
        // title and the full audio, whichever rewrite was cut off.
        const Id3Tag after(file.string());
        EXPECT_TRUE(after.Title == titles[0] || after.Title == titles[1] || after.Title == titles[2]) << after.Title;
        EXPECT_EQ(audioOf(file), audio) << "round " << round;
        for (const std::string &name : leftovers(dir_.path(), ""))
            fs::remove(dir_.path() / name);  // a killed writer leaves its hidden temporary file
    }
}

} // namespace
