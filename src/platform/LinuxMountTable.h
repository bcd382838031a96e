#pragma once

#include "MountTable.h"

// The kernel's mount table of this process (/proc/self/mountinfo), read through libmount.
class LinuxMountTable : public MountTable {
public:
    QList<MountEntry> Mounts() const override;
};
