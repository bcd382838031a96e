/*
 * Reads and writes the list of media folders as lines of encoded paths, and holds the rules for
 * changing such a list in memory. Read and ReadFrom turn lines into unique folders, and Write
 * turns them back. AddFolder and RemoveFolder change only the caller's list, so the caller must
 * call Write to keep the change.
 */
#include "MediaFoldersFile.h"

#include "library/TextLineCodec.h"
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
    QByteArray bytes;
    while (reader.nextBytes(bytes)) {
        const QString line = TextLineCodec::DecodePath(bytes);
        // Compared after decoding: the lines "/a", "", "/b", "/a" give "/a" and "/b".
        if (line.isEmpty() || seen.contains(line))
            continue;
        seen.insert(line);
        folders << line;
    }
    return folders;
}

bool MediaFoldersFile::Write(const QStringList &folders) const
{
    // QSaveFile writes to a temporary file that takes the old one's place only in commit, so each
    // earlier return leaves the old list as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString &folder : folders) {
        // Skipped rather than failing the whole write: the other folders are still kept.
        if (!CanBeListed(folder))
            continue;
        bytes += TextLineCodec::EncodePath(folder) + "\r\n";
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool MediaFoldersFile::CanBeListed(const QString &folder)
{
    return !folder.contains(QLatin1Char('\n')) && !folder.contains(QLatin1Char('\r'));
}

QString MediaFoldersFile::LineBreakMessage()
{
    return QStringLiteral("This folder cannot be added: its name holds a line break, which the "
                          "list of media folders cannot keep. Rename the folder, then add it again.");
}

bool MediaFoldersFile::AddFolder(QStringList &folders, const QString &folder)
{
    // Folders are compared as exact text, so "/m" and "/m/" count as two.
    if (folder.isEmpty() || !CanBeListed(folder) || folders.contains(folder))
        return false;
    folders << folder;
    return true;
}

bool MediaFoldersFile::RemoveFolder(QStringList &folders, const QString &folder)
{
    return folders.removeOne(folder);
}
