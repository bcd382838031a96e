// Real MP3 files made by lame and tagged by mutagen: our reading must agree with mutagen's and
// TagLib's, except where the program reads differently on purpose (said at each place).
#include "ReferenceTools.h"
#include "tags/Id3Tag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;
using namespace reftools;

namespace {

struct Expected {
    const char *recipe;
    const char *base;  // "cbr" or "vbr"
    std::string title, artist, album, band, track, disc, year, genre, comment;
    int genreId;
    bool v1, v2;
};

class ReferenceReadTest : public testing::TestWithParam<Expected> {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        makeMp3(dir_->path() / "cbr.mp3", 10.0, {"-b", "128"});
        makeMp3(dir_->path() / "vbr.mp3", 10.0, {"-V", "4"});
    }
    static void TearDownTestSuite() { dir_.reset(); }

    static fs::path tagged(const Expected &e)
    {
        const fs::path file = dir_->path() / (std::string(e.recipe) + ".mp3");
        fs::copy_file(dir_->path() / (std::string(e.base) + ".mp3"), file, fs::copy_options::overwrite_existing);
        mutagenTag(e.recipe, file);
        return file;
    }

    static std::unique_ptr<TempDir> dir_;
};

std::unique_ptr<TempDir> ReferenceReadTest::dir_;

int leadingNumber(const std::string &text)
{
    return text.empty() ? 0 : std::atoi(text.c_str());
}

TEST_P(ReferenceReadTest, AgreesWithMutagenAndTaglib)
{
    const Expected &e = GetParam();
    const fs::path file = tagged(e);
    const Id3Tag ours(file.string());
    const auto mutagen = mutagenRead(file);
    const TaglibView taglib = taglibRead(file);
    ASSERT_TRUE(taglib.valid);

    EXPECT_EQ(ours.ID3v1Exists(), e.v1);
    EXPECT_EQ(ours.ID3v2Exists(), e.v2);
    EXPECT_EQ(ours.Title, e.title);
    EXPECT_EQ(ours.Artist, e.artist);
    EXPECT_EQ(ours.Album, e.album);
    EXPECT_EQ(ours.Band, e.band);
    EXPECT_EQ(ours.TrackNumber, e.track);
    EXPECT_EQ(ours.DiscNumber, e.disc);
    EXPECT_EQ(ours.Year, e.year);
    EXPECT_EQ(ours.Genre, e.genre);
    EXPECT_EQ(ours.GenreID, e.genreId);
    EXPECT_EQ(ours.Comments, e.comment);

    const bool lyrics3 = ours.Lyrics3v2Exists();
    if (lyrics3) {
        // On purpose: the Lyrics3v2 block's extended title and artist win over ID3v1's 30
        // characters; neither reference tool reads Lyrics3, so they see the cut values.
        EXPECT_EQ(ours.Title.substr(0, 30), taglib.title);
        EXPECT_EQ(ours.Artist.substr(0, 30), mutagen.at("TPE1"));
    } else {
        EXPECT_EQ(ours.Title, mutagen.at("TIT2"));
        EXPECT_EQ(ours.Title, taglib.title);
        EXPECT_EQ(ours.Artist, mutagen.at("TPE1"));
        EXPECT_EQ(ours.Artist, taglib.artist);
    }
    EXPECT_EQ(ours.Album, mutagen.at("TALB"));
    EXPECT_EQ(ours.Album, taglib.album);
    EXPECT_EQ(ours.Band, mutagen.at("TPE2"));
    EXPECT_EQ(ours.Band, taglib.albumArtist);
    EXPECT_EQ(leadingNumber(ours.TrackNumber), leadingNumber(mutagen.at("TRCK")));
    EXPECT_EQ(leadingNumber(ours.TrackNumber), static_cast<int>(taglib.track));
    EXPECT_EQ(leadingNumber(ours.DiscNumber), leadingNumber(mutagen.at("TPOS")));
    EXPECT_EQ(leadingNumber(ours.DiscNumber), leadingNumber(taglib.disc));
    // On purpose: Year is the year alone of a recording time.
    EXPECT_EQ(ours.Year, mutagen.at("YEAR").substr(0, 4));
    EXPECT_EQ(leadingNumber(ours.Year), static_cast<int>(taglib.year));

    // On purpose: a genre reference "(17)Rock" gives the number and the name apart, and an
    // ID3v1 genre comes only as a number; the tools give the name.
    const std::string ourGenreName = ours.Genre.empty() ? Id3Tag::GenreName(ours.GenreID) : ours.Genre;
    EXPECT_EQ(ourGenreName, mutagen.at("GENRE"));
    EXPECT_EQ(ourGenreName, taglib.genre);

    // mutagen files an ID3v1 comment under a description of its own; TagLib reads it plain.
    if (ours.ID3v2Exists()) {
        EXPECT_EQ(ours.Comments, mutagen.at("COMM"));
    }
    EXPECT_EQ(ours.Comments, taglib.comment);

    const double mutagenLength = std::stod(mutagen.at("LENGTH"));
    EXPECT_NEAR(ours.Length(), mutagenLength, mutagenLength * 0.01);
    EXPECT_NEAR(ours.Length(), taglib.lengthSeconds, taglib.lengthSeconds * 0.01);
    EXPECT_EQ(ours.Encoding(), std::string(e.base) == "vbr" ? 1 : 0);
    EXPECT_EQ(ours.SamplingRateFrequency(), 44100);
    EXPECT_EQ(ours.MPEGVersion(), 2);
    EXPECT_EQ(ours.Layer(), 1);
}

const char *kLongTitle = "A title far longer than thirty characters, kept whole";
const char *kLongArtist = "An artist name that does not fit ID3v1 either";

INSTANTIATE_TEST_SUITE_P(
    Recipes, ReferenceReadTest,
    testing::Values(
        Expected{"v23_latin1", "cbr", "Caf\u00e9 Title", "Artist", "Album", "Band", "3", "1", "2001", "Rock",
                 "A comment", 17, false, true},
        Expected{"v23_utf16", "vbr", "\u00dcn\u00efc\u00f6d\u00e9 \u65e5\u672c", "\u0410\u0440\u0442\u0438\u0441\u0442",
                 "\u0410\u043b\u044c\u0431\u043e\u043c", "\u0413\u0440\u0443\u043f\u043f\u0430", "7", "2", "1999",
                 "Jazz", "\u041a\u043e\u043c\u043c\u0435\u043d\u0442", 12, false, true},
        // v2.4 keeps the year in TDRC, a recording time ("2003-04-05").
        Expected{"v24_utf8_picture", "vbr", "\u00c9t\u00e9 " + std::string(150, 'x'), "Artist", "Album", "Band", "3", "1", "2003", "Rock",
                 "\u20ac comment", 17, false, true},
        Expected{"v1_only", "cbr", "V1 Title", "V1 Artist", "V1 Album", "", "", "", "1987", "", "v1 note", 0, true,
                 false},
        Expected{"v11_only", "vbr", "V1 Title", "V1 Artist", "V1 Album", "", "5", "", "1987", "", "v1 note", 0, true,
                 false},
        Expected{"lyrics3v2", "cbr", kLongTitle, kLongArtist, "Album", "", "", "", "", "", "", 13, true, true}),
    [](const testing::TestParamInfo<Expected> &info) { return std::string(info.param.recipe); });

} // namespace
