/*
 * Checks how library entries are refreshed from the tags of their files, through a whole-library
 * run, a cancellable job and the re-read of one entry. A test first fills the store with entries
 * holding stale values, then tells the fake tag reader what to return, to refuse or to hold back,
 * and only then starts the re-read. The results are checked on two sides: the values now in the
 * store, and the calls recorded by the scan window or the library listener.
 */
#include "DiscoveryTestSupport.h"
#include "discovery/TagReread.h"
#include "discovery/TagRereadJob.h"
#include "library/LibraryStore.h"

#include <gtest/gtest.h>

namespace {

class Reread : public ::testing::Test {
protected:
    Reread() { jobApplication(); }

    // Adds an entry with stale values and returns the store's own object, not a copy. Tests keep
    // that reference while adding more entries and read the refreshed values through it, so it has
    // to stay valid across later adds.
    const TrackInfo &entry(const QString &name, const QString &year = QString(),
                           const QString &discNo = QString())
    {
        TrackInfo t;
        t.SetFileName(tree.file(name));
        // The count is taken before the add, so the first entry gets 0 + 101 = 101 and the second
        // 102.
        t.SetFilenum(db.Count() + 101);
        t.Title = QStringLiteral("old title");
        t.Artist = QStringLiteral("old artist");
        t.Year = year;
        if (!discNo.isEmpty())
            t.SetDiscNo(discNo);
        // Has no counterpart in the tags, so the value must still be 5 after a refresh.
        t.FileSize = 5;
        return *db.Item(db.Add(std::move(t)));
    }
    // Leaves year, genre and disc number unset, and gives the track as a bare "4" so that the
    // padding to two digits shows in the entry.
    static TagFields tagged(const QString &title)
    {
        TagFields f;
        f.tagged = true;
        f.Title = title;
        f.Artist = QStringLiteral("artist");
        f.Band = QStringLiteral("band");
        f.Album = QStringLiteral("album");
        f.TrackNumber = QStringLiteral("4");
        return f;
    }

