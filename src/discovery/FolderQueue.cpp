/*
 * Hands out queued folders oldest first, moving each path out before its slot is popped.
 */
#include "FolderQueue.h"

std::optional<QString> FolderQueue::TakeNext()
{
    if (folders_.empty())
        return std::nullopt;
    QString next = std::move(folders_.front());
    folders_.pop_front();
    return next;
}
