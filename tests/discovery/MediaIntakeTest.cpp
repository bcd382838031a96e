/*
 * Pins how a file on disk becomes a library entry or is turned away, using real files and a real
 * LibraryStore but made-up tags. A path enters through DSearch_File with a search code, or
 * directly through AddMusic or AddVideo, and an accepted one ends up in the store. LibraryNotes
 * listens to that store, so tests check what was announced as well as what was stored. The objects
 * are built anew for each test.
 */
#include "DiscoveryTestSupport.h"
#include "discovery/MediaIntake.h"

#include <gtest/gtest.h>

namespace {

struct FieldCase {
    const char *name;
    bool tagged;
    TagFields tags;
    const char *fixNames;
    // Title, TrackNo, AlbumArtist, Artist, Album, Genre, DiscNo, Year as read back.
    QStringList expected;
};

// All eight parameters have the same type, so swapped arguments still compile; the order is title,
// track, band, artist, album, genre, disc, year.
TagFields tagOf(const char *title, const char *track, const char *band, const char *artist,
                const char *album, const char *genre, const char *disc, const char *year)
{
    TagFields t;
    t.tagged = true;
    t.Title = QString::fromUtf8(title);
    t.TrackNumber = QString::fromUtf8(track);
    t.Band = QString::fromUtf8(band);
    t.Artist = QString::fromUtf8(artist);
    t.Album = QString::fromUtf8(album);
    t.Genre = QString::fromUtf8(genre);
    t.DiscNumber = QString::fromUtf8(disc);
    t.Year = QString::fromUtf8(year);
    return t;
}

class IntakeFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(IntakeFields, NewAudioEntryHoldsTheTagValues)
{
    GenericProfile profile;
    profile.fixNames = QString::fromUtf8(GetParam().fixNames);
    TempTree tree;
    const QString file = tree.file(QStringLiteral("Song File.mp3"), 1234);
    FakeTags tags;
    TagFields fields = GetParam().tags;
    // The case's own flag overrides the one tagOf set, so it alone decides whether the file counts
    // as tagged.
    fields.tagged = GetParam().tagged;
    tags.tags.insert(file, fields);
    LibraryStore db;
    LibraryNotes notes(db);
    MediaIntake intake(db, tags, profile.active, profile.fixNames);

