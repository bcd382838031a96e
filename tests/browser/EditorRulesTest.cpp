/*
 * Checks the rules behind the editor without opening a window. Texts and field labels are tested
 * as plain functions of codes and media types. For saving, an entry is turned into box values, the
 * emptied boxes get placeholders, and the values are written back to the entry or to a member of a
 * group. The selection scan is tested with entries in a store, whose file extensions decide the
 * media type through the test profile.
 */
#include "TestLibrary.h"
#include "browser/EditorFieldSet.h"
#include "browser/EditorTexts.h"
#include "browser/EntryEdit.h"
#include "browser/MultiEditScan.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorTexts, MpegTextHasFourLinesWithNamesAndRoundedDownLength)
{
    // The arguments are length, version code, layer code, bit rate, sample rate and channel mode
    // code. The length is cut, not rounded to nearest: 245.9 gives 245.
    EXPECT_EQ(EditorTexts::MpegText(245.9, 2, 1, 128000, 44100, 1),
              QStringLiteral("Length: 245 seconds\r\nMPEG-1 Layer 3\r\n128kbit\r\n44100Hz Joint Stereo"));
    // A free-format bit rate shows its decimals; unknown codes give empty names.
    EXPECT_EQ(EditorTexts::MpegText(0.5, 7, -1, 123456, 8000, 4),
              QStringLiteral("Length: 0 seconds\r\n \r\n123.456kbit\r\n8000Hz "));
}

TEST(EditorTexts, CodeNamesCoverTheFourCodesOnly)
{
    const QStringList versions{"MPEG-2.5", "MPEG-Reserved", "MPEG-1", "MPEG-2"};
    // The position in each list is the code. Layers run backwards: code 1 is Layer 3 and code 3 is
    // Layer 1.
    const QStringList layers{"Reserved", "Layer 3", "Layer 2", "Layer 1"};
    const QStringList modes{"Stereo", "Joint Stereo", "Dual Channel", "Single Channel"};
    for (int code = 0; code < 4; ++code) {
        EXPECT_EQ(EditorTexts::VersionName(code), versions.at(code));
        EXPECT_EQ(EditorTexts::LayerName(code), layers.at(code));
        EXPECT_EQ(EditorTexts::ChannelModeName(code), modes.at(code));
    }
    // One past the end and one below zero: codes outside 0 to 3 must give an empty name rather
    // than read outside a table.
    EXPECT_EQ(EditorTexts::VersionName(4), QString());
    EXPECT_EQ(EditorTexts::ChannelModeName(-1), QString());
}

TEST(EditorTexts, PlaceholdersAndShownText)
{
    EXPECT_EQ(EditorTexts::ShownText("(Unknown)"), QString());
    EXPECT_EQ(EditorTexts::ShownText("(Video)"), QString());
    // Only a text that is a placeholder as a whole is blanked; brackets inside a real name stay.
    EXPECT_EQ(EditorTexts::ShownText("Band (Live)"), QStringLiteral("Band (Live)"));
    EXPECT_EQ(EditorTexts::ShownText(""), QString());
    EXPECT_EQ(EditorTexts::Placeholder(MediaType::Video), QStringLiteral("(Video)"));
    EXPECT_EQ(EditorTexts::Placeholder(MediaType::Audio), QStringLiteral("(Unknown)"));
    EXPECT_EQ(EditorTexts::Placeholder(MediaType::Unsupported), QStringLiteral("(Unknown)"));
    // The current file comes first, then the total.
    EXPECT_EQ(EditorTexts::WritingOf(2, 3, "/m/b.mp3"),
              QStringLiteral("Writing ID3... 2 of 3\r\n/m/b.mp3"));
}

