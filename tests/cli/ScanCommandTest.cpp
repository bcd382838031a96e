// velmora-cli scan, run as a program on temporary folders.
#include "support/CliRunner.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets its own temporary folder with home, config and music side by side, since
// GoogleTest builds a new fixture object for every test. Runs inside one test share that folder,
// so a second cli() call finds the library the first one left, while nothing carries over to
// another test.
class ScanCommand : public ::testing::Test {
protected:
    CliRun cli(const QStringList &args) const
    {
        return CliRunner(config()).run(QStringList{QStringLiteral("--home"), home()} + args);
    }
    QString home() const { return dir.filePath(QStringLiteral("home")); }
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString music(const QString &relative = QString()) const
    {
        return dir.filePath(QStringLiteral("music/") + relative);
    }
    // Creates the parent folders first, since opening a QFile for writing makes no folders. The
    // check is EXPECT_TRUE because ASSERT_TRUE returns without a value and does not compile in a
    // function that returns a QString.
    QString file(const QString &relative, const QByteArray &bytes = "not really audio")
    {
        const QString path = music(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A database that is absent reads as empty, so a check that a name is not contained needs
    // another check beside it that the library was written.
    QByteArray db() const
    {
        QFile f(QDir(home()).filePath(QStringLiteral("Db.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeHomeFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(home());
        QFile f(QDir(home()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(ScanCommand, ScansNamedFoldersWritesTheLibraryAndCountsWhatItSaw)
{
    file(QStringLiteral("a/one.mp3"));
    file(QStringLiteral("a/two.WMA"));
    file(QStringLiteral("b/clip.avi"));
    file(QStringLiteral("b/notes.txt"));
    file(QStringLiteral(".hidden/three.mp3"));

    CliRun r = cli({QStringLiteral("--profile"), QStringLiteral("GEN"), QStringLiteral("scan"), music()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("scanned 4 files, added 3 entries, library holds 3 entries"));
    const QByteArray written = db();
    EXPECT_TRUE(written.startsWith("DBVersion=2\r\n"));
    // One version line and three entries make four line ends, so the last entry is closed by one
    // as well.
    EXPECT_EQ(written.count("\r\n"), 4);
    EXPECT_TRUE(written.contains("/music/a/one.mp3|(Unknown)|(Unknown)|(Unknown)|(Unknown)||01|one.mp3|01|"));
    EXPECT_TRUE(written.contains("/music/b/clip.avi|||(Video)|(Video)||00|clip.avi||"));
    // The profile given for this run is not stored.
    EXPECT_FALSE(QDir(config()).exists(QStringLiteral("Quarnell Inc/Velmora.conf")));

    // A second run finds nothing new.
    r = cli({QStringLiteral("--profile"), QStringLiteral("GEN"), QStringLiteral("scan"), music(QStringLiteral("a"))});
    // Both files in a are already known, so none is added, and clip.avi stays in the library
    // though its folder b was not part of this scan.
    EXPECT_EQ(r.out, QStringLiteral("scanned 2 files, added 0 entries, library holds 3 entries"));
}

TEST_F(ScanCommand, WithoutFoldersScansTheMediaFoldersListAndDropsGoneFiles)
{
    file(QStringLiteral("x/kept.mp3"));
    const QString gone = file(QStringLiteral("x/gone.mp3"));
    ASSERT_EQ(cli({QStringLiteral("--profile"), QStringLiteral("GEN"), QStringLiteral("scan"), music(QStringLiteral("x"))}).exitCode, 0);
    QFile::remove(gone);
    file(QStringLiteral("y/new.mp3"));
    writeHomeFile(QStringLiteral("MediaFolders.txt"), (music(QStringLiteral("y")) + "\r\n/nonexistent-drive/x\r\n").toUtf8());

    const CliRun r = cli({QStringLiteral("--profile"), QStringLiteral("GEN"), QStringLiteral("scan")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Only y/new.mp3 is scanned: x is not in the list, and the folder that does not exist is
    // passed over. The library goes from 2 entries to 2 - 1 + 1 = 2, so gone.mp3 is dropped even
    // though its folder was not scanned.
    EXPECT_EQ(r.out, QStringLiteral("scanned 1 files, added 1 entries, library holds 2 entries"));
    EXPECT_FALSE(db().contains("gone.mp3"));
    EXPECT_TRUE(db().contains("new.mp3"));
}

// A rescan takes the media folders' listings as the word on which files are still there,
// but a name a listing does not show as a plain file (a link, a hidden file) is asked about.
TEST_F(ScanCommand, RescanDropsWhatTheListingsMissAndKeepsLinksAndHiddenFiles)
{
    const QString kept = file(QStringLiteral("m/kept.mp3"));
    const QString hidden = file(QStringLiteral("m/.hidden.mp3"));
    const QString real = file(QStringLiteral("elsewhere/real.mp3"));
    file(QStringLiteral("m/sub/other.mp3"));
    const QString link = music(QStringLiteral("m/link.mp3"));
    ASSERT_TRUE(QFile::link(real, link));
    QByteArray lines = "DBVersion=2\r\n";
    int number = 0;
    // Three of the six paths exist and three do not; the missing ones lie in a scanned folder, in
    // its subfolder and in a folder that is not there at all.
    for (const QString &path : {kept, hidden, link, music(QStringLiteral("m/gone.mp3")),
                                music(QStringLiteral("m/sub/gone.mp3")), music(QStringLiteral("m/nofolder/gone.mp3"))})
        lines += (path + QStringLiteral("|g|x|x|al|y|1|t|1|%1\r\n").arg(++number)).toUtf8();
    writeHomeFile(QStringLiteral("Db.txt"), lines);
    // A trailing separator names the folder as the user typed it in.
    writeHomeFile(QStringLiteral("MediaFolders.txt"), (music(QStringLiteral("m/")) + "\r\n").toUtf8());

    const CliRun r = cli({QStringLiteral("--profile"), QStringLiteral("GEN"), QStringLiteral("scan")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // kept.mp3 and sub/other.mp3 are the two files scanned; the hidden file and the link are not
    // counted but keep their entries. Of 6 entries 3 go and other.mp3 comes in, which gives 4.
    EXPECT_EQ(r.out, QStringLiteral("scanned 2 files, added 1 entries, library holds 4 entries"));
    const QByteArray written = db();
    EXPECT_FALSE(written.contains("gone.mp3"));
    for (const QString &path : {kept, hidden, link, music(QStringLiteral("m/sub/other.mp3"))})
        EXPECT_TRUE(written.contains(path.toUtf8())) << path.toStdString();
}

TEST_F(ScanCommand, OlderDatabaseIsKeptAsBackup)
{
    const QByteArray older = "DBVersion=1\r\nC:\\x.mp3|Rock\r\n";
    writeHomeFile(QStringLiteral("Db.txt"), older);
    file(QStringLiteral("a.mp3"));
    const CliRun r = cli({QStringLiteral("--profile"), QStringLiteral("GEN"), QStringLiteral("scan"), music()});
    // A count of 1 shows that the entry of the version 1 file was not taken over into the new
    // library.
    EXPECT_EQ(r.out, QStringLiteral("scanned 1 files, added 1 entries, library holds 1 entries"));
    QFile backup(QDir(home()).filePath(QStringLiteral("Db.txt.bak")));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), older);
}

struct FailureCase {
    const char *name;
    QStringList args;  // "@" stands for the music folder
    int exitCode;
    const char *message;
};

class ScanCommandFailures : public ScanCommand, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScanCommandFailures, SaysWhatIsWrongOnOneLine)
{
    // The file must exist for the file_as_folder case, where @/a.mp3 has to be refused for being a
    // file and not for being absent.
    file(QStringLiteral("a.mp3"));
    QStringList args = GetParam().args;
    args.replaceInStrings(QStringLiteral("@"), music());
    const CliRun r = cli(args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(db().isEmpty());
}

// Bad profiles and folders end with 1, an option the command does not know with 2. The no_profile
// case relies on the fresh config folder, where no profile is stored yet.
INSTANTIATE_TEST_SUITE_P(
    Args, ScanCommandFailures,
    ::testing::Values(
        FailureCase{"no_profile", {"scan", "@"}, 1, "no device profile chosen"},
        FailureCase{"unknown_profile", {"--profile", "NOPE", "scan", "@"}, 1, "unknown profile 'NOPE'"},
        FailureCase{"missing_folder", {"--profile", "GEN", "scan", "@/nothere"}, 1, "not a folder"},
        FailureCase{"file_as_folder", {"--profile", "GEN", "scan", "@/a.mp3"}, 1, "not a folder"},
        FailureCase{"unknown_option", {"--profile", "GEN", "scan", "--fast"}, 2, "unknown option"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
