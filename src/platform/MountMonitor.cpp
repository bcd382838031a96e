/*
 * Keeps the last seen mount list in known_ and reports how a fresh one differs from it. Start
 * takes the first list without reporting it, then lets LibmountWatch call Refresh on each change.
 * Mounts are matched by kernel ID, not by path, so a new mount at an old path counts as a removal
 * and an arrival.
 */
#include "MountMonitor.h"

#include "DriveType.h"
#include "LibmountWatch.h"
#include "MountTable.h"
#include "VolumeInfoProvider.h"

#include <QSet>

namespace {

QSet<int> idsOf(const QList<MountEntry> &mounts)
{
    QSet<int> ids;
    for (const MountEntry &mount : mounts)
        ids.insert(mount.id);
    return ids;
}

} // namespace

MountMonitor::MountMonitor(const MountTable &table, const VolumeInfoProvider &volumes,
                           QObject *parent)
    : QObject(parent), table_(table), volumes_(volumes)
{
}

MountMonitor::~MountMonitor() = default;

bool MountMonitor::Start()
{
    Stop();
    // Taken before the watch opens: a mount that changes in between still differs from known_ and
    // is reported by the next Refresh.
    known_ = table_.Mounts();
    watch_ = new LibmountWatch(this);
    connect(watch_, &LibmountWatch::Changed, this, &MountMonitor::Refresh);
    return watch_->isOpen();
}

void MountMonitor::Stop()
{
    // known_ stays, so a Refresh called after Stop still compares with the last list.
    delete watch_;
    watch_ = nullptr;
}

void MountMonitor::Refresh()
{
    // The handlers may yield to the event loop and so re-enter here: settle the new table
    // before reporting anything.
    const QList<MountEntry> now = table_.Mounts();
    const QSet<int> before = idsOf(known_);
    const QSet<int> after = idsOf(now);
    QList<MountEntry> removed;
    QList<MountEntry> arrived;
    for (const MountEntry &mount : known_) {
        if (!after.contains(mount.id))
            removed.append(mount);
    }
    for (const MountEntry &mount : now) {
        if (!before.contains(mount.id))
            arrived.append(mount);
    }
    known_ = now;

    for (const MountEntry &mount : removed)
        emit DriveRemoved(mount.mountPoint);
    for (const MountEntry &mount : arrived)
        emit DriveInserted(mount.mountPoint, DriveTypeName(volumes_.DriveTypeOf(mount)));
}
