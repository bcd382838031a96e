#pragma once

#include "DriveType.h"
#include "MountEntry.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// What statvfs tells about the file system holding a path.
struct VolumeStats {
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;   // free to an ordinary user
    qint64 blockSize = 0;   // the allocation unit
    quint64 fsid = 0;
};

// Questions about volumes that only the system can answer. The real provider asks Linux;
// tests use a fake to "insert" a drive of any type or a card with any serial.
class VolumeInfoProvider {
public:
    virtual ~VolumeInfoProvider() = default;

    virtual std::optional<VolumeStats> Stat(const QString &path) const = 0;
    // The device number of the file system holding `path` (st_dev); equal numbers mean the
    // same volume.
    virtual std::optional<quint64> DeviceOf(const QString &path) const = 0;
    // The kind of drive behind a mount.
    virtual DriveType DriveTypeOf(const MountEntry &mount) const = 0;
    // The volume's serial as signed decimal text, "" when it cannot be told.
    virtual QString SerialOf(const MountEntry &mount) const = 0;
    // The file system's label ("PLAYER"), "" when it has none or it cannot be told.
    virtual QString LabelOf(const MountEntry &) const { return QString(); }
};
