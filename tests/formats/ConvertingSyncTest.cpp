// "Convert for the player" end to end: velmora-cli scans FLAC, Ogg, Opus and M4A files made
// by GStreamer, and syncs them to a real tmpfs player whose profile plays only MP3.
#include "support/AudioKit.h"
#include "support/ScopedMount.h"
#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

// One song to generate. The format is both the argument for the generator and the file's
// extension; artist and title decide the file name expected on the player.
struct Source {
    const char *format;
    const char *artist;
    const char *title;
    double seconds;
};

// None of these is an mp3, so each one has to be converted. The tests compare with a literal 4 in
// several places, which must change together with this table.
const Source kSources[] = {
    {"flac", "Flo", "Lossless", 6.0},
    {"ogg", "Vera", "Vorbis", 6.0},
    {"opus", "Otto", "Opus", 6.0},
    {"m4a", "Mia", "Aac", 6.0},
};

// Home, configuration, cache and music sit side by side in one temporary folder, with the player
// mounted inside it. SetUp writes the profile and the songs, then each test scans, selects and
// syncs through separate runs of the program.
class ConvertingSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = dir.filePath(QStringLiteral("player"));
        QString whyNot;
        mount = ScopedMount::TmpfsPlayer(player, 16 * 1024 * 1024, whyNot);
        // Where the mount cannot be made the test is skipped, not failed, and the body does not
        // run because the skip happens in SetUp.
        if (!mount)
            GTEST_SKIP() << "no test mount: " << whyNot.toStdString();
        ASSERT_TRUE(QDir().mkpath(home()));
        QFile profiles(QDir(home()).filePath(QStringLiteral("Profiles.txt")));
        ASSERT_TRUE(profiles.open(QIODevice::WriteOnly));
        // Music may only be mp3, named by artist and title: the first song becomes "Flo -
        // Lossless.mp3". onPlayer builds the same name, so the two must be changed together.
        profiles.write("MP3|MP3 only|\\MUSIC|mp3|%ARTIST% - %TRACK%|\\VIDEO|avi|\r\n");
        // Closed explicitly so that the text is on disk before another process reads it.
        profiles.close();

        QDir().mkpath(music(QString()));
        for (const Source &source : kSources) {
            const QString format = QString::fromLatin1(source.format);
            ASSERT_TRUE(AudioKit::make(format, music(QStringLiteral("song.") + format), source.seconds,
                                       {QStringLiteral("title=") + QString::fromLatin1(source.title),
                                        QStringLiteral("artist=") + QString::fromLatin1(source.artist),
                                        QStringLiteral("album=Mixed"), QStringLiteral("tracknumber=4")}))
                << source.format;
        }
    }

    // Each call is a new process with a new runner, so the library, the selection and the
    // converted files pass from one step to the next only through the folders. The same options go
    // in front every time, which keeps the steps on one profile and one player.
    CliRun cli(const QStringList &args) const
    {
        CliRunner runner(dir.filePath(QStringLiteral("config")));
        runner.setVariable(QStringLiteral("XDG_CACHE_HOME"), cacheHome());
        return runner.run(QStringList{QStringLiteral("--home"), home(), QStringLiteral("--profile"),
                                      QStringLiteral("MP3"), QStringLiteral("--convert"), QStringLiteral("yes"),
                                      QStringLiteral("--drive"), player}
                          + args);
    }

    // The scan has to come first, since the selection works on the entries it stored. A failed
    // assertion ends only this helper.
    void scanAndSelectAll()
    {
        const CliRun scan = cli({QStringLiteral("scan"), music(QString())});
        ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
        const CliRun all = cli({QStringLiteral("mobile"), QStringLiteral("all")});
        ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    }

    // Every file below a folder, relative to it, with its modification time.
    static QMap<QString, QDateTime> filesBelow(const QString &folder)
    {
        // Keyed by relative path with the time as value, so comparing two of these maps reveals a
        // file that was added, removed or rewritten.
        QMap<QString, QDateTime> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The iterator has to be advanced first, because the file information belongs to the
            // entry returned last.
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), it.fileInfo().lastModified());
        }
        return files;
    }

    QString home() const { return dir.filePath(QStringLiteral("home")); }
    QString cacheHome() const { return dir.filePath(QStringLiteral("cache")); }
    QString music(const QString &name) const { return dir.filePath(QStringLiteral("music/") + name); }
    QString onPlayer(const Source &source) const
    {
        return player + QStringLiteral("/MUSIC/") + QString::fromLatin1(source.artist) + QStringLiteral(" - ")
               + QString::fromLatin1(source.title) + QStringLiteral(".mp3");
    }

    QTemporaryDir dir;
    QString player;
    // Declared after the temporary folder and therefore destroyed before it, so the mount object
    // is gone by the time the folder is deleted.
    std::unique_ptr<ScopedMount> mount;
};