TEST(EditorFieldSet, VideoRelabelsAndHidesTheMusicFields)
{
    const EditorFieldSet video = EditorFieldSet::For(MediaType::Video);
    EXPECT_EQ(video.ArtistLabel, QStringLiteral("Vid Type:"));
    EXPECT_EQ(video.AlbumLabel, QStringLiteral("Show:"));
    EXPECT_EQ(video.TrackNoLabel, QStringLiteral("Episode:"));
    EXPECT_EQ(video.TitleLabel, QStringLiteral("Title:"));
    EXPECT_FALSE(video.MusicFieldsVisible);
    // Unsupported files share the music layout; only video differs.
    for (MediaType type : {MediaType::Audio, MediaType::Unsupported}) {
        const EditorFieldSet music = EditorFieldSet::For(type);
        EXPECT_EQ(music.ArtistLabel, QStringLiteral("Artist:"));
        EXPECT_EQ(music.TrackNoLabel, QStringLiteral("Track No:"));
        EXPECT_TRUE(music.MusicFieldsVisible);
    }
}

// --- Saving ---------------------------------------------------------------------------------

class EntryEditTest : public ::testing::Test {
protected:
    TestProfile profile_;
};

TEST_F(EntryEditTest, EmptiedBoxesGetThePlaceholdersOfTheMediaType)
{
    // Not const, unlike the video entry, because ApplyTo writes into it below.
    TrackInfo audio = makeEntry("/m/a.mp3", "(Unknown)", "(Unknown)", "(Unknown)");
    const TrackInfo video = makeEntry("/m/v.avi", "", "(Video)", "(Video)");

    EntryEdit shown = EntryEdit::ShownFor(audio);
    EXPECT_EQ(shown.AlbumArtist, QString());
    EXPECT_EQ(shown.Artist, QString());
    EXPECT_EQ(shown.TrackNo, QStringLiteral("01"));
    // Clearing the two boxes stands in for a user who empties them before saving.
    shown.TrackNo.clear();
    shown.Title.clear();
    // Has to come before ApplyTo: it completes the box values, and ApplyTo then copies them into
    // the entry.
    shown.FillPlaceholders(audio, profile_.active.TypeOf(audio));
    shown.ApplyTo(audio);
    EXPECT_EQ(audio.AlbumArtist, QString());        // album artist gets no placeholder
    EXPECT_EQ(audio.Artist, QStringLiteral("(Unknown)"));
    EXPECT_EQ(audio.Album, QStringLiteral("(Unknown)"));
    // An emptied track number is stored as "00".
    EXPECT_EQ(audio.TrackNo(), QStringLiteral("00"));
    // The title falls back to the full file name with its path, not to the short "a.mp3" that
    // makeEntry had set.
    EXPECT_EQ(audio.Title, QStringLiteral("/m/a.mp3"));

    EntryEdit videoBoxes = EntryEdit::ShownFor(video);
    // The boxes were empty because "(Video)" is hidden on display. The media type passed here
    // decides that the same word comes back, and not "(Unknown)".
    videoBoxes.FillPlaceholders(video, profile_.active.TypeOf(video));
    EXPECT_EQ(videoBoxes.Artist, QStringLiteral("(Video)"));
    EXPECT_EQ(videoBoxes.Album, QStringLiteral("(Video)"));
}

TEST_F(EntryEditTest, GroupSaveWritesGenreAndDiscAlwaysAndOtherFieldsOnlyWhenAllowed)
{
    // Starts as track 3 on disc 1 with the title "1.mp3", so each value that stays can be told
    // from the new one.
    TrackInfo first = makeEntry("/m/1.mp3", "AA", "One", "P", "3");
    first.Year = QStringLiteral("1999");
    EntryEdit values;
    values.AlbumArtist = QStringLiteral("New AA");
    values.Artist = QStringLiteral("New P");
    values.Album = QStringLiteral("New album");
    values.TrackNo = QStringLiteral("9");
    values.Title = QStringLiteral("New title");
    values.Genre = QStringLiteral("Jazz");
    values.DiscNo = QStringLiteral("2");
    values.Year = QStringLiteral("2001");

    // By default a group save may write album artist and artist but not the year, as the checks
    // below show. Only the album is switched off by hand.
    EntryEdit::GroupFields fields;
    fields.Album = false;
    values.ApplyToGroupMember(first, fields);
    EXPECT_EQ(first.AlbumArtist, QStringLiteral("New AA"));
    EXPECT_EQ(first.Artist, QStringLiteral("New P"));
    EXPECT_EQ(first.Album, QStringLiteral("One"));
    // Track number and title belong to a single track. The 9 and "New title" are ignored, and 3
    // reads back as "03".
    EXPECT_EQ(first.TrackNo(), QStringLiteral("03"));
    EXPECT_EQ(first.Title, QStringLiteral("1.mp3"));
    EXPECT_EQ(first.Genre, QStringLiteral("Jazz"));
    EXPECT_EQ(first.DiscNo(), QStringLiteral("02"));
    EXPECT_EQ(first.Year, QStringLiteral("1999"));

    // The year passes only once its flag is set; the same values left 1999 in place a moment ago.
    fields.Year = true;
    values.ApplyToGroupMember(first, fields);
    EXPECT_EQ(first.Year, QStringLiteral("2001"));
}

