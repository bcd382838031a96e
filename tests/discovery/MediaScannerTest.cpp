/*
 * Drives folder scans from the queue to the library store and checks the entries, the progress
 * calls and the bytes of Db.txt. Most tests share a fixture that joins a real store and scanner to
 * a recording progress bar and a fake tag source; the last builds its own set around the real tag
 * reader. ReadMediaFolders and ProcessFolderQueue leave the scan running, so the test must run
 * events until Scanning() is false, while RunQueueToEnd returns with the queue done. Entries join
 * the store from the test thread's events, so a check made too early sees an incomplete library.
 */
#include "DiscoveryTestSupport.h"
#include "discovery/FileTagSource.h"
#include "discovery/MediaScanner.h"
#include "platform/FileSystemName.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cstdio>
#include <filesystem>

namespace {

// A file that cannot be opened reads as empty, so a Db.txt that does not exist yet counts as 0
// lines.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test gets two fresh trees: media holds the files to scan, data holds MediaFolders.txt and
// Db.txt, which keeps the scanner's own files out of the scanned folders.
class Scanner : public ::testing::Test {
protected:
    Scanner() { jobApplication(); }

    // Writes one folder a line, ended by CRLF; an empty string gives a blank line. A failing
    // ASSERT leaves only this helper, and the calling test goes on.
    void writeFolders(const QStringList &folders)
    {
        QFile file(foldersPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString &f : folders)
            file.write(f.toUtf8() + "\r\n");
    }
    QString foldersPath() const { return data.path(QStringLiteral("MediaFolders.txt")); }
    // File names of the library in order.
    QStringList names() const
    {
        QStringList out;
        for (const TrackInfo &t : db)
            out << QFileInfo(t.FileName()).fileName();
        return out;
    }

    GenericProfile profile;
    TempTree media;
    TempTree data;
    LibraryStore db{data.path(QStringLiteral("Db.txt")), realFileSizes()};
    RecordingLibraryProgress progress;
    FakeTags tags;
    // Stays the last member: it is built from the others, foldersPath() needs data to exist, and
    // destruction in reverse order takes the scanner away before the store, progress and tags it
    // works with.
    MediaScanner scanner{db, progress, tags, profile.active, profile.fixNames, foldersPath()};
};

// The list holds "one" twice, a blank line and a folder that does not exist; only "one" and "two"
// are scanned, once each. The subfolder's b.avi comes before a.mp3 because a tree's root is
// visited last. When "two" begins, Db.txt already has 3 lines: the version line and the two
// entries of "one".
TEST_F(Scanner, StartUpScanAddsTheFilesOfEveryUsableListedFolderAndWritesAfterEach)
{
    media.file(QStringLiteral("one/a.mp3"));
    media.file(QStringLiteral("one/sub/b.avi"));
    media.file(QStringLiteral("one/notes.txt"));
    media.file(QStringLiteral("two/c.wma"));
    writeFolders({media.path(QStringLiteral("one")), QString(), media.path(QStringLiteral("one")),
                  QStringLiteral("/nonexistent-drive/velmora/music"), media.path(QStringLiteral("two"))});
    // Lines in Db.txt as each folder tree's scan begins.
    QList<qsizetype> linesAtTreeStart;
    QObject::connect(&scanner, &MediaScanner::DirCount,
                     [&](qint64) { linesAtTreeStart << readAll(db.DatabasePath()).count("\r\n"); });

    scanner.ReadMediaFolders();
    ASSERT_TRUE(runEventsUntil([&] { return !scanner.Scanning(); }));

    EXPECT_EQ(names(), (QStringList{"b.avi", "a.mp3", "c.wma"}));
    // notes.txt counts as seen but gives no entry, hence 4 files and 3 entries.
    EXPECT_EQ(scanner.filesSeen(), 4);
    EXPECT_EQ(scanner.entriesAdded(), 3);
    EXPECT_FALSE(scanner.Scanning());
    // The database is written after each folder tree.
    EXPECT_EQ(linesAtTreeStart, (QList<qsizetype>{0, 3}));
    const QByteArray written = readAll(db.DatabasePath());
    EXPECT_TRUE(written.startsWith("DBVersion=2\r\n"));
    EXPECT_EQ(written.count("\r\n"), 4);
    // The bar is first set to 0 of 100, then starts again for each tree with that tree's folder
    // count: 2 for "one" with its subfolder, 1 for "two".
    EXPECT_EQ(progress.calls, (QStringList{"SetCount 0 100", "SetCount 0 2", "SetCount 1 2", "SetCount 2 2",
                                           "SetCount 0 1", "SetCount 1 1", "Hide"}));
}

// A tree of many folders moves the bar now and then, not once a folder, and still fills it.
TEST_F(Scanner, ProgressOfManyFoldersComesNowAndThenAndEndsFull)
{
    for (int i = 0; i < 400; ++i)
        media.file(QStringLiteral("many/f%1/t.mp3").arg(i));
    writeFolders({media.path(QStringLiteral("many"))});
    QElapsedTimer clock;
    clock.start();
    scanner.ReadMediaFolders();
    ASSERT_TRUE(runEventsUntil([&] { return !scanner.Scanning(); }));
    // Taken after the scan has ended, so it covers every move of the bar. The limit below grows
    // with it: a scan of 95 ms allows 2 + 3 + 1 = 6 moves.
    const qint64 elapsedMs = clock.elapsed();

    QList<std::pair<qint64, qint64>> moves;
    for (const QString &call : std::as_const(progress.calls)) {
        const QStringList parts = call.split(QLatin1Char(' '));
        // Keeps the real moves only: "Hide" has one part, and the calls that set the bar to 0 are
        // dropped by their count.
        if (parts.size() == 3 && parts[0] == QStringLiteral("SetCount") && parts[1] != QStringLiteral("0"))
            moves.append({parts[1].toLongLong(), parts[2].toLongLong()});
    }
    // Must be an ASSERT, since first() and last() below need a non-empty list.
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.first().first, 1);
    EXPECT_EQ(moves.last().first, moves.last().second);
    EXPECT_GE(moves.last().second, 400);
    // At most one move each 30 ms besides the first and the last, however fast the machine.
    EXPECT_LE(moves.size(), 2 + elapsedMs / 30 + 1);
    // All 400 files are called t.mp3, so entries are told apart by their full path and not by file
    // name.
    EXPECT_EQ(db.Count(), 400);
}

