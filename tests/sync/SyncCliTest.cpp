// velmora-cli mobile and sync, run as a program against a real tmpfs player.
#include "platform/TestMounts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

struct CliRun {
    int exitCode = -1;
    QStringList out;
    QString err;
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SyncCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = dir.filePath(QStringLiteral("player"));
        ASSERT_TRUE(QDir().mkpath(player));
        QString whyNot;
        mount = ScopedMount::Tmpfs(player, 2 * 1024 * 1024, whyNot);
        if (!mount)
            GTEST_SKIP() << "no test mount: " << whyNot.toStdString();
        ASSERT_TRUE(QDir().mkpath(player + QStringLiteral("/MUSIC")));
        ASSERT_TRUE(QDir().mkpath(player + QStringLiteral("/VIDEO")));
        local(QStringLiteral("one.mp3"), 100000, 1);
        local(QStringLiteral("two.mp3"), 200000, 2);
        local(QStringLiteral("clip.avi"), 50000, 3);
        const CliRun scan = cli({QStringLiteral("scan"), dir.filePath(QStringLiteral("music"))});
        ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    }

    CliRun cli(const QStringList &args, const QString &drive = QString())
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("VELMORA_HOME"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELMORA_CLI),
                      QStringList{QStringLiteral("--home"), home(), QStringLiteral("--profile"),
                                  QStringLiteral("GEN"), QStringLiteral("--drive"),
                                  drive.isEmpty() ? player : drive}
                          + args);
        process.waitForFinished(120000);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        return {process.exitCode(), out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                QString::fromUtf8(process.readAllStandardError()).trimmed()};
    }

    void local(const QString &name, qsizetype size, int seed)
    {
        QByteArray bytes(size, '\0');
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
            QString source;
            for (const QString &name : {QStringLiteral("one.mp3"), QStringLiteral("two.mp3"),
                                        QStringLiteral("clip.avi")}) {
                if (bytesOf(path) == bytesOf(music(name)))
                    source = name;
            }
            contents.insert(QDir(player).relativeFilePath(path), source);
        }
        return contents;
    }

    QTemporaryDir dir;
    QString player;
    std::unique_ptr<ScopedMount> mount;
};

TEST_F(SyncCli, SelectSyncAndSyncAgain)
{
    CliRun all = cli({QStringLiteral("mobile"), QStringLiteral("all")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    ASSERT_EQ(all.out.size(), 2);
    EXPECT_TRUE(all.out[0].startsWith(QStringLiteral("Total Selected: ")));
    EXPECT_TRUE(all.out[1].startsWith(QStringLiteral("Available Space: ")));
    const CliRun list = cli({QStringLiteral("mobile"), QStringLiteral("list")});
    EXPECT_EQ(list.out, (QStringList{music(QStringLiteral("clip.avi")), music(QStringLiteral("one.mp3")),
                                     music(QStringLiteral("two.mp3"))}));

    QFile stale(player + QStringLiteral("/MUSIC/stale.wma"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile playlist(player + QStringLiteral("/MUSIC/list.m3u"));
    ASSERT_TRUE(playlist.open(QIODevice::WriteOnly));
    playlist.close();

    const CliRun sync = cli({QStringLiteral("sync")});
    ASSERT_EQ(sync.exitCode, 0) << sync.err.toStdString();
    EXPECT_EQ(sync.out.mid(0, 2),
              (QStringList{QStringLiteral("Checking Files..."), QStringLiteral("Checking Free Space...")}));
    EXPECT_TRUE(sync.out.contains(QStringLiteral("one.mp3")));
    EXPECT_TRUE(sync.out.contains(QStringLiteral("Done")));
    // A RAM disk: the desktop program's message with time and rate.
    EXPECT_TRUE(sync.out.contains(QStringLiteral("Sync Complete!")));
    EXPECT_TRUE(sync.out.filter(QStringLiteral("Rate = ")).size() == 1);

    const QMap<QString, QString> contents = playerContents();
    EXPECT_EQ(contents.size(), 4);
    EXPECT_EQ(contents.value(QStringLiteral("MUSIC/list.m3u"), QStringLiteral("?")), QString());
    EXPECT_EQ(contents.value(QStringLiteral("VIDEO/clip.avi-1.avi")), QStringLiteral("clip.avi"));
    EXPECT_EQ(QStringList(contents.values()).filter(QStringLiteral(".mp3")).size(), 2);
    EXPECT_FALSE(contents.contains(QStringLiteral("MUSIC/stale.wma")));

    const CliRun again = cli({QStringLiteral("sync")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out.last(), QStringLiteral("There is nothing to sync!"));

    // Dropping a track deletes its copy; a full sync copies the rest afresh.
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("remove"), music(QStringLiteral("two.mp3"))}).exitCode, 0);
    const CliRun after = cli({QStringLiteral("sync"), QStringLiteral("--full")});
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_TRUE(after.out.contains(QStringLiteral("one.mp3")));
    QStringList sources = playerContents().values();
    sources.sort();
    EXPECT_EQ(sources, (QStringList{QString(), QStringLiteral("clip.avi"), QStringLiteral("one.mp3")}));
}

TEST_F(SyncCli, NoPlayerIsAFailureThatTouchesNothing)
{
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("all")}).exitCode, 0);
    const CliRun run = cli({QStringLiteral("sync")}, dir.filePath(QStringLiteral("nothing")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringList{QStringLiteral("Remote media not detected!")});
    EXPECT_EQ(run.err, QStringLiteral("velmora-cli: sync: Remote media not detected!"));
    EXPECT_TRUE(playerContents().isEmpty());
}

