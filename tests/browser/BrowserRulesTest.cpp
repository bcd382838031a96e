/*
 * Checks the rules behind the library browser without opening a window: which entries a selection
 * shows, what the artist and album lists hold, how rows are sorted and worded, when a list item is
 * dropped, which columns appear and when Play is enabled. Most tests fill a LibraryStore through
 * addEntry, whose texts after the path are album artist, album and, where given, track artist. A
 * TestProfile then decides from the file name whether an entry is audio, video or unsupported;
 * .ogg serves as the unsupported type throughout. Rules with many combinations are tables of
 * cases, each run as a test of its own.
 */
#include "TestLibrary.h"
#include "browser/BrowserLists.h"
#include "browser/LibraryCounts.h"
#include "browser/PlayRule.h"
#include "browser/StaleEntryCheck.h"
#include "browser/TextOrder.h"
#include "browser/TrackColumnSet.h"
#include "browser/TrackFilter.h"
#include "browser/TrackRows.h"

#include <gtest/gtest.h>

namespace {

// --- Which entries a selection shows -------------------------------------------------------

struct FilterCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters and digits.
    const char *name;
    QString fileName;
    QString albumArtist;
    QString album;
    // The selected keys, not the texts the lists display: "ALL", "(Video)" and "(All Music)" are
    // the fixed choices, and anything else is compared with the entry's own album artist or album.
    QString artistKey;
    QString albumKey;
    bool shown;
};

class TrackFilterTest : public ::testing::TestWithParam<FilterCase> {
protected:
    TestProfile profile_;
};

TEST_P(TrackFilterTest, ShowsExactlyTheSelectedSupportedEntries)
{
    const FilterCase &c = GetParam();
    TrackInfo track;
    track.SetFileName(c.fileName);
    track.AlbumArtist = c.albumArtist;
    track.Album = c.album;
    const TrackFilter filter(c.artistKey, c.albumKey);
    // The type is read through the profile, so the same file could be shown under one profile and
    // hidden under another.
    const MediaType type = profile_.active.TypeOf(track);
    EXPECT_EQ(filter.Shows(track, type), c.shown);
    // The short-cut that reads the type only when needed gives the same answer.
    EXPECT_EQ(filter.ShownType(track, profile_.active), c.shown ? std::optional<MediaType>(type) : std::nullopt);
}

// Three things are covered: the fixed choices go by type, named artists and albums must match
// exactly including case, and an unsupported file stays hidden even when its names match. "ALL" as
// the album key lets any album through, so album "C" shows for artist "X".
INSTANTIATE_TEST_SUITE_P(
    Selections, TrackFilterTest,
    ::testing::Values(
        FilterCase{"AllMediaShowsAudio", "/m/a.mp3", "X", "B", "ALL", "ALL", true},
        FilterCase{"AllMediaShowsVideo", "/m/a.avi", "", "(Video)", "ALL", "ALL", true},
        FilterCase{"AllMediaHidesUnsupported", "/m/a.ogg", "X", "B", "ALL", "ALL", false},
        FilterCase{"AllVideoHidesAudio", "/m/a.mp3", "X", "B", "(Video)", "ALL", false},
        FilterCase{"AllVideoShowsVideo", "/m/a.mp4", "", "(Video)", "(Video)", "ALL", true},
        FilterCase{"AllMusicShowsAudio", "/m/a.wma", "X", "B", "(All Music)", "ALL", true},
        FilterCase{"AllMusicHidesVideo", "/m/a.avi", "X", "B", "(All Music)", "ALL", false},
        FilterCase{"AlbumArtistMatches", "/m/a.mp3", "X", "B", "X", "ALL", true},
        FilterCase{"AlbumArtistIsCaseSensitive", "/m/a.mp3", "x", "B", "X", "ALL", false},
        FilterCase{"AlbumMatches", "/m/a.mp3", "X", "B", "X", "B", true},
        FilterCase{"OtherAlbumHidden", "/m/a.mp3", "X", "C", "X", "B", false},
        FilterCase{"AlbumCalledAllIsAnyAlbum", "/m/a.mp3", "X", "C", "X", "ALL", true},
        FilterCase{"UppercaseExtensionIsLowered", "/m/A.MP3", "X", "B", "X", "ALL", true},
        FilterCase{"NamedArtistStillNeedsSupport", "/m/a.ogg", "X", "B", "X", "ALL", false}),
    [](const ::testing::TestParamInfo<FilterCase> &info) { return info.param.name; });

