// velmora-cli mobile and sync, run as a program against a real tmpfs player.
#include "support/CliRunner.h"
#include "support/FileBytes.h"
#include "support/ProgramRun.h"
#include "support/ScopedMount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// GoogleTest builds a new fixture object for each test, so each starts with its own temporary
// folder, three scanned media files and an empty player. Within a test the calls of cli build on
// one another, since the selection and the library stay on disk between the runs.
class SyncCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = dir.filePath(QStringLiteral("player"));
        QString whyNot;
        mount = ScopedMount::TmpfsPlayer(player, 2 * 1024 * 1024, whyNot);
        // A skip in SetUp keeps the test body from running, so the tests can rely on a mounted
        // player.
        if (!mount)
            GTEST_SKIP() << "no test mount: " << whyNot.toStdString();
        // The sizes add up to 350000 bytes, which the tests below expect as 341.8 Kb. The
        // different seeds make the contents differ, so that playerContents can tell which track a
        // copy came from.
        local(QStringLiteral("one.mp3"), 100000, 1);
        local(QStringLiteral("two.mp3"), 200000, 2);
        local(QStringLiteral("clip.avi"), 50000, 3);
        // The scan comes after the files are written, because the mobile command refuses paths
        // that are not in the library.
        const CliRun scan = cli({QStringLiteral("scan"), dir.filePath(QStringLiteral("music"))});
        ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    }

    // The fixed options go before the command. An empty drive means the mounted player; tests pass
    // a folder that does not exist to run without one.
    CliRun cli(const QStringList &args, const QString &drive = QString())
    {
        return CliRunner(dir.filePath(QStringLiteral("config")))
            .run(QStringList{QStringLiteral("--home"), home(), QStringLiteral("--profile"), QStringLiteral("GEN"),
                             QStringLiteral("--drive"), drive.isEmpty() ? player : drive}
                 + args);
    }

    void local(const QString &name, qsizetype size, int seed)
    {
        QByteArray bytes(size, '\0');
        // The i / 251 term keeps the pattern from repeating every 256 bytes: with seed 1, byte 0
        // is 13 and byte 256 is 14. A copy with its blocks in the wrong places would therefore not
        // match.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + seed * 13 + i / 251) & 0xff);
        const QString path = dir.filePath(QStringLiteral("music/") + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString music(const QString &name) const { return dir.filePath(QStringLiteral("music/") + name); }
    QString home() const { return dir.filePath(QStringLiteral("home")); }

    // Every file on the player, relative, with the local file whose bytes it holds.
    QMap<QString, QString> playerContents() const
    {
        QMap<QString, QString> contents;
        QDirIterator it(player, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Stays empty when no local file has the same bytes, so a copy that was cut short
            // shows up as a file without a source.
            QString source;
            for (const QString &name : {QStringLiteral("one.mp3"), QStringLiteral("two.mp3"),
                                        QStringLiteral("clip.avi")}) {
                if (readBytes(path) == readBytes(music(name)))
                    source = name;
            }
            contents.insert(QDir(player).relativeFilePath(path), source);
        }
        return contents;
    }

    QTemporaryDir dir;
    QString player;
    // Declared after dir, so it is destroyed first and the mount object is gone before the
    // temporary folder is removed.
    std::unique_ptr<ScopedMount> mount;
};

TEST_F(SyncCli, SelectSyncAndSyncAgain)
{
    CliRun all = cli({QStringLiteral("mobile"), QStringLiteral("all")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    ASSERT_EQ(all.lines.size(), 2);
    EXPECT_TRUE(all.lines[0].startsWith(QStringLiteral("Total Selected: ")));
    EXPECT_TRUE(all.lines[1].startsWith(QStringLiteral("Available Space: ")));
    const CliRun list = cli({QStringLiteral("mobile"), QStringLiteral("list")});
    EXPECT_EQ(list.lines, (QStringList{music(QStringLiteral("clip.avi")), music(QStringLiteral("one.mp3")),
                                     music(QStringLiteral("two.mp3"))}));

    // Neither of these two empty files belongs to a selected track. The sync must delete the .wma,
    // which is the one deletion counted below, and leave the playlist alone.
    QFile stale(player + QStringLiteral("/MUSIC/stale.wma"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile playlist(player + QStringLiteral("/MUSIC/list.m3u"));
    ASSERT_TRUE(playlist.open(QIODevice::WriteOnly));
    playlist.close();

    const CliRun sync = cli({QStringLiteral("sync")});
    ASSERT_EQ(sync.exitCode, 0) << sync.err.toStdString();
    EXPECT_EQ(sync.lines.mid(0, 3),
              (QStringList{QStringLiteral("Checking Files..."),
                           QStringLiteral("Delete: 1 file (0 Kb)   Copy: 3 files (341.8 Kb)   Replace: 0 files (0 Kb)"),
                           QStringLiteral("Checking Free Space...")}));
    EXPECT_TRUE(sync.lines.contains(QStringLiteral("one.mp3")));
    EXPECT_TRUE(sync.lines.contains(QStringLiteral("Done")));
    // A RAM disk: the desktop program's message with time and rate.
    EXPECT_TRUE(sync.lines.contains(QStringLiteral("Sync Complete!")));
    EXPECT_TRUE(sync.lines.filter(QStringLiteral("Rate = ")).size() == 1);

    const QMap<QString, QString> contents = playerContents();
    // Three copies and the playlist. A temporary file left behind by the copying, even a hidden
    // one, would raise the count.
    EXPECT_EQ(contents.size(), 4);
    // The fallback "?" tells a missing file from one without a source: the playlist must be there,
    // and its value is empty because its bytes match no track.
    EXPECT_EQ(contents.value(QStringLiteral("MUSIC/list.m3u"), QStringLiteral("?")), QString());
    EXPECT_EQ(contents.value(QStringLiteral("VIDEO/clip.avi-1.avi")), QStringLiteral("clip.avi"));
    EXPECT_EQ(QStringList(contents.values()).filter(QStringLiteral(".mp3")).size(), 2);
    EXPECT_FALSE(contents.contains(QStringLiteral("MUSIC/stale.wma")));

    const CliRun again = cli({QStringLiteral("sync")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.lines.last(), QStringLiteral("There is nothing to sync!"));

    // Dropping a track deletes its copy; a full sync copies the rest afresh.
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("remove"), music(QStringLiteral("two.mp3"))}).exitCode, 0);
    // After the earlier sync one.mp3 is up to date, so its name in the output shows that --full
    // copied it again.
    const CliRun after = cli({QStringLiteral("sync"), QStringLiteral("--full")});
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_TRUE(after.lines.contains(QStringLiteral("one.mp3")));
    QStringList sources = playerContents().values();
    sources.sort();
    // The empty entry is the playlist, which outlives a full sync too. The values come in the
    // order of the player's paths, hence the sort before comparing.
    EXPECT_EQ(sources, (QStringList{QString(), QStringLiteral("clip.avi"), QStringLiteral("one.mp3")}));
}

TEST_F(SyncCli, DryRunPrintsEveryChangeAndMakesNone)
{
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("all")}).exitCode, 0);
    QFile stale(player + QStringLiteral("/MUSIC/stale.mp3"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // 700 bytes are 0.68 Kb in the count line below, and they match no track.
    stale.write(QByteArray(700, 's'));
    stale.close();
    const QMap<QString, QString> before = playerContents();

    const CliRun dry = cli({QStringLiteral("sync"), QStringLiteral("--dry-run")});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_EQ(playerContents(), before);
    EXPECT_TRUE(dry.lines.contains(QStringLiteral("delete ") + player + QStringLiteral("/MUSIC/stale.mp3 (700 bytes)")));
    EXPECT_EQ(dry.lines.filter(QStringLiteral("copy ")).size(), 3);
    EXPECT_TRUE(dry.lines.contains(QStringLiteral("copy ") + music(QStringLiteral("clip.avi")) + QStringLiteral(" -> ")
                                 + player + QStringLiteral("/VIDEO/clip.avi-1.avi (50000 bytes)")));
    // Every file on the player would go: the sync would ask first.
    EXPECT_EQ(dry.lines.mid(dry.lines.size() - 2),
              (QStringList{QStringLiteral("Delete: 1 file (0.68 Kb)   Copy: 3 files (341.8 Kb)   Replace: 0 files (0 Kb)"),
                           QStringLiteral("This sync would ask before deleting (use --yes).")}));

    const CliRun sync = cli({QStringLiteral("sync"), QStringLiteral("--yes")});
    ASSERT_EQ(sync.exitCode, 0) << sync.err.toStdString();
    // The real sync has to announce the same counts as the dry run, whose count line is the last
    // but one because the note about --yes follows it.
    EXPECT_TRUE(sync.lines.contains(dry.lines.at(dry.lines.size() - 2)));
    // The copy's own time is the track's: a dry run now finds nothing to do.
    const CliRun after = cli({QStringLiteral("sync"), QStringLiteral("--dry-run")});
    EXPECT_EQ(after.lines, QStringList{QStringLiteral("Delete: 0 files (0 Kb)   Copy: 0 files (0 Kb)   Replace: 0 files (0 Kb)")});
}

TEST_F(SyncCli, ALargeDeletionRunsOnlyWithYes)
{
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("all")}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("sync")}).exitCode, 0);
    // With nothing selected, the three copies on the player have lost their tracks, and the next
    // sync would empty it.
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("clear")}).exitCode, 0);

    const CliRun refused = cli({QStringLiteral("sync")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, QStringLiteral("velmora-cli: sync: it would delete 3 of the 3 files on the player; "
                                          "run it again with --yes to allow that"));
    // The refusal has to come before the first deletion, so the three files are still there.
    EXPECT_EQ(playerContents().size(), 3);
    const CliRun dry = cli({QStringLiteral("sync"), QStringLiteral("--dry-run")});
    EXPECT_EQ(dry.lines.last(), QStringLiteral("This sync would ask before deleting (use --yes)."));

    const CliRun allowed = cli({QStringLiteral("sync"), QStringLiteral("--yes")});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err.toStdString();
    EXPECT_TRUE(playerContents().isEmpty());
}

