#pragma once

#include "FolderWalk.h"

#include <QObject>
#include <QString>
#include <QStringList>


// Walks a folder tree and reports what it finds: first the number of folders it will visit,
// then, folder by folder, a start event, one event per file and an end event. Each folder
// comes before its subfolders, siblings in name order, the root last of all.
//
// Names starting with "." are hidden and neither reported nor descended into. With following
// on (the media walker), a symbolic link is followed only when what it leads to lies inside
// the searched folder, and it is reported by that real path (the root as given, then the
// real folders below it), so a link can neither lead out of the tree nor make a file count
// twice. Each folder is visited at most once per search, by device and inode, so link cycles
// end. Files are only reported, never filtered: the owner decides what to do with each.
class SearchDir : public QObject {
    Q_OBJECT
public:
    explicit SearchDir(QObject *parent = nullptr);

    void SetFollowSymlinks(bool follow) { followSymlinks_ = follow; }

    // One search of the tree under root; code comes back with every file. Returns when every
    // folder has been visited. Searches may nest (an event handler may start another); each
    // keeps its own folder list.
    void Search(const QString &root, const QString &code);
    // The same over a tree already listed (FolderWalk::List), with the walk's own link rule.
    void Search(FolderWalk walk, const QString &code);

    // Stops the file listing of the search in progress (and of any it is nested in): the
    // remaining folders still get their start and end events, but no further file is
    // reported. The next search is not affected.
    void Cancel();

    // The number of folders of the latest search.
    qint64 DirCountValue() const { return dirCount_; }

signals:
    void File(const QString &code, const QString &path);
    void DirCount(qint64 folderCount);
    void DirectoryStart(const QString &dName);
    void DirectoryEnd(const QString &dName);

private:
    void listFiles(const QString &dir, const QString &code, quint64 epoch, FolderWalk &walk);

    bool followSymlinks_ = true;
    quint64 cancelEpoch_ = 0;
    qint64 dirCount_ = 0;
};
