/*
 * Checks that preparing a data folder fills a new one with a copy of the shipped profile file,
 * which ProfileList can load, and leaves a profile file that is already there untouched.
 */
#include "device/ProfileList.h"
#include "session/DataFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DefaultProfiles, NewDataFolderGetsTheShippedProfiles)
{
    QTemporaryDir dir;
    const QString folder = DataFolder::Prepare(dir.filePath(QStringLiteral("new/velmora")));
    ASSERT_FALSE(folder.isEmpty());
    const QString shipped = DataFolder::DefaultProfiles();
    // With an empty path here, the comparison below could pass on two files that both read as
    // empty.
    ASSERT_FALSE(shipped.isEmpty());
    const QString copied = QDir(folder).filePath(QStringLiteral("Profiles.txt"));
    EXPECT_EQ(contents(copied), contents(shipped));
    ProfileList list;
    list.LoadProfiles(copied);
    EXPECT_FALSE(list.isEmpty());
}

TEST(DefaultProfiles, UsersOwnProfilesAreKept)
{
    QTemporaryDir dir;
    const QByteArray own = "OWN|My Player|\\M|mp3||\\V|avi||1\r\n";
    {
        // The inner block closes the file, so the bytes are on disk before Prepare looks at the
        // folder.
        QFile file(dir.filePath(QStringLiteral("Profiles.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(own);
    }
    ASSERT_FALSE(DataFolder::Prepare(dir.path()).isEmpty());
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("Profiles.txt"))), own);
}

} // namespace