// --- List contents ------------------------------------------------------------------------

class BrowserListsTest : public ::testing::Test {
protected:
    TestProfile profile_;
    LibraryStore db_;
};

TEST_F(BrowserListsTest, ArtistListHasFixedItemsThenEachAlbumArtistOnceInTextOrder)
{
    // Seven entries make four names: "Zed" appears twice but is listed once, the video has no
    // album artist, and "ALL" is already a fixed item.
    addEntry(db_, "/m/1.mp3", "Zed", "Z1");
    addEntry(db_, "/m/2.mp3", "abba", "A1");
    addEntry(db_, "/m/3.mp3", "Zed", "Z2");
    addEntry(db_, "/m/4.ogg", "Unplayable", "U");   // unsupported entries are listed too
    addEntry(db_, "/m/5.avi", "", "(Video)");       // empty album artist makes no item
    addEntry(db_, "/m/6.mp3", "ALL", "Q");          // merges with the fixed item
    addEntry(db_, "/m/7.mp3", "Beta", "B");

    // Only the store is passed, without a profile, so file types cannot affect this list. That is
    // why the .ogg entry's artist appears.
    const BrowserLists::Contents contents = BrowserLists::ArtistItems(db_);
    // Each item pairs the key used for selecting with the text shown, so "ALL" is displayed as
    // "(ALL MEDIA)".
    EXPECT_EQ(contents.Fixed, (QList<ListItem>{{"ALL", "(ALL MEDIA)"},
                                               {"(Video)", "(All Video)"},
                                               {"(All Music)", "(All Music)"}}));
    // The order ignores case: by plain character codes "Beta" and "Zed" would come before "abba".
    EXPECT_EQ(contents.Names, (QList<ListItem>{{"abba", "abba"}, {"Beta", "Beta"},
                                               {"Unplayable", "Unplayable"}, {"Zed", "Zed"}}));
}

TEST_F(BrowserListsTest, AlbumListHoldsSupportedAlbumsOfTheArtistSelection)
{
    addEntry(db_, "/m/1.mp3", "X", "First");
    addEntry(db_, "/m/2.mp3", "X", "Second");
    addEntry(db_, "/m/3.ogg", "X", "Hidden");
    addEntry(db_, "/m/4.mp3", "Y", "Other");
    addEntry(db_, "/m/5.avi", "", "Show");
    addEntry(db_, "/m/6.mp3", "X", "First");

    // Collects the keys of the variable part only; the fixed item is checked separately below.
    const auto names = [&](const QString &artist) {
        QStringList keys;
        for (const ListItem &item : BrowserLists::AlbumItems(db_, profile_.active, artist).Names)
            keys << item.Key;
        return keys;
    };
    // The same key "ALL" as in the artist list, but shown as "(ALL)".
    EXPECT_EQ(BrowserLists::AlbumItems(db_, profile_.active, "X").Fixed, (QList<ListItem>{{"ALL", "(ALL)"}}));
    // "First" is on two entries of X but listed once, and "Hidden" is missing because its only
    // file is an .ogg.
    EXPECT_EQ(names("X"), (QStringList{"First", "Second"}));
    EXPECT_EQ(names("ALL"), (QStringList{"First", "Other", "Second", "Show"}));
    // The video has an empty album artist, so it is found by its type and not by a name.
    EXPECT_EQ(names("(Video)"), (QStringList{"Show"}));
    EXPECT_EQ(names("(All Music)"), (QStringList{"First", "Other", "Second"}));
    EXPECT_EQ(names("Nobody"), QStringList());
}

// --- Sort keys ------------------------------------------------------------------------------

