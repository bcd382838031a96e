#include "MediaFoldersFile.h"

#include "library/TextLineReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

MediaFoldersFile::MediaFoldersFile(QString path) : path_(std::move(path)) {}

bool MediaFoldersFile::exists() const
{
    return QFileInfo(path_).isFile();
}

QStringList MediaFoldersFile::Read() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadFrom(file);
}

QStringList MediaFoldersFile::ReadFrom(QIODevice &device)
{
    QStringList folders;
    QSet<QString> seen;
    TextLineReader reader(device);
    QString line;
    while (reader.next(line)) {
        if (line.isEmpty() || seen.contains(line))
            continue;
        seen.insert(line);
        folders << line;
    }
    return folders;
}

bool MediaFoldersFile::Write(const QStringList &folders) const
{
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString &folder : folders) {
        // A line break inside a name would split it into two entries; such a folder
        // cannot be listed here.
        if (folder.contains(QLatin1Char('\n')) || folder.contains(QLatin1Char('\r')))
            continue;
        bytes += folder.toUtf8() + "\r\n";
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool MediaFoldersFile::AddFolder(QStringList &folders, const QString &folder)
{
    if (folder.isEmpty() || folders.contains(folder))
        return false;
    folders << folder;
    return true;
}

bool MediaFoldersFile::RemoveFolder(QStringList &folders, const QString &folder)
{
    return folders.removeOne(folder);
}