    GenericProfile profile;
    TempTree tree;
    LibraryStore db;
    FakeTags tags;
    RecordingScan scan;
};

TEST_F(Reread, RefreshesEveryAudioEntryAndCountsOnlyAudio)
{
    for (int i = 1; i <= 10; ++i) {
        const TrackInfo &t = entry(QStringLiteral("%1.mp3").arg(i));
        tags.tags.insert(t.FileName(), tagged(QStringLiteral("title %1").arg(i)));
        // The video goes in after the second song, which makes it item 3 of 11, while the progress
        // still has to run to 10. The third song is item 4 but is reported as file 3.
        if (i == 2)
            entry(QStringLiteral("clip.avi"));
    }
    QStringList counts;
    scan.onCount = [&](qint64 cur, qint64 max, bool &) { counts << QStringLiteral("%1/%2").arg(cur).arg(max); };

    EXPECT_EQ(TagReread::Run(db, profile.active, profile.fixNames, tags, scan), TagReread::Outcome::Completed);
    EXPECT_EQ(scan.calls.mid(0, 2), (QStringList{"ScanStart 1", "SetCaption ReScanning ID3..."}));
    // The two opening calls take indexes 0 and 1 and the file captions follow, so index 4 belongs
    // to the third file.
    EXPECT_EQ(scan.calls.at(4), QStringLiteral("SetCaption2 File: 3 / 10"));
    EXPECT_EQ(scan.calls.last(), QStringLiteral("SetCaption2 File: 10 / 10"));
    EXPECT_FALSE(scan.calls.contains(QStringLiteral("ScanStop")));  // the rebuild takes the window over
    EXPECT_EQ(counts.size(), 10);
    const TrackInfo &first = *db.ItemAt(1);
    EXPECT_EQ(first.Title, QStringLiteral("title 1"));
    EXPECT_EQ(first.AlbumArtist, QStringLiteral("band"));
    EXPECT_EQ(first.TrackNo(), QStringLiteral("04"));
    // A tagged file without a disc number gives "00", whereas an untagged file gives "01".
    EXPECT_EQ(first.DiscNo(), QStringLiteral("00"));
    // The number, the size and the key identify the entry and do not come from the tags, so the
    // refresh must leave them alone.
    EXPECT_EQ(first.Filenum(), 101);
    EXPECT_EQ(first.FileSize, 5);
    EXPECT_EQ(first.Key, QStringLiteral("t1"));
    const TrackInfo &video = *db.ItemAt(3);
    EXPECT_EQ(video.Title, QStringLiteral("old title"));
}

TEST_F(Reread, CancelAfterTheFirstFileStopsAndClosesTheWindow)
{
    entry(QStringLiteral("a.mp3"));
    entry(QStringLiteral("b.mp3"));
    // The flag is raised during the first report, yet the first file is still refreshed: the
    // cancel takes effect before the next file, not in the middle of one.
    scan.onCount = [](qint64, qint64, bool &cancel) { cancel = true; };
    EXPECT_EQ(TagReread::Run(db, profile.active, profile.fixNames, tags, scan), TagReread::Outcome::Cancelled);
    EXPECT_EQ(scan.calls.last(), QStringLiteral("ScanStop"));
    EXPECT_EQ(db.ItemAt(1)->Title, QStringLiteral("a.mp3"));       // refreshed (no tag)
    EXPECT_EQ(db.ItemAt(2)->Title, QStringLiteral("old title"));   // not reached
}

// A cancel while a file's read is held: nothing read is applied, not even what was read
// before the held file, and the job ends once the read returns.
TEST_F(Reread, CancelWhileAReadIsHeldChangesNothing)
{
    entry(QStringLiteral("a.mp3"));
    // The held file sits between two others, so one read has finished before the cancel and one
    // has not begun.
    const TrackInfo &held = entry(QStringLiteral("b.mp3"));
    entry(QStringLiteral("c.mp3"));
    tags.held = held.FileName();
    TagRereadJob job(db, profile.active, profile.fixNames, tags, scan);
    // Attached after the entries are added, so a recorded call could only come from the job.
    LibraryNotes notes(db);
    job.Start();
    // Waits until the reader is inside the held file, otherwise the cancel could arrive too early
    // and test nothing. A promise hands out its future only once, so this wait cannot be repeated.
    ASSERT_EQ(tags.reached.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    job.Cancel();
    tags.release.set_value();
    ASSERT_TRUE(runEventsUntil([&job] { return !job.Running(); }));
    EXPECT_TRUE(notes.calls.isEmpty());
    EXPECT_EQ(job.Count(), 0);
    for (const TrackInfo &track : db)
        EXPECT_EQ(track.Title, QStringLiteral("old title"));
}

TEST_F(Reread, LibraryWithoutAudioGoesStraightToTheEnd)
{
    entry(QStringLiteral("v.avi"));
    EXPECT_EQ(TagReread::Run(db, profile.active, profile.fixNames, tags, scan), TagReread::Outcome::Completed);
    // With no audio there is no caption for a file, and a completed run does not record a stop.
    EXPECT_EQ(scan.calls, (QStringList{"ScanStart 1", "SetCaption ReScanning ID3..."}));
}

TEST_F(Reread, EntryWhoseFileLostItsTagsGetsTheUntaggedValues)
{
    // The year and disc number are set here to prove that they are replaced: "1999" becomes empty
    // and "3" becomes "01".
    const TrackInfo &t = entry(QStringLiteral("bare.mp3"), QStringLiteral("1999"), QStringLiteral("3"));
    LibraryNotes notes(db);
    EXPECT_TRUE(TagReread::ReScanID3(db, t.Key, profile.active, profile.fixNames, tags));
    EXPECT_EQ(notes.calls, QStringList{QStringLiteral("changed t1")});
    EXPECT_EQ((QStringList{t.Title, t.TrackNo(), t.Artist, t.AlbumArtist, t.Album, t.Genre, t.DiscNo(), t.Year}),
              (QStringList{"bare.mp3", "01", "(Unknown)", "(Unknown)", "(Unknown)", "(Unknown)", "01", ""}));
}

TEST_F(Reread, VideoAndUnreadableEntriesAreLeftAsTheyAre)
{
    const TrackInfo &video = entry(QStringLiteral("v.avi"));
    const TrackInfo &gone = entry(QStringLiteral("gone.mp3"));
    LibraryNotes notes(db);
    EXPECT_FALSE(TagReread::ReScanID3(db, video.Key, profile.active, profile.fixNames, tags));
    tags.unreadable << gone.FileName();
    EXPECT_FALSE(TagReread::ReScanID3(db, gone.Key, profile.active, profile.fixNames, tags));
    EXPECT_EQ(gone.Title, QStringLiteral("old title"));
    EXPECT_EQ(video.Title, QStringLiteral("old title"));
    // Only the missing song reached the reader; the video was turned down before any read.
    EXPECT_EQ(tags.reads, 1);
    EXPECT_TRUE(notes.calls.isEmpty());
}

} // namespace