TEST_F(SyncCli, CardLibraryAnswerDecidesWhichFileChanges)
{
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("add"), music(QStringLiteral("one.mp3"))},
                  dir.filePath(QStringLiteral("nothing")))
                  .exitCode,
              0);
    const QByteArray defaultLibrary = bytesOf(home() + QStringLiteral("/RemoteDb.txt"));
    EXPECT_TRUE(defaultLibrary.startsWith("#V.0.2\r\n"));

    // "no": the card shares the default library.
    CliRun shared = cli({QStringLiteral("mobile"), QStringLiteral("list")});
    EXPECT_EQ(shared.out, QStringList{music(QStringLiteral("one.mp3"))});

    EXPECT_TRUE(QDir(home()).entryList({QStringLiteral("RemoteDb-*.txt")}).isEmpty());

    // "yes": the card gets its own library, which starts empty; the default one is left alone.
    const CliRun own = cli({QStringLiteral("--card-library"), QStringLiteral("yes"), QStringLiteral("mobile"),
                         QStringLiteral("add"), music(QStringLiteral("two.mp3"))});
    ASSERT_EQ(own.exitCode, 0) << own.err.toStdString();
    const QStringList cardFiles = QDir(home()).entryList({QStringLiteral("RemoteDb-*.txt")});
    ASSERT_EQ(cardFiles.size(), 1);
    EXPECT_EQ(bytesOf(home() + QLatin1Char('/') + cardFiles[0]),
              "#V.0.2\r\n" + music(QStringLiteral("two.mp3")).toUtf8() + "\r\n");
    EXPECT_EQ(bytesOf(home() + QStringLiteral("/RemoteDb.txt")), defaultLibrary);

    // The card's own file is found again without a question.
    EXPECT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("list")}).out,
              QStringList{music(QStringLiteral("two.mp3"))});
}

TEST_F(SyncCli, BadUsageAndUnknownPaths)
{
    EXPECT_EQ(cli({QStringLiteral("mobile")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("frob")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("add")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("list"), QStringLiteral("x")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("sync"), QStringLiteral("--fast")}).exitCode, 2);
    const CliRun unknown = cli({QStringLiteral("mobile"), QStringLiteral("add"), dir.filePath(QStringLiteral("nope.mp3"))});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("not in the library")));
}

} // namespace
