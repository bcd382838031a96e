#pragma once

#include "MountEntry.h"

#include <QList>

#include <optional>

// The current mounts of the system. The real table reads the kernel's; tests use a fake.
class MountTable {
public:
    virtual ~MountTable() = default;

    // Every mount, in the kernel's order (a later entry covers an earlier one at the same place).
    virtual QList<MountEntry> Mounts() const = 0;

    // The mount whose mount point is exactly `mountPoint` (after cleaning "//", "/." and a
    // trailing "/"); the topmost one when several are stacked there.
    std::optional<MountEntry> Find(const QString &mountPoint) const;
};