TEST(TrackRows, FillAndEditSortKeysAndCellsFromTheEntry)
{
    TrackInfo track;
    track.Key = TrackKey(5);
    track.AlbumArtist = QStringLiteral("A");
    track.Album = QStringLiteral("B");
    track.Artist = QStringLiteral("Performer");
    // Given as "7" but shown and sorted as "07". The padding matters because keys are compared as
    // text, where "7" would come after "12".
    track.SetTrackNo(QStringLiteral("7"));
    // Shown in units of 1048576 bytes: 5000000 / 1048576 is 4.768, rounded to 4.77.
    track.FileSize = 5000000;

    TrackRows rows;
    TrackRow row = rows.Make(track);
    // Without a disc number the key is album artist, album and track number, joined by dots.
    EXPECT_EQ(rows.SortKey(row), QStringLiteral("A.B.07"));
    EXPECT_EQ(rows.Text(row, TrackRow::Key, &track), QStringLiteral("t5"));
    EXPECT_EQ(rows.Text(row, TrackRow::TrkSort, &track), QStringLiteral("A.B.07"));
    EXPECT_EQ(rows.Text(row, TrackRow::Artist, &track), QStringLiteral("Performer"));
    // A missing disc number gives an empty cell, not "00".
    EXPECT_EQ(rows.Text(row, TrackRow::Cd, &track), QString());
    EXPECT_EQ(rows.Text(row, TrackRow::Trk, &track), QStringLiteral("07"));
    EXPECT_EQ(rows.Text(row, TrackRow::FileSize, &track), QStringLiteral("4.77 Mb"));
    // Rows of one album share their texts.
    EXPECT_EQ(rows.Make(track).SortHead, row.SortHead);

    // Once a disc number is set, the key is disc and track alone: "01.07" replaces "A.B.07".
    track.SetDiscNo(QStringLiteral("1"));
    track.Title = QStringLiteral("New title");
    // The row keeps its own sort key, so it must be refreshed after the entry changes. Cells such
    // as the title are read from the entry passed to Text, and the row's key "t5" stays the same.
    rows.Refresh(row, track);
    EXPECT_EQ(rows.SortKey(row), QStringLiteral("01.07"));
    EXPECT_EQ(rows.Text(row, TrackRow::Cd, &track), QStringLiteral("01"));
    EXPECT_EQ(rows.Text(row, TrackRow::Title, &track), QStringLiteral("New title"));
    EXPECT_EQ(rows.Text(row, TrackRow::Key, &track), QStringLiteral("t5"));

    // An entry that left the library shows only the row's own texts.
    EXPECT_EQ(rows.Text(row, TrackRow::Title, nullptr), QString());
    EXPECT_EQ(rows.Text(row, TrackRow::TrkSort, nullptr), QStringLiteral("01.07"));
    // ColumnCount is used here as a column that does not exist, and the answer is an empty text.
    EXPECT_EQ(rows.Text(row, TrackRow::ColumnCount, &track), QString());
}

TEST(TextOrder, IgnoresCaseFirstThenBreaksTiesByCase)
{
    // Character codes alone would say the opposite, since "B" is 66 and "a" is 97.
    EXPECT_TRUE(TextOrder::Less("abba", "Beta"));
    EXPECT_FALSE(TextOrder::Less("Beta", "abba"));
    // The two are equal when case is ignored, so the character codes decide and capitals come
    // first.
    EXPECT_TRUE(TextOrder::Less("ABBA", "abba"));
    // A text is never less than itself, which sorting algorithms require of a comparison.
    EXPECT_FALSE(TextOrder::Less("abba", "abba"));
    EXPECT_TRUE(TextOrder::Less("A.B.07", "A.B.12"));
    // The folding comparison used for sorting agrees with the plain one.
    const QStringList texts{"x.Y.01", "X.y.02", "abba", "ABBA", "Beta", "Éclair", "éclair", "eclair",
                            "", ".(Video).00", "A.B.07", "A.B.12", "Zed", "zed."};
    // Runs all 14 x 14 ordered pairs, so every pair is compared in both directions and each text
    // with itself.
    for (const QString &a : texts)
        for (const QString &b : texts)
            EXPECT_EQ(TextOrder::LessFolding(a, b), TextOrder::Less(a, b)) << a.toStdString() << " " << b.toStdString();
    // The case differences in "x.Y" and "X.y" must not decide here; the last digit does, 1 before
    // 2.
    EXPECT_TRUE(TextOrder::LessFolding(u"x.Y.01", u"X.y.02"));
    // Folding must reach beyond ASCII: both letters fold to the same one, and the capital then
    // wins the tie.
    EXPECT_TRUE(TextOrder::LessFolding(u"Éclair", u"éclair"));
}

// --- Counts and the stale-entry check -------------------------------------------------------

class CountsTest : public ::testing::Test {
protected:
    // Three entries have album artist "AA", three have album "B" and three have track artist
    // "Perf", but they are not the same three, so a count that read the wrong field can be told
    // apart.
    void SetUp() override
    {
        addEntry(db_, "/m/1.mp3", "AA", "B", "Perf");
        addEntry(db_, "/m/2.mp3", "AA", "C", "AA");
        addEntry(db_, "/m/3.ogg", "AA", "B", "Perf");
        addEntry(db_, "/m/4.mp3", "Other", "B", "Perf");
    }
    TestProfile profile_;
    LibraryStore db_;
};