// MediaFolders.txt is not written here. Without it the bar is not even set to its opening 0 of
// 100, and no Db.txt is made.
TEST_F(Scanner, NoFolderListMeansNoScanAndNoProgressChange)
{
    scanner.ReadMediaFolders();
    EXPECT_TRUE(progress.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(db.DatabasePath()));
}

TEST_F(Scanner, ListsOfAnyLengthAreScannedInFull)
{
    QStringList folders;
    for (int i = 0; i < 60; ++i) {
        media.file(QStringLiteral("f%1/t.mp3").arg(i));
        folders << media.path(QStringLiteral("f%1").arg(i));
    }
    writeFolders(folders);
    scanner.ReadMediaFolders();
    ASSERT_TRUE(runEventsUntil([&] { return !scanner.Scanning(); }));
    EXPECT_EQ(db.Count(), 60);
}

TEST_F(Scanner, FolderAddedDuringAScanIsScannedOnceAfterTheQueuedOnes)
{
    media.file(QStringLiteral("first/1.mp3"));
    media.file(QStringLiteral("second/2.mp3"));
    media.file(QStringLiteral("added/3.mp3"));
    scanner.QueueFolder(media.path(QStringLiteral("first")));
    scanner.QueueFolder(media.path(QStringLiteral("second")));
    QStringList scanned;
    bool added = false;
    // The Media Folders window adds a folder while the scan runs.
    QObject::connect(&scanner, &MediaScanner::DirectoryStart, [&](const QString &d) {
        scanned << QFileInfo(d).fileName();
        // DirectoryStart comes again for each later folder, so the flag keeps "added" from being
        // queued more than once. The nested ProcessFolderQueue call must leave "second" its place
        // ahead of the new folder.
        if (!added) {
            added = true;
            scanner.QueueFolder(media.path(QStringLiteral("added")));
            scanner.ProcessFolderQueue();
        }
    });
    scanner.RunQueueToEnd();
    EXPECT_EQ(scanned, (QStringList{"first", "second", "added"}));
    EXPECT_EQ(names(), (QStringList{"1.mp3", "2.mp3", "3.mp3"}));
}

