#include "library/DatabaseWriter.h"
#include "library/LibraryCheckJob.h"
#include "library/LibraryLoadJob.h"
#include "library/LibraryStore.h"
#include "platform/FileSystem.h"

#include "support/FileBytes.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

namespace {

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "library_jobs_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

std::optional<qint64> realSize(const QString &path)
{
    return FileSystem::RegularFileSize(path);
}

// A data folder with Db.txt and media files, and the store over it.
class LibraryJobs : public ::testing::Test {
protected:
    LibraryJobs() { application(); }

    QString dbPath() const { return dir.filePath(QStringLiteral("Db.txt")); }
    QString media(const QString &name, int bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeBytes(path, QByteArray(bytes, 'm')));
        return path;
    }
    // Every thread a change of the store was told on.
    void followThreads()
    {
        const auto note = [this] { threads << QThread::currentThread(); };
        QObject::connect(&db, &LibraryStore::libraryReplaced, note);
        QObject::connect(&db, &LibraryStore::sizesKnown, note);
        QObject::connect(&db, &LibraryStore::entryAboutToBeRemoved, note);
        QObject::connect(&db, &LibraryStore::entryAdded, note);
    }
    QStringList titles() const
    {
        QStringList out;
        for (const TrackInfo &track : db)
            out << track.Title;
        return out;
    }

    QTemporaryDir dir;
    LibraryStore db{dbPath(), LibraryStore::FileSizeQuery(&realSize)};
    QList<QThread *> threads;
};

// The load and the check read apart but change the store on its owner thread only: the
// library arrives whole, sizes are set, the gone and the repeated entries are dropped.
TEST_F(LibraryJobs, LoadAndCheckChangeTheStoreOnItsOwnerThreadOnly)
{
    const QString a = media(QStringLiteral("a.mp3"), 300);
    const QString b = media(QStringLiteral("b.mp3"), 700);
    ASSERT_TRUE(writeBytes(dbPath(), ("DBVersion=2\r\n" + a + "|g|x|x|al|y|1|a|1|1\r\n" + dir.filePath("gone.mp3")
                        + "|g|x|x|al|y|1|gone|1|2\r\n" + b + "|g|x|x|al|y|1|b|1|3\r\n" + a
                        + "|g|x|x|al|y|1|repeat|1|4\r\n")
                           .toUtf8()));
    followThreads();

    LibraryLoadJob load(db, QStringLiteral("0"));
    ASSERT_TRUE(load.RunToEnd());
    EXPECT_EQ(load.Result(), LibraryStore::ReadResult::Loaded);
    EXPECT_EQ(db.Count(), 4);
    EXPECT_EQ(db.ItemAt(1)->FileSize, TrackInfo::kSizeNotAsked);

    LibraryCheckJob check(db);
    ASSERT_TRUE(check.RunToEnd());
    EXPECT_EQ(titles(), (QStringList{"a", "b"}));
    EXPECT_EQ(db.ItemAt(1)->FileSize, 300);
    EXPECT_EQ(db.ItemAt(2)->FileSize, 700);
    EXPECT_EQ(check.Dropped(), 2);
    EXPECT_TRUE(check.WriteNeeded());
    // Replaced, sizes known, two removals.
    ASSERT_EQ(threads.size(), 4);
    for (QThread *thread : std::as_const(threads))
        EXPECT_EQ(thread, QThread::currentThread());
}

// A load cancelled before it ends hands nothing over, and the file it was reading is never
// replaced by the part read.
TEST_F(LibraryJobs, CancelledLoadHandsNothingOverAndTheFileStays)
{
    QByteArray content = "DBVersion=2\r\n";
    for (int i = 1; i <= 10000; ++i)
        content += QStringLiteral("/m/%1.mp3|g|x|x|al|y|1|t|1|%1\r\n").arg(i).toUtf8();
    ASSERT_TRUE(writeBytes(dbPath(), content));
    LibraryLoadJob load(db, QStringLiteral("0"));
    load.Cancel();
    EXPECT_FALSE(load.RunToEnd());
    EXPECT_EQ(db.Count(), 0);
    EXPECT_FALSE(db.WriteDatabase());
    EXPECT_EQ(readBytes(dbPath()), content);
}

// Writes asked for while one runs make one more write, of the library as it then stands.
TEST_F(LibraryJobs, WritesAskedForMeanwhileMakeOneMoreWrite)
{
    db.ReadDatabase(QStringLiteral("0"));
    TrackInfo first;
    first.SetFileName(QStringLiteral("/m/first.mp3"));
    first.Title = QStringLiteral("first");
    db.Add(first);
    DatabaseWriter writer(db);
    int writes = 0;
    QObject::connect(&writer, &DatabaseWriter::Written, [&writes](bool ok) { writes += ok ? 1 : 100; });
    writer.Request();
    TrackInfo second = first;
    second.SetFileName(QStringLiteral("/m/second.mp3"));
    second.Title = QStringLiteral("second");
    db.Add(second);
    writer.Request();
    writer.Request();
    EXPECT_TRUE(writer.Busy());
    for (int i = 0; i < 10000 && writer.Busy(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::msleep(1);
    }
    ASSERT_FALSE(writer.Busy());
    EXPECT_EQ(writes, 2);
    const QByteArray written = readBytes(dbPath());
    EXPECT_TRUE(written.startsWith("DBVersion=2\r\n"));
    EXPECT_TRUE(written.contains("|first|"));
    EXPECT_TRUE(written.contains("|second|"));
    EXPECT_FALSE(db.NeedsWrite());
}

// At shutdown the write in progress completes and the last change is written after it.
TEST_F(LibraryJobs, FinishCompletesTheRunningWriteAndWritesTheLastChange)
{
    db.ReadDatabase(QStringLiteral("0"));
    DatabaseWriter writer(db);
    writer.Request();
    TrackInfo late;
    late.SetFileName(QStringLiteral("/m/late.mp3"));
    late.Title = QStringLiteral("late");
    db.Add(late);
    EXPECT_TRUE(writer.Finish());
    EXPECT_FALSE(writer.Busy());
    EXPECT_TRUE(readBytes(dbPath()).contains("|late|"));
}

} // namespace
