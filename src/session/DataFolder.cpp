/*
 * Picks the data folder, makes sure it exists and seeds it with a default profile list. The
 * sources are tried in a fixed order, and the first that is not empty wins.
 */
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString DataFolder::Prepare(const QString &overrideFolder)
{
    QString folder = overrideFolder;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("VELMORA_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath also succeeds when the folder already exists, so later runs pass here.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    // An absolute path keeps its meaning if the working directory changes later.
    folder = QDir(folder).absolutePath();

    const QString profiles = QDir(folder).filePath(QStringLiteral("Profiles.txt"));
    const QString shipped = DefaultProfiles();
    // An existing Profiles.txt is never overwritten. A failed copy is not reported: the folder is
    // still returned.
    if (!QFileInfo::exists(profiles) && !shipped.isEmpty())
        QFile::copy(shipped, profiles);
    return folder;
}

QString DataFolder::DefaultProfiles()
{
    const QStringList candidates{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Profiles.txt")),
        QStringLiteral(VELMORA_INSTALL_DATA_DIR "/Profiles.txt"),
        QStringLiteral(VELMORA_SOURCE_DATA_DIR "/Profiles.txt"),
    };
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}
