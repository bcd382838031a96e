#pragma once

#include <QString>
#include <QtGlobal>

#include <deque>
#include <optional>

// Folders waiting to be scanned, in the order they were queued, with no limit on their
// number. A folder leaves the queue when its scan starts, so a second queue run started
// while the first is suspended (a rebuild during a scan) takes the next folders, and no
// queued folder is scanned twice or skipped.
class FolderQueue {
public:
    void QueueFolder(const QString &path) { folders_.push_back(path); }
    std::optional<QString> TakeNext();
    bool isEmpty() const { return folders_.empty(); }
    qint64 size() const { return static_cast<qint64>(folders_.size()); }

    // The folder being scanned now; "" when no queue run is in progress.
    QString CurrentWorkingFolder;

private:
    std::deque<QString> folders_;
};
