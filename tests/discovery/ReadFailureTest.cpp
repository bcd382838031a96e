// velmora-cli scan with a folder whose listing fails (EIO from a preloaded readdir): the folder
// counts as empty, the walk goes on, and the library is written.
#include "../library/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct FailureCase {
    const char *name;
    const char *failingFolder;  // below the music folder; "" for the music folder itself
    int entriesFirst;           // entries the listing gives before it fails
    const char *summary;
    QStringList found;
};

class ReadFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *name : {"music/a/one.mp3", "music/bad/two.mp3", "music/bad/three.mp3",
                                 "music/bad/sub/four.mp3", "music/c/five.mp3", "kept.mp3"})
            make(QString::fromUtf8(name));
        QDir().mkpath(home());
        QFile db(QDir(home()).filePath(QStringLiteral("Db.txt")));
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        db.write(("DBVersion=2\r\n" + dir.filePath(QStringLiteral("kept.mp3")) + "|g|b|b|al|y|01|kept|01|1\r\n").toUtf8());
    }
    void make(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not really audio");
    }
    QString home() const { return dir.filePath(QStringLiteral("home")); }

    QTemporaryDir dir;
};

TEST_P(ReadFailure, FolderThatCannotBeListedCountsAsEmptyAndTheScanGoesOn)
{
    const FailureCase &c = GetParam();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("VELMORA_HOME"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORA_READDIR_SHIM));
    // The sanitizer runtime wants to come first; the shim only forwards to it.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    env.insert(QStringLiteral("VELMORA_TEST_READDIR_EIO"),
               dir.filePath(QStringLiteral("music/") + QString::fromUtf8(c.failingFolder)));
    env.insert(QStringLiteral("VELMORA_TEST_READDIR_EIO_AFTER"), QString::number(c.entriesFirst));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELMORA_CLI), {QStringLiteral("--home"), home(), QStringLiteral("--profile"),
                                                QStringLiteral("GEN"), QStringLiteral("scan"),
                                                dir.filePath(QStringLiteral("music"))});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), QString::fromUtf8(c.summary));

    QFile db(QDir(home()).filePath(QStringLiteral("Db.txt")));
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
    Folders, ReadFailure,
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

} // namespace