TEST_F(SyncCli, EveryFileThatFailedIsNamedWithItsReason)
{
    // Syncing one.mp3 and then swapping it for two.mp3 in the selection leaves exactly one
    // deletion and one copy to do, and so one failure of each kind.
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("add"), music(QStringLiteral("one.mp3"))}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("sync")}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("add"), music(QStringLiteral("two.mp3"))}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("remove"), music(QStringLiteral("one.mp3"))}).exitCode, 0);
    // A player gone read-only: the deletion and the copy both fail, and say so.
    ASSERT_TRUE(ProgramRun::OfTool(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), player}).ok());
    // The file to delete is the only one on the player, so without --yes the sync would stop at
    // its refusal and not reach the failing steps.
    const CliRun run = cli({QStringLiteral("sync"), QStringLiteral("--yes")});
    // Made writable again before the checks, since a failing ASSERT would end the test and leave
    // the player read-only.
    ProgramRun::OfTool(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,rw"), player});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("velmora-cli: sync: Sync Incomplete!"));
    // The filter minds case, so it picks the two lines about single files and not the summary
    // line, which has "could not" in small letters.
    const QStringList failures = run.lines.filter(QStringLiteral("Could not "));
    ASSERT_EQ(failures.size(), 2) << run.out.toStdString();
    // The indexes rely on the deletion being reported before the copy. Both messages name the path
    // on the player, for the copy as well, and not the local source.
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Could not delete ") + player + QStringLiteral("/MUSIC/")));
    EXPECT_TRUE(failures[0].endsWith(QStringLiteral(": Read-only file system")));
    EXPECT_TRUE(failures[1].startsWith(QStringLiteral("Could not copy ") + player + QStringLiteral("/MUSIC/")));
    EXPECT_TRUE(failures[1].endsWith(QStringLiteral(": Read-only file system")));
    EXPECT_TRUE(run.lines.contains(QStringLiteral("2 files could not be copied, replaced or deleted:")));
}

