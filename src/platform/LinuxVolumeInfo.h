#pragma once

#include "VolumeInfoProvider.h"

// Volume questions answered by Linux: statvfs, stat, sysfs for the drive type, and the
// file-system UUID and label (libblkid, then udev's records).
class LinuxVolumeInfo : public VolumeInfoProvider {
public:
    std::optional<VolumeStats> Stat(const QString &path) const override;
    std::optional<quint64> DeviceOf(const QString &path) const override;
    DriveType DriveTypeOf(const MountEntry &mount) const override;
    QString SerialOf(const MountEntry &mount) const override;
    QString LabelOf(const MountEntry &mount) const override;

    // The file-system UUID of a device or image file, "" when none can be read.
    static QString UuidOf(const QString &device);
};