    ASSERT_TRUE(intake.DSearch_File(QStringLiteral("audio"), file));
    ASSERT_EQ(db.Count(), 1);
    const TrackInfo &t = *db.ItemAt(1);
    EXPECT_EQ((QStringList{t.Title, t.TrackNo(), t.AlbumArtist, t.Artist, t.Album, t.Genre, t.DiscNo(), t.Year}),
              GetParam().expected);
    EXPECT_EQ(t.FileName(), file);
    EXPECT_EQ(t.FileSize, 1234);
    EXPECT_EQ(t.Filenum(), 1);
    EXPECT_EQ(notes.calls, QStringList{QStringLiteral("added t1")});
}

// Numbers are padded to two digits, so "3" reads back as "03" and an empty one as "00", while an
// untagged file gets "01". Empty names become (Unknown), but an empty genre or year in a tag stays
// empty. With FixNames on, "of" stays small inside "A Song of Mine" yet is raised as the last word
// of "Best Of", and the genre is left alone.
INSTANTIATE_TEST_SUITE_P(
    Values, IntakeFields,
    ::testing::Values(
        FieldCase{"full_tag", true, tagOf("Song", "3", "The Band", "Singer", "First", "Rock", "2", "1999"), "0",
                  {"Song", "03", "The Band", "Singer", "First", "Rock", "02", "1999"}},
        FieldCase{"empty_texts_become_unknown", true, tagOf("", "", "", "", "", "", "", ""), "0",
                  {"(Unknown)", "00", "(Unknown)", "(Unknown)", "(Unknown)", "", "00", ""}},
        FieldCase{"names_fixed_when_on", true, tagOf("a song OF mine", "12", "THE BAND", "the singer", "best of", "rock", "1", "2001"), "1",
                  {"A Song of Mine", "12", "The Band", "The Singer", "Best Of", "rock", "01", "2001"}},
        FieldCase{"names_unchanged_when_off", true, tagOf("a song OF mine", "12", "THE BAND", "x", "y", "g", "1", ""), "0",
                  {"a song OF mine", "12", "THE BAND", "x", "y", "g", "01", ""}},
        FieldCase{"no_tag", false, TagFields{}, "1",
                  {"Song File.mp3", "01", "(Unknown)", "(Unknown)", "(Unknown)", "(Unknown)", "01", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

class Intake : public ::testing::Test {
protected:
    GenericProfile profile;
    TempTree tree;
    FakeTags tags;
    LibraryStore db;
    LibraryNotes notes{db};
    // Members are built in declared order, so intake comes last, after everything it is given.
    MediaIntake intake{db, tags, profile.active, profile.fixNames};
};

// The library tells of a new video as of any entry; the views leave it for their next fill.
TEST_F(Intake, VideoEntryIsBuiltFromTheFileNameWithoutReadingTags)
{
    // The profile lists avi in lower case; the upper-case extension must match while the title
    // keeps its spelling.
    const QString file = tree.file(QStringLiteral("clip.AVI"), 77);
    ASSERT_TRUE(intake.DSearch_File(QStringLiteral("audio"), file));
    const TrackInfo &t = *db.ItemAt(1);
    EXPECT_EQ(t.Title, QStringLiteral("clip.AVI"));
    EXPECT_EQ(t.Artist, QStringLiteral("(Video)"));
    EXPECT_EQ(t.Album, QStringLiteral("(Video)"));
    EXPECT_EQ(t.AlbumArtist, QString());
    EXPECT_EQ(t.Genre, QString());
    EXPECT_EQ(t.TrackNo(), QStringLiteral("00"));
    EXPECT_EQ(t.DiscNo(), QString());
    EXPECT_EQ(t.FileSize, 77);
    EXPECT_EQ(notes.calls, QStringList{QStringLiteral("added t1")});
    EXPECT_EQ(tags.reads, 0);
}

TEST_F(Intake, FileNumbersFollowTheHighestInTheLibrary)
{
    // The old entry's file need not exist: its number alone counts. Audio and video share one
    // sequence, so 41 is followed by 42 and 43.
    TrackInfo old;
    old.SetFileName(QStringLiteral("/gone.mp3"));
    old.SetFilenum(41);
    db.Add(old);
    ASSERT_TRUE(intake.AddMusic(tree.file(QStringLiteral("a.mp3"))));
    ASSERT_TRUE(intake.AddVideo(tree.file(QStringLiteral("b.avi"))));
    EXPECT_EQ(db.ItemAt(2)->Filenum(), 42);
    EXPECT_EQ(db.ItemAt(3)->Filenum(), 43);
}

struct RejectCase {
    const char *name;
    const char *code;
    const char *file;
};

// Intake is a plain fixture, so the parameter comes in through WithParamInterface, not
// TestWithParam.
class IntakeRejects : public Intake, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(IntakeRejects, NothingIsAdded)
{
    const QString file = tree.file(QString::fromUtf8(GetParam().file));
    EXPECT_FALSE(intake.DSearch_File(QString::fromUtf8(GetParam().code), file));
    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(notes.calls.isEmpty());
}

// The last two files have playable extensions and fail on the code alone: even a video has to come
// with "audio".
INSTANTIATE_TEST_SUITE_P(Files, IntakeRejects,
                         ::testing::Values(RejectCase{"unsupported_extension", "audio", "notes.txt"},
                                           RejectCase{"upper_case_extension_of_unsupported", "audio", "x.OGG"},
                                           RejectCase{"no_extension", "audio", "README"},
                                           RejectCase{"other_search_code", "sync", "a.mp3"},
                                           RejectCase{"video_with_other_code", "", "a.avi"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Intake, SamePathIsAddedOnceAndALetterCaseVariantIsANewEntry)
{
    const QString lower = tree.file(QStringLiteral("a.mp3"));
    const QString upper = tree.file(QStringLiteral("A.mp3"));
    EXPECT_TRUE(intake.DSearch_File(QStringLiteral("audio"), lower));
    // The repeat is refused before its tags are read, which is why three calls make two reads.
    EXPECT_FALSE(intake.DSearch_File(QStringLiteral("audio"), lower));
    EXPECT_TRUE(intake.DSearch_File(QStringLiteral("audio"), upper));
    EXPECT_EQ(db.Count(), 2);
    // Tags are read only for files not yet in the library.
    EXPECT_EQ(tags.reads, 2);
}

TEST_F(Intake, UnreadableOrVanishedFilesAddNothingHalfBuilt)
{
    const QString locked = tree.file(QStringLiteral("locked.mp3"));
    tags.unreadable << locked;
    EXPECT_FALSE(intake.AddMusic(locked));
    // FakeTags reports an unknown path as untagged, not as unreadable, so this refusal has to come
    // from the missing file itself.
    EXPECT_FALSE(intake.AddMusic(tree.path(QStringLiteral("vanished.mp3"))));
    EXPECT_FALSE(intake.AddVideo(tree.path(QStringLiteral("vanished.avi"))));
    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(notes.calls.isEmpty());
}

TEST_F(Intake, WithoutAProfileNothingIsSupported)
{
    // The profile is replaced after intake was built, so this passes because intake consults the
    // same ActiveProfile object at each call, not a copy of it.
    profile.active = ActiveProfile();
    EXPECT_FALSE(intake.DSearch_File(QStringLiteral("audio"), tree.file(QStringLiteral("a.mp3"))));
    EXPECT_EQ(db.Count(), 0);
}

} // namespace