TEST_F(SyncCli, NoPlayerIsAFailureThatTouchesNothing)
{
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("all")}).exitCode, 0);
    const CliRun run = cli({QStringLiteral("sync")}, dir.filePath(QStringLiteral("nothing")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("Remote media not detected!")});
    EXPECT_EQ(run.err, QStringLiteral("velmora-cli: sync: Remote media not detected!"));
    // The real player is still mounted, so its being empty shows that the sync did not fall back
    // to it when the given drive was missing.
    EXPECT_TRUE(playerContents().isEmpty());
}

TEST_F(SyncCli, CardLibraryAnswerDecidesWhichFileChanges)
{
    // The drive does not exist, so no card is present and the selection goes into RemoteDb.txt.
    // The test keeps the bytes of that file to show later that a card's own library leaves them
    // alone.
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("add"), music(QStringLiteral("one.mp3"))},
                  dir.filePath(QStringLiteral("nothing")))
                  .exitCode,
              0);
    const QByteArray defaultLibrary = readBytes(home() + QStringLiteral("/RemoteDb.txt"));
    EXPECT_TRUE(defaultLibrary.startsWith("#V.0.2\r\n"));

    // "no": the card shares the default library.
    CliRun shared = cli({QStringLiteral("mobile"), QStringLiteral("list")});
    EXPECT_EQ(shared.lines, QStringList{music(QStringLiteral("one.mp3"))});

    // Using the shared library must not create a file for the card.
    EXPECT_TRUE(QDir(home()).entryList({QStringLiteral("RemoteDb-*.txt")}).isEmpty());

    // "yes": the card gets its own library, which starts empty; the default one is left alone.
    const CliRun own = cli({QStringLiteral("--card-library"), QStringLiteral("yes"), QStringLiteral("mobile"),
                         QStringLiteral("add"), music(QStringLiteral("two.mp3"))});
    ASSERT_EQ(own.exitCode, 0) << own.err.toStdString();
    const QStringList cardFiles = QDir(home()).entryList({QStringLiteral("RemoteDb-*.txt")});
    // Checked with ASSERT because the next lines read cardFiles[0], which an empty list does not
    // have.
    ASSERT_EQ(cardFiles.size(), 1);
    // The whole file is compared: one.mp3 from the default library must not have been carried over
    // into the card's own.
    EXPECT_EQ(readBytes(home() + QLatin1Char('/') + cardFiles[0]),
              "#V.0.2\r\n" + music(QStringLiteral("two.mp3")).toUtf8() + "\r\n");
    EXPECT_EQ(readBytes(home() + QStringLiteral("/RemoteDb.txt")), defaultLibrary);

    // The card's own file is found again without a question.
    EXPECT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("list")}).lines,
              QStringList{music(QStringLiteral("two.mp3"))});
}

// Exit code 2 stands for a command line that is wrong in itself: a missing or unknown subcommand,
// a missing path, an extra argument or an unknown option. Exit code 1 stands for a well-formed
// command that fails, as with the unknown path at the end.
TEST_F(SyncCli, BadUsageAndUnknownPaths)
{
    EXPECT_EQ(cli({QStringLiteral("mobile")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("frob")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("add")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("list"), QStringLiteral("x")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("sync"), QStringLiteral("--fast")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("sync"), QStringLiteral("--dry-run"), QStringLiteral("now")}).exitCode, 2);
    const CliRun unknown = cli({QStringLiteral("mobile"), QStringLiteral("add"), dir.filePath(QStringLiteral("nope.mp3"))});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("not in the library")));
}

} // namespace
