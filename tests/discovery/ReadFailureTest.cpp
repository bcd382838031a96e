// velmora-cli with a folder whose listing fails (EIO from a preloaded readdir), as on a failing
// disk or a card pulled out: the folder counts as empty, the scan goes on and the library is
// written; a sync whose player folder cannot be listed ends normally.
#include "support/CliRunner.h"
#include "support/QStringPrinter.h"
#include "support/ScopedMount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

class ReadFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *name : {"music/a/one.mp3", "music/bad/two.mp3", "music/bad/three.mp3",
                                 "music/bad/sub/four.mp3", "music/c/five.mp3", "kept.mp3"})
            make(QString::fromUtf8(name));
        QDir().mkpath(home());
        QFile db(dbPath());
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        db.write(("DBVersion=2\r\n" + dir.filePath(QStringLiteral("kept.mp3")) + "|g|b|b|al|y|01|kept|01|1\r\n").toUtf8());
    }
    void make(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Past 4 KiB: the sync passes over a selection of smaller files.
        file.write(QByteArray(5000, 'x'));
    }
    QString home() const { return dir.filePath(QStringLiteral("home")); }
    QString dbPath() const { return QDir(home()).filePath(QStringLiteral("Db.txt")); }

    // velmora-cli with the GEN profile; with failingFolder set, listing it fails with EIO
    // after entriesFirst entries.
    CliRun cli(const QStringList &args, const QString &failingFolder = QString(), int entriesFirst = 0)
    {
        CliRunner runner(dir.filePath(QStringLiteral("config")));
        if (!failingFolder.isEmpty()) {
            runner.setVariable(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORA_READDIR_SHIM));
            // The sanitizer runtime wants to come first; the shim only forwards to it.
            runner.setVariable(QStringLiteral("ASAN_OPTIONS"),
                               qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
            runner.setVariable(QStringLiteral("VELMORA_TEST_READDIR_EIO"), failingFolder);
            runner.setVariable(QStringLiteral("VELMORA_TEST_READDIR_EIO_AFTER"), QString::number(entriesFirst));
        }
        return runner.run(QStringList{QStringLiteral("--home"), home(), QStringLiteral("--profile"), QStringLiteral("GEN")}
                          + args);
    }

    QTemporaryDir dir;
};

struct FailureCase {
    const char *name;
    const char *failingFolder;  // below the music folder; "" for the music folder itself
    int entriesFirst;           // entries the listing gives before it fails
    const char *summary;
    QStringList found;          // Db.txt's entries afterwards, by file name
};

class ScanReadFailure : public ReadFailure, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScanReadFailure, FolderThatCannotBeListedCountsAsEmptyAndTheScanGoesOn)
{
    const FailureCase &c = GetParam();
    const CliRun run = cli({QStringLiteral("scan"), dir.filePath(QStringLiteral("music"))},
                           dir.filePath(QStringLiteral("music/") + QString::fromUtf8(c.failingFolder)),
                           c.entriesFirst);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8(c.summary));

    QFile db(dbPath());
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    QStringList names;
    const QList<QByteArray> lines = db.readAll().split('\n');
    for (const QByteArray &line : lines.mid(1)) {
        if (!line.isEmpty())
            names << QFileInfo(QString::fromUtf8(line.left(line.indexOf('|')))).fileName();
    }
    EXPECT_EQ(names, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ScanReadFailure,
    ::testing::Values(
        FailureCase{"subfolder_fails_at_once", "bad", 0, "scanned 2 files, added 2 entries, library holds 3 entries",
                    {"kept.mp3", "one.mp3", "five.mp3"}},
        FailureCase{"subfolder_fails_part_way", "bad", 2, "scanned 2 files, added 2 entries, library holds 3 entries",
                    {"kept.mp3", "one.mp3", "five.mp3"}},
        FailureCase{"deeper_folder_fails", "bad/sub", 0, "scanned 4 files, added 4 entries, library holds 5 entries",
                    {"kept.mp3", "one.mp3", "three.mp3", "two.mp3", "five.mp3"}},
        FailureCase{"media_folder_itself_fails", "", 0, "scanned 0 files, added 0 entries, library holds 1 entries",
                    {"kept.mp3"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The player walk lists its folders with Qt, which ends a failing listing as if complete:
// nothing is deleted from the folder, the copies go on, and the sync ends normally.
TEST_F(ReadFailure, PlayerFolderThatCannotBeListedDoesNotEndTheSync)
{
    const QString player = dir.filePath(QStringLiteral("player"));
    QString whyNot;
    const std::unique_ptr<ScopedMount> mount = ScopedMount::TmpfsPlayer(player, 2 * 1024 * 1024, whyNot);
    if (!mount)
        GTEST_SKIP() << "no test mount: " << whyNot.toStdString();
    QFile stale(player + QStringLiteral("/MUSIC/stale.mp3"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ASSERT_EQ(cli({QStringLiteral("scan"), dir.filePath(QStringLiteral("music/a"))}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("--drive"), player, QStringLiteral("mobile"), QStringLiteral("all")}).exitCode, 0);

    const CliRun sync = cli({QStringLiteral("--drive"), player, QStringLiteral("sync")}, player + QStringLiteral("/MUSIC"));
    EXPECT_EQ(sync.exitCode, 0) << sync.err.toStdString();
    EXPECT_TRUE(sync.out.contains(QStringLiteral("Sync Complete!"))) << sync.out.toStdString();
    const QStringList onPlayer = QDir(player + QStringLiteral("/MUSIC")).entryList(QDir::Files);
    EXPECT_EQ(onPlayer.size(), 3) << onPlayer.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(onPlayer.contains(QStringLiteral("stale.mp3")));
}

} // namespace
