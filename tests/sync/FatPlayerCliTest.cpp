// velmora-cli syncing to a FAT card image mounted with fusefat (root only; the kernel here
// has no vfat): names FAT holds as given, the quick check with FAT's two-second times, the
// card's identity, and a sync killed in the middle of a copy.
#include "support/CliRunner.h"
#include "support/FileBytes.h"
#include "support/ScopedMount.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

namespace {

// One library entry and the file behind it; size is in bytes and may be 0.
struct Track {
    QString file;
    QString artist;
    QString title;
    qint64 size;
};

// Each test gets a card image of its own, with the program's data folder beside the mount point
// and not on the card. library() has to write the tracks and Db.txt before cli() runs the program
// as a separate process, so the tests judge it by its output, exit code and files.
class FatPlayerCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = dir.filePath(QStringLiteral("player"));
        ASSERT_TRUE(QDir().mkpath(player));
        QString whyNot;
        // The mount point has to exist first. The volume ID has its top bit set, so a test can see
        // how a number beyond the signed 32-bit range turns up in the card library's name.
        mount = ScopedMount::FuseFatImage(dir.filePath(QStringLiteral("card.img")), player, 0xDEADBEEF, 96,
                                          dir.filePath(QStringLiteral("card.img")), whyNot);
        // Without a FAT mount the test is skipped, not failed, and its body does not run.
        if (!mount)
            GTEST_SKIP() << "no FAT player: " << whyNot.toStdString();
        // Made after mounting, so the folders lie on the card and not in the folder beneath it.
        ASSERT_TRUE(QDir().mkpath(player + QStringLiteral("/MUSIC")));
        ASSERT_TRUE(QDir().mkpath(player + QStringLiteral("/VIDEO")));
        ASSERT_TRUE(QDir().mkpath(home()));
    }

    QString home() const { return dir.filePath(QStringLiteral("home")); }
    QString music(const QString &name) const { return player + QStringLiteral("/MUSIC/") + name; }

    // A library of real files, written as Db.txt: the tags are the test's to choose.
    void library(const std::vector<Track> &tracks)
    {
        QByteArray db = "DBVersion=2\r\n";
        int filenum = 0;
        for (const Track &track : tracks) {
            const QString path = dir.filePath(QStringLiteral("media/") + track.file);
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            QByteArray bytes(track.size, '\0');
            // filenum makes the files differ from one another, and i / 509 breaks the repetition
            // after 256 bytes, so neighbouring blocks differ too.
            for (qsizetype i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>((i * 13 + filenum * 101 + i / 509) & 0xff);
            file.write(bytes);
            // The first track of the first test ends in |Pop|Case|Case|Album|2001|1|Song|1|1: one
            // artist fills two columns, and the last column is the file number, counted from 1.
            db += (path + QStringLiteral("|Pop|") + track.artist + QLatin1Char('|') + track.artist
                   + QStringLiteral("|Album|2001|1|") + track.title + QStringLiteral("|1|")
                   + QString::number(++filenum) + QStringLiteral("\r\n"))
                      .toUtf8();
        }
        QFile file(home() + QStringLiteral("/Db.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(db);
    }
    QString media(const QString &file) const { return dir.filePath(QStringLiteral("media/") + file); }

    QStringList arguments(const QStringList &args) const
    {
        return QStringList{QStringLiteral("--home"), home(), QStringLiteral("--profile"), QStringLiteral("GEN"),
                           QStringLiteral("--drive"), player}
               + args;
    }
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    CliRun cli(const QStringList &args) { return CliRunner(config()).run(arguments(args)); }

    // Lists the files directly in MUSIC; names starting with a dot, such as an unfinished copy's,
    // show up just when QDir::Hidden is passed.
    QStringList playerFiles(QDir::Filters hidden = QDir::Filters()) const
    {
        return QDir(player + QStringLiteral("/MUSIC")).entryList(QDir::Files | hidden, QDir::Name);
    }

    // Declared before mount, so the mount is destroyed first, while the folder with its image and
    // mount point still exists.
    QTemporaryDir dir;
    QString player;
    std::unique_ptr<ScopedMount> mount;
};

TEST_F(FatPlayerCli, NamesQuickCheckAndIdentityOnAFatCard)
{
    // The first two names differ only in case, which FAT treats as one name, so the second needs a
    // number. The others bring an overlong name, dots at the start and in the middle, an empty
    // file, and a title equal to the file name.
    library({{QStringLiteral("a/song.mp3"), QStringLiteral("Case"), QStringLiteral("Song"), 3000},
             {QStringLiteral("b/song.mp3"), QStringLiteral("CASE"), QStringLiteral("Song"), 5000},
             {QStringLiteral("long.mp3"), QString(300, QLatin1Char('L')), QStringLiteral("x"), 10},
             {QStringLiteral("dots.mp3"), QStringLiteral(".."), QStringLiteral(".."), 0},
             {QStringLiteral("plain.mp3"), QStringLiteral("Unknown"), QStringLiteral("plain.mp3"), 4097}});
    // The card gets a library of its own, named after its volume ID.
    const CliRun all = cli({QStringLiteral("--card-library"), QStringLiteral("yes"), QStringLiteral("mobile"),
                            QStringLiteral("all")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // 0xDEADBEEF as a signed 32-bit number is 3735928559 - 4294967296 = -559038737; the second
    // hyphen in the name is its minus sign.
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/RemoteDb--559038737.txt")));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/RemoteDb-0.txt")));

    const CliRun sync = cli({QStringLiteral("sync")});
    ASSERT_EQ(sync.exitCode, 0) << sync.err.toStdString() << sync.out.toStdString();
    // Positions matter: the checks below use them to pair a name with its source. The artist ..
    // turns into __ because a name must not start with a dot, while the title's dots stay and run
    // into .mp3.
    const QStringList expected{QStringLiteral("CASE - Album - 01 - Song (2).mp3"),
                               QStringLiteral("Case - Album - 01 - Song.mp3"),
                               QString(251, QLatin1Char('L')) + QStringLiteral(".mp3"),
                               QStringLiteral("Unknown - Album - 01 - plain.mp3"),
                               QStringLiteral("__ - Album - 01 - ...mp3")};
    // The folder listing comes in name order, so a sorted copy is compared and expected keeps its
    // positions.
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(playerFiles(), sorted);
    // The contents show that the second song took the numbered name and did not overwrite the
    // first.
    EXPECT_EQ(readBytes(music(expected[0])), readBytes(media(QStringLiteral("b/song.mp3"))));
    EXPECT_EQ(readBytes(music(expected[1])), readBytes(media(QStringLiteral("a/song.mp3"))));
    EXPECT_EQ(readBytes(music(expected[3])), readBytes(media(QStringLiteral("plain.mp3"))));

    // FAT keeps times to two seconds: the copies are current all the same.
    const CliRun again = cli({QStringLiteral("sync")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.lines.last(), QStringLiteral("There is nothing to sync!"));

    // A copy cut short on the card is replaced.
    QFile cut(music(expected[3]));
    // The file keeps its name, so the sync has to look beyond names to find it.
    ASSERT_TRUE(cut.resize(100));
    cut.close();
    const CliRun mended = cli({QStringLiteral("sync")});
    EXPECT_EQ(mended.exitCode, 0) << mended.err.toStdString();
    // The cut file counts as a replacement, not as a copy, and its 4097 source bytes show as 4 Kb.
    EXPECT_TRUE(mended.lines.contains(QStringLiteral("Delete: 0 files (0 Kb)   Copy: 0 files (0 Kb)   Replace: 1 file (4 Kb)")));
    EXPECT_EQ(readBytes(music(expected[3])), readBytes(media(QStringLiteral("plain.mp3"))));
}

// Killed with SIGKILL in the middle of a copy: no partial file under a selected name, and
// the next sync copies only what is missing and removes the leftover.
TEST_F(FatPlayerCli, KilledInTheMiddleOfACopyThenSyncedAgain)
{
    // The small files come first and the big one last, which leaves time to catch its copy under
    // way.
    library({{QStringLiteral("one.mp3"), QStringLiteral("A"), QStringLiteral("One"), 2000},
             {QStringLiteral("two.mp3"), QStringLiteral("A"), QStringLiteral("Two"), 3000},
             {QStringLiteral("big.mp3"), QStringLiteral("A"), QStringLiteral("Big"), 40 * 1024 * 1024}});
    ASSERT_EQ(cli({QStringLiteral("mobile"), QStringLiteral("all")}).exitCode, 0);
    const QString bigName = QStringLiteral("A - Album - 01 - Big.mp3");

    QProcess sync;
    // Started without waiting for its end, unlike cli(), so the test can watch the card meanwhile.
    CliRunner(config()).start(sync, arguments({QStringLiteral("sync")}));
    ASSERT_TRUE(sync.waitForStarted());
    // Both small tracks done and the big one's temporary copy growing.
    const bool midCopy = waitUntil(
        [&] {
            // The unfinished copy has a hidden name, so the plain listing would miss it.
            const QStringList files = playerFiles(QDir::Hidden);
            return files.size() == 3 && files.filter(QStringLiteral(".velmora-partial-")).size() == 1;
        },
        120000);
    // Kill and wait come before the checks, so a failed check cannot leave the process running on
    // the card.
    sync.kill();
    sync.waitForFinished(30000);
    ASSERT_TRUE(midCopy) << playerFiles(QDir::Hidden).join(QLatin1Char(',')).toStdString();
    // A normal exit would mean that the sync ended before the kill, and the checks below would
    // prove nothing.
    ASSERT_EQ(sync.exitStatus(), QProcess::CrashExit);

    EXPECT_FALSE(QFileInfo::exists(music(bigName)));
    EXPECT_EQ(playerFiles(), (QStringList{QStringLiteral("A - Album - 01 - One.mp3"),
                                          QStringLiteral("A - Album - 01 - Two.mp3")}));

    const CliRun again = cli({QStringLiteral("sync")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // The two finished tracks are not copied again, and the leftover does not count under Delete.
    EXPECT_TRUE(again.lines.contains(QStringLiteral("Delete: 0 files (0 Kb)   Copy: 1 file (40 Mb)   Replace: 0 files (0 Kb)")))
        << again.out.toStdString();
    // Listed with hidden files, so a leftover partial copy would show here.
    EXPECT_EQ(playerFiles(QDir::Hidden), (QStringList{QStringLiteral("A - Album - 01 - Big.mp3"),
                                                      QStringLiteral("A - Album - 01 - One.mp3"),
                                                      QStringLiteral("A - Album - 01 - Two.mp3")}));
    EXPECT_EQ(readBytes(music(bigName)), readBytes(media(QStringLiteral("big.mp3"))));
    EXPECT_EQ(cli({QStringLiteral("sync")}).lines.last(), QStringLiteral("There is nothing to sync!"));
}

} // namespace
