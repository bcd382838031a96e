/*
 * Runs FileCopier on real files in a temporary folder and checks the result code, the bytes at the
 * destination and what else is left in its folder. Each test gets fresh src and dst folders and
 * its own copier from the fixture. Data goes first to a temporary file beside the destination, so
 * a canceled or failed copy must leave an old destination as it was and no partial file. The
 * progress callback doubles as the way to cancel, and tests use it to look at the folder in
 * mid-copy.
 */
#include "support/ScopedMount.h"
#include "platform/FileCopier.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include <unistd.h>

namespace {

// The i / 977 term keeps the data from simply repeating every 256 bytes, so misplaced blocks are
// more likely to show. Byte 256 is 0 like byte 0, but byte 1024 is 1.
QByteArray sample(qint64 size)
{
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
    return bytes;
}

// WriteOnly empties an existing file first. An empty array writes 0 bytes, which equals its size,
// so creating an empty file counts as success.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that expects
// no content must check separately that the file exists.
QByteArray get(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden lists names that start with a dot, as the temporary copies do, and System lists broken
// links. Without them a leftover could go unnoticed.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

class FileCopierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("src")));
        ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("dst")));
    }
    QString src(const QString &name) const { return base.filePath(QStringLiteral("src/") + name); }
    QString dst(const QString &name) const { return base.filePath(QStringLiteral("dst/") + name); }

    QTemporaryDir base;
    FileCopier copier;
};

TEST_F(FileCopierTest, CopiesInChunksReportingEachOne)
{
    // Two full chunks and a shorter rest give three reports. The done figure is a running total,
    // so the last one equals the file size.
    const QByteArray bytes = sample(FileCopier::kChunkSize * 2 + 12345);
    ASSERT_TRUE(put(src(QStringLiteral("a.mp3")), bytes));
    std::vector<std::pair<qint64, qint64>> reports;
    const auto result = copier.Copy(src(QStringLiteral("a.mp3")), dst(QStringLiteral("a.mp3")),
                                    [&](qint64 done, qint64 total) {
                                        reports.emplace_back(done, total);
                                        return true;
                                    });
    ASSERT_EQ(result, FileCopier::Result::Copied);
    EXPECT_EQ(get(dst(QStringLiteral("a.mp3"))), bytes);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].first, FileCopier::kChunkSize);
    EXPECT_EQ(reports[2].first, bytes.size());
    for (const auto &report : reports)
        EXPECT_EQ(report.second, bytes.size());
    // Nothing but the destination is left in its folder.
    EXPECT_EQ(entries(base.filePath(QStringLiteral("dst"))), QStringList{QStringLiteral("a.mp3")});
}

TEST_F(FileCopierTest, TheCopyKeepsTheSourcesModificationTime)
{
    ASSERT_TRUE(put(src(QStringLiteral("a.mp3")), sample(3000)));
    // The time has a part below one second, 987654321 ns, so a copy that kept whole seconds only
    // would fail the check.
    ASSERT_TRUE(FileSystem::SetModificationTime(src(QStringLiteral("a.mp3")), 1'234'567'890'987'654'321));
    ASSERT_EQ(copier.Copy(src(QStringLiteral("a.mp3")), dst(QStringLiteral("a.mp3")), {}),
              FileCopier::Result::Copied);
    EXPECT_EQ(FileSystem::StatusOf(dst(QStringLiteral("a.mp3")))->mtimeNs, 1'234'567'890'987'654'321);
}

// A process killed mid-copy leaves only a hidden temporary file that names its process.
TEST_F(FileCopierTest, TheTemporaryCopyIsHiddenAndKnownForALeftover)
{
    // The folder is listed from inside the callback, while the temporary file still exists.
    // Returning false then cancels the copy.
    ASSERT_TRUE(put(src(QStringLiteral("a.mp3")), sample(FileCopier::kChunkSize * 2)));
    QStringList seen;
    copier.Copy(src(QStringLiteral("a.mp3")), dst(QStringLiteral("a.mp3")), [&](qint64, qint64) {
        seen = entries(base.filePath(QStringLiteral("dst")));
        return false;
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral(".velmora-partial-%1-").arg(::getpid())));
    EXPECT_TRUE(FileCopier::IsTemporaryName(seen[0]));
    EXPECT_TRUE(FileCopier::IsLeftover(seen[0]));  // this process keeps none past a copy

    // A leftover needs the leading dot, the prefix, a process number above 0 that is not running,
    // a dash and a final number. 2147483646 lies beyond the highest process number Linux hands
    // out, while process 1 runs as long as the system does.
    const std::pair<const char *, bool> leftovers[] = {
        {".velmora-partial-2147483646-1", true},  // no such process
        {".velmora-partial-1-1", false},          // its process still runs
        {".velmora-partial-0-1", false},
        {".velmora-partial-12", false},
        {".velmora-partial-12-x", false},
        {"velmora-partial-2147483646-1", false},
        {"song.mp3", false},
    };
    for (const auto &[name, leftover] : leftovers)
        EXPECT_EQ(FileCopier::IsLeftover(QString::fromLatin1(name)), leftover) << name;
}

TEST_F(FileCopierTest, RemoveTellsWhyItFailed)
{
    EXPECT_FALSE(copier.Remove(dst(QStringLiteral("none.mp3"))));
    EXPECT_FALSE(copier.LastError().isEmpty());
    ASSERT_TRUE(put(dst(QStringLiteral("a.mp3")), "x"));
    EXPECT_TRUE(copier.Remove(dst(QStringLiteral("a.mp3"))));
    // A successful call clears the message that the failed one above left.
    EXPECT_TRUE(copier.LastError().isEmpty());
}