TEST_F(CountsTest, CountsRunOverEveryEntryWhateverItsType)
{
    // Entries 1 and 3 match, the second being an .ogg: no profile is passed, so unsupported files
    // count.
    EXPECT_EQ(LibraryCounts::TrackCount(db_, "AA", "B"), 2);
    EXPECT_EQ(LibraryCounts::TrackCount(db_, "AA", "b"), 0);
    // Counts entries, not different albums: "AA" has only the albums "B" and "C", yet the result
    // is 3.
    EXPECT_EQ(LibraryCounts::AlbumCount(db_, "AA"), 3);
    EXPECT_EQ(LibraryCounts::AlbumCount(db_, "Nobody"), 0);
    // Starts at -1, which no count can be, so an output left unwritten is noticed.
    qint64 artists = -1;
    qint64 albums = -1;
    // Entries 1, 3 and 4 have both this track artist and this album, hence 3 and 3.
    LibraryCounts::ArtistAlbumCount(db_, "Perf", artists, "B", albums);
    EXPECT_EQ(artists, 3);
    EXPECT_EQ(albums, 3);
    // Track artist, not album artist.
    LibraryCounts::ArtistAlbumCount(db_, "Other", artists, "ALL", albums);
    // "Other" is only an album artist, so nothing matches. Both variables held 3 before, so the
    // zeros also show that they are written anew.
    EXPECT_EQ(artists, 0);
    EXPECT_EQ(albums, 0);
}

struct StaleCase {
    const char *name;
    // How many rows the selection displays. The check only matters at 0, since a displayed row
    // proves that the selection still has entries.
    qint64 shownRows;
    QString artist;
    QString album;
    bool removeArtist;
    bool removeAlbum;
};

class StaleEntryCheckTest : public ::testing::TestWithParam<StaleCase> {
protected:
    TestProfile profile_;
};

TEST_P(StaleEntryCheckTest, DropsOnlyNamesNoEntryCarries)
{
    // Every case uses these same two entries, including the one named
    // EmptyLibraryKeepsTheAllItems. "Gone" is also a track artist, while "Hidden" is only an album
    // artist, and that difference decides whether the artist item is kept.
    LibraryStore db;
    addEntry(db, "/m/1.ogg", "Gone", "Old", "Gone");       // unsupported: never shown
    addEntry(db, "/m/2.ogg", "Hidden", "Old", "Someone");
    const StaleCase &c = GetParam();
    const StaleEntryCheck check = StaleEntryCheck::For(db, c.shownRows, c.artist, c.album);
    EXPECT_EQ(check.RemoveArtist, c.removeArtist);
    EXPECT_EQ(check.RemoveAlbum, c.removeAlbum);
}

// For "Hidden" and "Lost", no entry has "Hidden" as track artist and none has the album "Lost", so
// both items go. With album "Old" only the artist goes, because both entries carry that album. In
// the last case neither name exists, but one shown row is enough to leave both alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaleEntryCheckTest,
    ::testing::Values(
        // An album artist whose entries are all unsupported: kept while some track artist
        // has its name. The all-albums and all-media items always stay.
        StaleCase{"TrackArtistKeepsTheItem", 0, "Gone", "ALL", false, false},
        StaleCase{"NoTrackArtistDropsTheItem", 0, "Hidden", "ALL", true, false},
        StaleCase{"AlbumStillNamedIsKept", 0, "Hidden", "Old", true, false},
        StaleCase{"NamedAlbumNoEntryCarriesGoes", 0, "Hidden", "Lost", true, true},
        StaleCase{"EmptyLibraryKeepsTheAllItems", 0, "ALL", "ALL", false, false},
        StaleCase{"FixedItemsWithParenthesisNeverChecked", 0, "(Video)", "ALL", false, false},
        StaleCase{"AnyParenthesisSkips", 0, "Band (Live", "ALL", false, false},
        StaleCase{"RowsShownSkipTheCheck", 1, "Nobody", "Nothing", false, false}),
    [](const ::testing::TestParamInfo<StaleCase> &info) { return info.param.name; });

// --- Column sets ------------------------------------------------------------------------------

struct ModeCase {
    qint64 music;
    qint64 video;
    TrackColumnSet::Mode mode;
};

class ColumnModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ColumnModeTest, VideoOnlyWhenNoMusic)
{
    EXPECT_EQ(TrackColumnSet::ModeFor(GetParam().music, GetParam().video), GetParam().mode);
}