// A rebuild during a running scan queues its folders behind the running one: no folder is
// scanned twice and none is skipped.
TEST_F(Scanner, SecondQueueRunDuringAScanSharesTheQueue)
{
    // arg() replaces both %1 marks, so "a" makes a/a.mp3.
    for (const char *f : {"a", "b", "c"})
        media.file(QStringLiteral("%1/%1.mp3").arg(QLatin1String(f)));
    // Only c is in the list file; a and b are queued by hand, so c can be scanned only through the
    // nested ReadMediaFolders call.
    writeFolders({media.path(QStringLiteral("c"))});
    scanner.QueueFolder(media.path(QStringLiteral("a")));
    scanner.QueueFolder(media.path(QStringLiteral("b")));
    QStringList scanned;
    QStringList currentDuring;
    bool rebuilt = false;
    QObject::connect(&scanner, &MediaScanner::DirectoryStart, [&](const QString &d) {
        scanned << QFileInfo(d).fileName();
        currentDuring << QFileInfo(scanner.CurrentWorkingFolder()).fileName();
        if (!rebuilt && scanner.CurrentWorkingFolder().endsWith(QStringLiteral("/a"))) {
            rebuilt = true;
            scanner.ReadMediaFolders();  // queues c; the running queue reaches it
            // The nested call returns while a is still being scanned, and must not have moved the
            // current folder on to another one.
            EXPECT_EQ(scanner.CurrentWorkingFolder(), media.path(QStringLiteral("a")));
        }
    });
    scanner.RunQueueToEnd();
    // Sorted because this test is about which folders are scanned and how often, not their order;
    // a folder scanned twice would still show up as a second equal name.
    scanned.sort();
    EXPECT_EQ(scanned, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(db.Count(), 3);
    EXPECT_FALSE(scanner.Scanning());
    // The progress bar is hidden once, when the outer run ends.
    EXPECT_EQ(progress.calls.count(QStringLiteral("Hide")), 1);
    EXPECT_EQ(progress.calls.last(), QStringLiteral("Hide"));
}

// A cancel while the read of a file is held: what earlier folders brought stays, nothing from
// the held folder on joins, and the queue is forgotten.
TEST_F(Scanner, CancelledWalkerAddsNothingMore)
{
    media.file(QStringLiteral("x/a/1.mp3"));
    const QString held = media.file(QStringLiteral("x/b/2.mp3"));
    media.file(QStringLiteral("x/b/3.mp3"));
    media.file(QStringLiteral("y/4.mp3"));
    tags.held = held;
    scanner.QueueFolder(media.path(QStringLiteral("x")));
    scanner.QueueFolder(media.path(QStringLiteral("y")));
    scanner.ProcessFolderQueue();
    // The wait has a limit, so a scan that does not get to the held file fails the test instead of
    // hanging it.
    ASSERT_EQ(tags.reached.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Entries join on this thread only, from its events: none has joined yet.
    EXPECT_EQ(db.Count(), 0);
    ASSERT_TRUE(runEventsUntil([&] { return db.Count() == 1; }));
    // The cancel has to come before the release. The other way round, the read of 2.mp3 could
    // finish in a scan still running and its entry could join.
    scanner.CancelWalker();
    tags.release.set_value();
    ASSERT_TRUE(runEventsUntil([&] { return !scanner.Scanning(); }));
    // 2.mp3 was being read, 3.mp3 was next in the same folder and y was still queued; none of them
    // may appear.
    EXPECT_EQ(names(), QStringList{QStringLiteral("1.mp3")});
}

// Entries join the store on its owner thread, never on the scan's.
TEST_F(Scanner, EntriesJoinOnTheOwnerThread)
{
    media.file(QStringLiteral("o/1.mp3"));
    media.file(QStringLiteral("o/2.avi"));
    QList<QThread *> threads;
    // Connected without a context object, the lambda runs directly on whichever thread emits the
    // signal, which is what makes currentThread() a valid test here.
    QObject::connect(&db, &LibraryStore::entryAdded, [&](TrackKey) { threads << QThread::currentThread(); });
    scanner.QueueFolder(media.path(QStringLiteral("o")));
    scanner.RunQueueToEnd();
    EXPECT_EQ(threads, (QList<QThread *>{QThread::currentThread(), QThread::currentThread()}));
}

// The third call names the file the first one imported, since media.path only gives the path. A
// file already in the library is refused, so the library still holds one entry.
TEST_F(Scanner, ImportAddsASupportedFileAndIgnoresOthers)
{
    EXPECT_TRUE(scanner.ImportFile(media.file(QStringLiteral("far/away.wma"))));
    EXPECT_FALSE(scanner.ImportFile(media.file(QStringLiteral("far/away.doc"))));
    EXPECT_FALSE(scanner.ImportFile(media.path(QStringLiteral("far/away.wma"))));
    EXPECT_EQ(names(), QStringList{QStringLiteral("away.wma")});
}

TEST_F(Scanner, RebuildScansTheListUnderItsCaptionThenRefreshesViewsAndMobileLibrary)
{
    media.file(QStringLiteral("m/new.mp3"));
    writeFolders({media.path(QStringLiteral("m"))});
    RecordingScan scan;
    // The callback sees 1 entry, so it runs after the scan has filled the library and before
    // ScanStop. It uses scan and db by reference, so both must live until Scanning() turns false.
    scanner.RebuildLibrary(scan, [&] {
        scan.calls << QStringLiteral("refresh views and mobile with %1 entries").arg(db.Count());
    });
    ASSERT_TRUE(runEventsUntil([&] { return !scanner.Scanning(); }));
    EXPECT_EQ(scan.calls, (QStringList{"ScanStart 0", "SetCaption Rebuilding Library DB.\r\nPlease Wait...",
                                       "refresh views and mobile with 1 entries", "ScanStop"}));
}

// Names are bytes: files whose names are not UTF-8 enter the library through the real tag
// reader and stay in Db.txt under the same bytes.
TEST(ScannerOnByteNames, FilesWhoseNamesAreNotUtf8EnterTheLibraryAndDbTxtKeepsThem)
{
    jobApplication();
    GenericProfile profile;
    TempTree media;
    TempTree data;
    const QByteArray folder = QFile::encodeName(media.path());
    // QTemporaryDir cannot remove what it cannot name.
    struct RemoveByBytes {
        QByteArray path;
        // Locals go in reverse order, so this runs before media's destructor and leaves it nothing
        // with an unnameable file in it.
        ~RemoveByBytes() { std::filesystem::remove_all(path.toStdString()); }
    } cleanup{folder};
    // Neither name is valid UTF-8: the byte FF does not occur in it at all, and E9 would have to
    // be followed by continuation bytes, not by a dot.
    for (const QByteArray &name : {QByteArray("bad\xffname.mp3"), QByteArray("caf\xe9.avi")}) {
        // The file is made under a plain name and then renamed through the C library, which takes
        // the name as bytes. Each rename frees "x" for the next round.
        QFile file(media.file(QStringLiteral("x")));
        ASSERT_EQ(std::rename(QFile::encodeName(file.fileName()).constData(), (folder + '/' + name).constData()), 0);
    }
    LibraryStore db(data.path(QStringLiteral("Db.txt")), realFileSizes());
    RecordingLibraryProgress progress;
    FileTagSource tags;
    MediaScanner scanner(db, progress, tags, profile.active, profile.fixNames,
                         data.path(QStringLiteral("MediaFolders.txt")), {});
    scanner.QueueFolder(media.path());
    scanner.RunQueueToEnd();

    ASSERT_EQ(db.Count(), 2);
    // ItemAt counts from 1. The stored name must encode back to the exact bytes on disk, or the
    // file could not be opened again.
    EXPECT_EQ(FileSystemName::Encode(db.ItemAt(1)->FileName()), folder + "/bad\xffname.mp3");
    // The title is text for display, so here the bad byte may become U+FFFD, which cannot be
    // turned back.
    EXPECT_EQ(db.ItemAt(1)->Title, QString::fromUtf8("bad\uFFFDname.mp3"));
    EXPECT_EQ(db.ItemAt(1)->FileSize, 10);
    EXPECT_EQ(FileSystemName::Encode(db.ItemAt(2)->FileName()), folder + "/caf\xe9.avi");
    const QByteArray written = readAll(data.path(QStringLiteral("Db.txt")));
    // In Db.txt the stray byte is written as a percent sign and its hex value, FF as %FF, which
    // leaves the line readable as text.
    EXPECT_TRUE(written.contains(folder + "/bad%FFname.mp3|"));
    EXPECT_TRUE(written.contains(folder + "/caf%E9.avi|"));

    // The next start-up reads them back, finds them present, and the scan adds nothing.
    LibraryStore back(data.path(QStringLiteral("Db.txt")), realFileSizes());
    back.ReadDatabase(profile.fixNames);
    back.PruneLibrary(progress);
    MediaScanner again(back, progress, tags, profile.active, profile.fixNames,
                       data.path(QStringLiteral("MediaFolders.txt")), {});
    again.QueueFolder(media.path());
    again.RunQueueToEnd();
    EXPECT_EQ(back.Count(), 2);
    // The count alone would not prove much: an entry that was pruned or not recognised could be
    // added again and still make 2. Zero added entries shows that the names read back match those
    // on disk.
    EXPECT_EQ(again.entriesAdded(), 0);
    const QByteArray rewritten = readAll(data.path(QStringLiteral("Db.txt")));
    // The version line and two entries; a duplicate would add a line.
    EXPECT_EQ(rewritten.count("\r\n"), 3);
    EXPECT_TRUE(rewritten.contains(folder + "/bad%FFname.mp3|"));
    EXPECT_TRUE(rewritten.contains(folder + "/caf%E9.avi|"));
}

} // namespace
