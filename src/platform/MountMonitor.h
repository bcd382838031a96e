#pragma once

#include "MountEntry.h"

#include <QList>
#include <QObject>

class LibmountWatch;
class MountTable;
class VolumeInfoProvider;

// Turns changes of the mount table into arrivals and removals of drives, delivered on the
// thread that owns the monitor. A drive is named by its mount point.
class MountMonitor : public QObject {
    Q_OBJECT
public:
    MountMonitor(const MountTable &table, const VolumeInfoProvider &volumes,
                 QObject *parent = nullptr);
    ~MountMonitor() override;

    // Remembers the current mounts and starts watching the kernel's table. Returns false when
    // the kernel cannot be watched (Refresh still works when called).
    bool Start();
    void Stop();

    // Compares the mount table with the one seen last and reports the differences: removals
    // first, then arrivals, each in table order. A mount point remounted in between (a card
    // swapped) is reported as removed and arrived again.
    void Refresh();

signals:
    void DriveInserted(const QString &mountPoint, const QString &driveTypeName);
    void DriveRemoved(const QString &mountPoint);

private:
    const MountTable &table_;
    const VolumeInfoProvider &volumes_;
    QList<MountEntry> known_;
    LibmountWatch *watch_ = nullptr;
};