// A single music entry is enough for the music columns, even next to three videos. The video
// columns need videos and no music, and two zeros give a mode of their own.
INSTANTIATE_TEST_SUITE_P(Counts, ColumnModeTest,
                         ::testing::Values(ModeCase{0, 0, TrackColumnSet::Mode::Empty},
                                           ModeCase{0, 3, TrackColumnSet::Mode::Video},
                                           ModeCase{1, 3, TrackColumnSet::Mode::Music},
                                           ModeCase{5, 0, TrackColumnSet::Mode::Music}));

TEST(TrackColumnSet, VideoSetRelabelsAndHidesAndMusicSetRestores)
{
    TrackColumnSet columns;
    // The two numbers are the current Cd and Genre widths. Switching to video stores them and
    // returns 0 for both, which hides the columns.
    TrackColumnSet::Layout layout = columns.Apply(TrackColumnSet::Mode::Video, 600, 1000);
    // Three headings differ from the music set: "Vid Type", "Show" and "Episode" stand where
    // "Artist", "Album" and "Trk" were. The positions do not change, so column indexes stay valid.
    EXPECT_EQ(layout.Headings,
              (QStringList{"Key", "Vid Type", "Show", "TrkSort", "Cd", "Episode", "Genre", "Title",
                           "File Size"}));
    EXPECT_EQ(layout.CdWidth, 0);
    EXPECT_EQ(layout.GenreWidth, 0);

    // The widths the user had before the video list come back.
    layout = columns.Apply(TrackColumnSet::Mode::Music, 0, 0);
    EXPECT_EQ(layout.Headings,
              (QStringList{"Key", "Artist", "Album", "TrkSort", "Cd", "Trk", "Genre", "Title",
                           "File Size"}));
    // The zeros passed in are the hidden columns' widths; the result comes from the 600 and 1000
    // stored earlier.
    EXPECT_EQ(layout.CdWidth, 600);
    EXPECT_EQ(layout.GenreWidth, 1000);
}

TEST(TrackColumnSet, TwoVideoListsInARowFallBackToTheDesignedWidths)
{
    TrackColumnSet columns;
    TrackColumnSet::Layout layout = columns.Apply(TrackColumnSet::Mode::Video, 700, 900);
    // Passes back the zeros from the first call, as a second video list in a row would. They
    // overwrite the stored 700 and 900.
    layout = columns.Apply(TrackColumnSet::Mode::Video, layout.CdWidth, layout.GenreWidth);
    EXPECT_EQ(columns.RememberedCdWidth(), 0);
    layout = columns.Apply(TrackColumnSet::Mode::Empty, 0, 0);
    // A remembered width of 0 cannot be restored, or the column would stay hidden, so the designed
    // width is used instead.
    EXPECT_EQ(layout.CdWidth, TrackColumnSet::kDesignedCdWidth);
    EXPECT_EQ(layout.GenreWidth, TrackColumnSet::kDesignedGenreWidth);
    // The empty mode uses the music headings: index 5 reads "Trk", not "Episode".
    EXPECT_EQ(layout.Headings.at(5), QStringLiteral("Trk"));
}

// --- Play ---------------------------------------------------------------------------------

TEST(PlayRule, OnlyMusicRowsEnablePlayAndUnknownKeysLeaveItAlone)
{
    TestProfile profile;
    LibraryStore db;
    const QString audio = addEntry(db, "/m/a.mp3", "X", "B").Key;
    const QString video = addEntry(db, "/m/v.avi", "", "(Video)").Key;
    const QString other = addEntry(db, "/m/o.ogg", "X", "B").Key;
    // The answer has three states: true enables Play, false disables it, and no value means the
    // button keeps its present state.
    EXPECT_EQ(PlayRule::ForRow(db, profile.active, audio), std::optional<bool>(true));
    EXPECT_EQ(PlayRule::ForRow(db, profile.active, video), std::optional<bool>(false));
    // An unsupported file is still a known entry, so the answer is a definite false, unlike that
    // for a missing key.
    EXPECT_EQ(PlayRule::ForRow(db, profile.active, other), std::optional<bool>(false));
    // No entry has this key, so there is no type to judge and no value is returned.
    EXPECT_EQ(PlayRule::ForRow(db, profile.active, QStringLiteral("t99")), std::nullopt);
    EXPECT_EQ(PlayRule::ForRow(db, profile.active, QString()), std::nullopt);
}

} // namespace