TEST_F(ConvertingSync, EachFormatLandsAsAnMp3WithItsTagsAndASecondSyncConvertsNothing)
{
    scanAndSelectAll();
    const CliRun dry = cli({QStringLiteral("sync"), QStringLiteral("--dry-run")});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    // The match is case-sensitive and includes the space, so the closing "Convert: 4 files" is not
    // counted along with the four single lines.
    EXPECT_EQ(dry.lines.filter(QStringLiteral("convert ")).size(), 4) << dry.out.toStdString();
    EXPECT_TRUE(dry.lines.last().endsWith(QStringLiteral("   Convert: 4 files"))) << dry.lines.last().toStdString();

    const CliRun sync = cli({QStringLiteral("sync")});
    ASSERT_EQ(sync.exitCode, 0) << sync.err.toStdString() << sync.out.toStdString();
    for (const Source &source : kSources) {
        const QJsonObject mp3 = AudioKit::read(onPlayer(source));
        ASSERT_FALSE(mp3.isEmpty()) << source.format << " did not land as " << onPlayer(source).toStdString();
        // The length is compared with what the reader reports for the source, not with the 6
        // seconds asked for, because encoding can already have shifted it slightly. The tolerance
        // of 2 percent is about 0.12 seconds.
        const double length = AudioKit::read(music(QStringLiteral("song.") + QString::fromLatin1(source.format)))
                                  .value(QStringLiteral("length")).toDouble();
        EXPECT_NEAR(mp3.value(QStringLiteral("length")).toDouble(), length, length * 0.02) << source.format;
        EXPECT_EQ(mp3.value(QStringLiteral("title")).toString(), QString::fromLatin1(source.title));
        EXPECT_EQ(mp3.value(QStringLiteral("artist")).toString(), QString::fromLatin1(source.artist));
        EXPECT_EQ(mp3.value(QStringLiteral("album")).toString(), QStringLiteral("Mixed"));
    }
    EXPECT_EQ(filesBelow(player).size(), 4);

    // The converted files are kept: the next sync, even after the player lost one copy,
    // converts nothing again.
    const QString cache = cacheHome() + QStringLiteral("/Quarnell Inc/Velmora/converted");
    // Taken before the later syncs, to be compared with the state after them.
    const QMap<QString, QDateTime> cached = filesBelow(cache);
    EXPECT_EQ(cached.size(), 4);
    const CliRun again = cli({QStringLiteral("sync")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.lines.last(), QStringLiteral("There is nothing to sync!"));
    // Removes one copy from the player while its converted file stays in the cache, so the next
    // sync has something to copy but nothing to convert.
    ASSERT_TRUE(QFile::remove(onPlayer(kSources[0])));
    const CliRun refill = cli({QStringLiteral("sync")});
    EXPECT_EQ(refill.exitCode, 0) << refill.err.toStdString();
    EXPECT_EQ(refill.lines.filter(QStringLiteral("Copy: 1 file (")).size(), 1)
        << refill.out.toStdString();
    EXPECT_TRUE(refill.lines.filter(QStringLiteral("Convert:")).isEmpty()) << refill.out.toStdString();
    // Equal names and times show that no cached file was converted again or replaced.
    EXPECT_EQ(filesBelow(cache), cached);
    EXPECT_FALSE(AudioKit::read(onPlayer(kSources[0])).isEmpty());
}

TEST_F(ConvertingSync, ACorruptFileIsReportedAndTheRestIsSynced)
{
    // Written after SetUp made the good songs and before the scan, so it enters the library as a
    // fifth entry.
    QFile corrupt(music(QStringLiteral("broken.flac")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(QByteArray("fLaC") + QByteArray(40000, '\x5a'));
    corrupt.close();
    scanAndSelectAll();

    const CliRun sync = cli({QStringLiteral("sync")});
    // One failed conversion makes the whole sync end as incomplete with exit code 1, although the
    // four other songs are still delivered.
    EXPECT_EQ(sync.exitCode, 1);
    EXPECT_EQ(sync.err, QStringLiteral("velmora-cli: sync: Sync Incomplete!"));
    const QStringList failures = sync.lines.filter(QStringLiteral(" could not be converted: "));
    // An ASSERT, because the next check reads the first element and needs it to exist.
    ASSERT_EQ(failures.size(), 1) << sync.out.toStdString();
    EXPECT_TRUE(failures[0].startsWith(music(QStringLiteral("broken.flac"))));
    for (const Source &source : kSources)
        EXPECT_FALSE(AudioKit::read(onPlayer(source)).isEmpty()) << source.format;
    // Nothing half-converted on the player or in the cache.
    EXPECT_EQ(filesBelow(player).size(), 4);
    const QMap<QString, QDateTime> cached = filesBelow(cacheHome() + QStringLiteral("/Quarnell Inc/Velmora/converted"));
    // One file for each good song. The listing includes hidden files, so a remnant of the broken
    // one would raise the count.
    EXPECT_EQ(cached.size(), 4);
    for (const QString &name : cached.keys())
        EXPECT_FALSE(name.contains(QStringLiteral(".partial."))) << name.toStdString();
}

} // namespace