// The callback counts its calls and returns true, so the copy goes on. The isFile check is needed
// because get cannot tell an empty file from a missing one.
TEST_F(FileCopierTest, EmptyFileIsCopiedAndReportedOnce)
{
    ASSERT_TRUE(put(src(QStringLiteral("e.mp3")), QByteArray()));
    int reports = 0;
    EXPECT_EQ(copier.Copy(src(QStringLiteral("e.mp3")), dst(QStringLiteral("e.mp3")),
                          [&](qint64, qint64) { return ++reports > 0; }),
              FileCopier::Result::Copied);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(QFileInfo(dst(QStringLiteral("e.mp3"))).isFile());
}

TEST_F(FileCopierTest, OverwritesAnExistingDestination)
{
    ASSERT_TRUE(put(src(QStringLiteral("a.mp3")), sample(5000)));
    // The old file is longer than the new one, so writing over it without cutting it would leave a
    // tail of x bytes.
    ASSERT_TRUE(put(dst(QStringLiteral("a.mp3")), QByteArray(90000, 'x')));
    EXPECT_EQ(copier.Copy(src(QStringLiteral("a.mp3")), dst(QStringLiteral("a.mp3")), {}),
              FileCopier::Result::Copied);
    EXPECT_EQ(get(dst(QStringLiteral("a.mp3"))), sample(5000));
}

TEST_F(FileCopierTest, CancelLeavesNoFileAndKeepsAnOldDestination)
{
    ASSERT_TRUE(put(src(QStringLiteral("big.mp3")), sample(FileCopier::kChunkSize * 3)));
    EXPECT_EQ(copier.Copy(src(QStringLiteral("big.mp3")), dst(QStringLiteral("new.mp3")),
                          [](qint64, qint64) { return false; }),
              FileCopier::Result::Canceled);
    EXPECT_TRUE(entries(base.filePath(QStringLiteral("dst"))).isEmpty());

    ASSERT_TRUE(put(dst(QStringLiteral("old.mp3")), QByteArray("old")));
    // The first report returns true and the second false, so the copy stops after two of three
    // chunks, with data already written but the old file still in place.
    int chunks = 0;
    EXPECT_EQ(copier.Copy(src(QStringLiteral("big.mp3")), dst(QStringLiteral("old.mp3")),
                          [&](qint64, qint64) { return ++chunks < 2; }),
              FileCopier::Result::Canceled);
    EXPECT_EQ(get(dst(QStringLiteral("old.mp3"))), QByteArray("old"));
    EXPECT_EQ(entries(base.filePath(QStringLiteral("dst"))), QStringList{QStringLiteral("old.mp3")});
}

TEST_F(FileCopierTest, FailuresLeaveNothingBehind)
{
    ASSERT_TRUE(put(src(QStringLiteral("a.mp3")), sample(100)));
    // Source gone, destination folder gone, destination is a folder.
    EXPECT_EQ(copier.Copy(src(QStringLiteral("gone.mp3")), dst(QStringLiteral("x.mp3")), {}),
              FileCopier::Result::Failed);
    EXPECT_FALSE(copier.LastError().isEmpty());
    EXPECT_EQ(copier.Copy(src(QStringLiteral("a.mp3")), dst(QStringLiteral("no/x.mp3")), {}),
              FileCopier::Result::Failed);
    ASSERT_TRUE(QDir(base.filePath(QStringLiteral("dst"))).mkdir(QStringLiteral("d.mp3")));
    EXPECT_EQ(copier.Copy(src(QStringLiteral("a.mp3")), dst(QStringLiteral("d.mp3")), {}),
              FileCopier::Result::Failed);
    // The folder made above is the sole entry, so none of the failed copies left a partial file
    // beside it.
    EXPECT_EQ(entries(base.filePath(QStringLiteral("dst"))), QStringList{QStringLiteral("d.mp3")});
    // A folder is not a file to copy.
    EXPECT_EQ(copier.Copy(base.filePath(QStringLiteral("src")), dst(QStringLiteral("y.mp3")), {}),
              FileCopier::Result::Failed);
}

// Opening the destination for writing would follow the link and overwrite outside.mp3. The copy
// has to replace the link itself.
TEST_F(FileCopierTest, ReplacingASymlinkNeverWritesThroughIt)
{
    ASSERT_TRUE(put(src(QStringLiteral("a.mp3")), sample(100)));
    const QString outside = base.filePath(QStringLiteral("outside.mp3"));
    ASSERT_TRUE(put(outside, QByteArray("keep")));
    ASSERT_TRUE(QFile::link(outside, dst(QStringLiteral("a.mp3"))));
    EXPECT_EQ(copier.Copy(src(QStringLiteral("a.mp3")), dst(QStringLiteral("a.mp3")), {}),
              FileCopier::Result::Copied);
    EXPECT_EQ(get(outside), QByteArray("keep"));
}

TEST_F(FileCopierTest, FullDeviceFailsAndRemovesThePartialCopy)
{
    QString whyNot;
    const QString point = base.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(point));
    // The volume holds 256 KiB, less than the one chunk to be copied, so space runs out during the
    // write. Where mounting is not possible the test is skipped with the reason. The mount is a
    // local variable and so is gone before the fixture deletes the folder it sits on.
    const auto mount = ScopedMount::Tmpfs(point, 256 * 1024, whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot.toStdString();
    ASSERT_TRUE(put(src(QStringLiteral("big.mp3")), sample(FileCopier::kChunkSize)));
    EXPECT_EQ(copier.Copy(src(QStringLiteral("big.mp3")), point + QStringLiteral("/big.mp3"), {}),
              FileCopier::Result::Failed);
    EXPECT_TRUE(entries(point).isEmpty());
    EXPECT_TRUE(copier.FlushVolume(point));
}

} // namespace
