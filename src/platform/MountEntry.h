#pragma once

#include <QString>

// One line of the kernel's mount table.
struct MountEntry {
    int id = 0;          // the kernel's mount ID: a remount at the same place gets a new one
    QString mountPoint;  // absolute path, as the kernel reports it
    QString source;      // device path for block devices, otherwise a free text such as "tmpfs"
    QString fsType;      // "vfat", "tmpfs", "nfs4", ...
};
