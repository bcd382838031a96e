// The desktop program scans at start-up and syncs; after a restart (here velmora-cli, which
// reads the library file the program wrote) the same selection has nothing to do. Device
// names once used the track number as a fresh scan stores it ("1"), while the library file
// keeps "01": every restart deleted and copied the whole player again.
#include "support/CliRunner.h"
#include "app/MainWindow.h"
#include "library/LibraryStore.h"
#include "platform/LinuxPlatform.h"
#include "session/DataFolder.h"
#include "session/SettingsStore.h"
#include "support/ScopedMount.h"
#include "support/MobileFixture.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "app/SyncWindow.h"

#include <QDirIterator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Syncs one player twice, first from a MainWindow in this process and then from the command-line
// program in a process of its own. The two share what is on disk: the settings folder, the data
// folder and the player.
class RestartSyncTest : public QObject {
    Q_OBJECT

private slots:
    void aRestartFindsNothingToSync();

private:
    // Every file on the player with its size and modification time.
    QStringList playerState() const
    {
        QStringList state;
        QDirIterator it(player_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            state.append(QStringLiteral("%1 %2 %3")
                             .arg(info.filePath())
                             .arg(info.size())
                             .arg(info.lastModified().toMSecsSinceEpoch()));
        }
        // QDirIterator promises no order, so the lines are sorted to make two states comparable.
        state.sort();
        return state;
    }

    QTemporaryDir base_;
    QString player_;
    LinuxPlatform platform_;
};

void RestartSyncTest::aRestartFindsNothingToSync()
{
    const QString config = base_.filePath(QStringLiteral("config"));
    // QSettings::setPath does not affect QSettings objects that already exist, so the redirection
    // comes before the first use of the settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    const QString dataFolder = DataFolder::Prepare(base_.filePath(QStringLiteral("data")));
    QVERIFY(!dataFolder.isEmpty());

    player_ = base_.filePath(QStringLiteral("player"));
    QVERIFY(QDir().mkpath(player_));
    QString whyNot;
    // The mount object is a local and base_ is a member, so the mount object is destroyed before
    // the temporary folder is removed.
    const auto mount = ScopedMount::Tmpfs(player_, 4 * 1024 * 1024, whyNot);
    if (!mount)
        QSKIP(qPrintable(whyNot));
    // These folders are made after mounting, because the mount would hide anything created in the
    // folder before it.
    QVERIFY(QDir().mkpath(player_ + QStringLiteral("/MUSIC")));
    QVERIFY(QDir().mkpath(player_ + QStringLiteral("/VIDEO")));
    SettingsStore::SetSetting(QStringLiteral("RemoteProfile"), QStringLiteral("GEN"));
    SettingsStore::SetSetting(QStringLiteral("RemoteDrive"), player_);

    // Untagged files: a fresh scan stores track number "1".
    const QString media = base_.filePath(QStringLiteral("media"));
    QVERIFY(QDir().mkpath(media));
    for (const QString &name : {QStringLiteral("first.mp3"), QStringLiteral("second.mp3"), QStringLiteral("clip.avi")}) {
        QFile file(media + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name at the end gives each file bytes of its own, and sizes of 5009, 5010 and 5008.
        file.write(QByteArray(5000, 'm') + name.toUtf8());
    }
    QFile folders(dataFolder + QStringLiteral("/MediaFolders.txt"));
    QVERIFY(folders.open(QIODevice::WriteOnly));
    folders.write((media + QStringLiteral("\r\n")).toUtf8());
    // Closing flushes the line to disk before the window starts its scan.
    folders.close();

    {
        // The window lives in an inner scope, so it is gone before the command-line program
        // starts. That plays the part of quitting the program, and whatever it writes on closing
        // is on disk by then.
        MainWindow window(dataFolder, platform_.Services());
        // Nobody is there to answer or to close a box, so the card question is answered in advance
        // and the messages go into a vector.
        window.mobile().SetCardQuestion([] { return false; });
        std::vector<SyncMessage> messages;
        window.findChild<SyncWindow *>()->showMessage = [&](QWidget *, const SyncMessage &m) { messages.push_back(m); };
        QVERIFY(window.Startup());
        // The start-up work needs the event loop, which this macro keeps running while it waits,
        // for 30 seconds at most.
        QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
        QCOMPARE(window.Db.Count(), 3);
        QStringList keys;
        for (const TrackInfo &track : window.Db)
            keys.append(track.Key);
        QVERIFY(window.mobile().library().Add(keys));
        const SyncResult first = syncToEnd(window.mobile());
        QCOMPARE(first.Copied, 3);
        // The stored track number "1" has to appear as 01 here. If the name differs, the failure
        // prints what the folder holds.
        QVERIFY2(QFileInfo::exists(player_ + QStringLiteral("/MUSIC/(Unknown) - (Unknown) - 01 - first.mp3")),
                 qPrintable(QDir(player_ + QStringLiteral("/MUSIC")).entryList(QDir::Files).join(u',')));
    }
    const QStringList before = playerState();
    QCOMPARE(before.size(), 3);

    const CliRun restarted = CliRunner(config).run({QStringLiteral("--home"), dataFolder, QStringLiteral("--profile"),
                                                    QStringLiteral("GEN"), QStringLiteral("--drive"), player_,
                                                    QStringLiteral("sync")});
    QCOMPARE(restarted.exitCode, 0);
    QCOMPARE(restarted.lines.last(), QStringLiteral("There is nothing to sync!"));
    // A copy made again with the same size and time would leave playerState unchanged, so the
    // printed counts are checked as well.
    QVERIFY(restarted.lines.contains(QStringLiteral("Delete: 0 files (0 Kb)   Copy: 0 files (0 Kb)   Replace: 0 files (0 Kb)")));
    QCOMPARE(playerState(), before);
}

QTEST_MAIN(RestartSyncTest)
#include "RestartSyncTest.moc"
