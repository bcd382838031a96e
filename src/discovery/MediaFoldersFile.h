#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// MediaFolders.txt: the media folders, one path per line, in the order of the window's list.
class MediaFoldersFile {
public:
    explicit MediaFoldersFile(QString path);

    const QString &path() const { return path_; }
    bool exists() const;
    // The listed folders in file order; empty lines and repeats of an earlier line are left
    // out. A missing file lists nothing.
    QStringList Read() const;
    // The same from a stream holding the file's bytes.
    static QStringList ReadFrom(QIODevice &device);
    // Rewrites the file atomically; on failure the old file stays whole.
    bool Write(const QStringList &folders) const;

    // A line break in a folder's name would split its line in two: such a folder cannot be
    // listed, and the window refuses it with this message.
    static bool CanBeListed(const QString &folder);
    static QString LineBreakMessage();

    // The window's list rules: a folder is added once; removing one keeps the order of the rest.
    static bool AddFolder(QStringList &folders, const QString &folder);
    static bool RemoveFolder(QStringList &folders, const QString &folder);

private:
    QString path_;
};