// --- Group selections -------------------------------------------------------------------------

struct ScanCase {
    // Used as the last part of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char *name;
    QStringList files;
    MultiEditScan::Kind kind;
};

class MultiEditKindTest : public ::testing::TestWithParam<ScanCase> {
protected:
    TestProfile profile_;
};

TEST_P(MultiEditKindTest, OneMediaTypeOrNothing)
{
    // The selection holds pointers into this store, so the store must outlive it and keep entries
    // in place while more are added.
    LibraryStore db;
    QList<const TrackInfo *> selected;
    for (const QString &file : GetParam().files)
        selected.append(&addEntry(db, file, "AA", "B"));
    // The first entry also serves as the reference whose names the others are compared with.
    const MultiEditScan scan = MultiEditScan::Of(*selected.first(), selected, profile_.active);
    EXPECT_EQ(scan.kind, GetParam().kind);
}

// The profile knows mp3 and wma as audio, avi and mp4 as video, and not ogg. An ogg file beside an
// mp3 is passed over, giving Music, but a selection of ogg files alone leaves nothing to edit and
// counts as Mixed.
INSTANTIATE_TEST_SUITE_P(
    Selections, MultiEditKindTest,
    ::testing::Values(ScanCase{"AllAudio", {"/a.mp3", "/b.wma"}, MultiEditScan::Music},
                      ScanCase{"AllVideo", {"/a.avi", "/b.mp4"}, MultiEditScan::Video},
                      ScanCase{"AudioAndVideo", {"/a.mp3", "/b.avi"}, MultiEditScan::Mixed},
                      ScanCase{"OnlyUnsupported", {"/a.ogg", "/b.ogg"}, MultiEditScan::Mixed},
                      ScanCase{"UnsupportedIsIgnored", {"/a.ogg", "/b.mp3"}, MultiEditScan::Music}),
    [](const ::testing::TestParamInfo<ScanCase> &info) { return info.param.name; });

TEST(MultiEditScan, SharedNamesAreComparedAmongAudioEntriesOnly)
{
    TestProfile profile;
    LibraryStore db;
    const TrackInfo &reference = addEntry(db, "/1.mp3", "AA", "One", "P");
    const TrackInfo &otherAlbum = addEntry(db, "/2.mp3", "AA", "Two", "P");
    const TrackInfo &video = addEntry(db, "/3.avi", "Else", "Else", "Else");
    // The video entry differs in every name, yet album artist and artist stay unique because only
    // the two mp3 files are compared. Their albums One and Two clear the album flag.
    MultiEditScan scan = MultiEditScan::Of(reference, {&reference, &otherAlbum, &video}, profile.active);
    EXPECT_TRUE(scan.AlbumArtistUnique);
    EXPECT_TRUE(scan.ArtistUnique);
    EXPECT_FALSE(scan.AlbumUnique);
    EXPECT_EQ(scan.AudioCount, 2);
    EXPECT_EQ(scan.VideoCount, 1);

    const TrackInfo &video2 = addEntry(db, "/4.avi", "Other", "Other", "Other");
    scan = MultiEditScan::Of(video, {&video, &video2}, profile.active);
    EXPECT_EQ(scan.kind, MultiEditScan::Video);
    // With no audio entry there is nothing to compare, so all three flags stay true although the
    // videos are named "Else" and "Other".
    EXPECT_TRUE(scan.AlbumUnique && scan.ArtistUnique && scan.AlbumArtistUnique);
}

} // namespace
