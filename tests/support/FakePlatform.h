/*
 * Stands in for the system's mount table and volume queries with plain containers that a test
 * fills and changes at will. The two fakes share no state: mounting a point does not describe its
 * volume, and add() does not mount it, so a test that needs both sets both. Volume queries go
 * through one lookup by path, and the answers follow later edits of a record at once.
 */
#pragma once

#include "platform/MountTable.h"
#include "platform/VolumeInfoProvider.h"

#include <QDir>
#include <QHash>
#include <QList>

// A mount table the test edits directly.
class FakeMountTable : public MountTable {
public:
    QList<MountEntry> Mounts() const override { return mounts; }

    // Mounts `point` with a fresh mount ID, as the kernel would.
    void mount(const QString &point, const QString &source = QStringLiteral("/dev/sdz1"),
               const QString &fsType = QStringLiteral("vfat"))
    {
        // The ID goes up before it is used, so the first mount gets 101, and a point unmounted and
        // mounted again comes back with a different ID.
        mounts.append(MountEntry{++lastId, point, source, fsType});
    }
    void unmount(const QString &point)
    {
        mounts.removeIf([&](const MountEntry &m) { return m.mountPoint == point; });
    }

    QList<MountEntry> mounts;
    int lastId = 100;
};

// Volumes described by the test: one record per mount point. A path below a mount point
// belongs to it; anything else is on the volume of "/".
class FakeVolumeInfo : public VolumeInfoProvider {
public:
    struct Volume {
        DriveType driveType = DriveType::Removable;
        QString serial;
        QString label;
        VolumeStats stats{1000000, 400000, 4096, 7};
        bool statFails = false;
        quint64 device = 0;
    };

    std::optional<VolumeStats> Stat(const QString &path) const override
    {
        const Volume *volume = volumeOf(path);
        // An unknown path and a volume set to fail look the same to the caller.
        if (!volume || volume->statFails)
            return std::nullopt;
        return volume->stats;
    }
    std::optional<quint64> DeviceOf(const QString &path) const override
    {
        const Volume *volume = volumeOf(path);
        // statFails plays no part here: a volume whose figures cannot be read still has a device.
        // Paths outside the recorded volumes share device 1.
        return volume ? std::optional<quint64>(volume->device) : std::optional<quint64>(1);
    }
    DriveType DriveTypeOf(const MountEntry &mount) const override
    {
        const Volume *volume = volumeOf(mount.mountPoint);
        return volume ? volume->driveType : DriveType::Fixed;
    }
    QString SerialOf(const MountEntry &mount) const override
    {
        const Volume *volume = volumeOf(mount.mountPoint);
        return volume ? volume->serial : QString();
    }

    QString LabelOf(const MountEntry &mount) const override
    {
        const Volume *volume = volumeOf(mount.mountPoint);
        return volume ? volume->label : QString();
    }

    Volume &add(const QString &point, DriveType driveType = DriveType::Removable)
    {
        Volume &volume = volumes[point];
        volume.driveType = driveType;
        // The size already counts this record, so the first volume gets 1 + 10 = 11, clear of the
        // 1 that DeviceOf gives elsewhere. The returned reference may dangle once another volume
        // is added, because the hash can move its records.
        volume.device = static_cast<quint64>(volumes.size()) + 10;
        return volume;
    }

    QHash<QString, Volume> volumes;

private:
    const Volume *volumeOf(const QString &path) const
    {
        const QString clean = QDir::cleanPath(path);
        const Volume *best = nullptr;
        qsizetype bestLength = -1;
        for (auto it = volumes.cbegin(); it != volumes.cend(); ++it) {
            // The added slash keeps /media/player2 from counting as below /media/player. Keys are
            // compared as given, so mount points other than "/" are to be added without a trailing
            // slash.
            const QString prefix = it.key().endsWith(QLatin1Char('/')) ? it.key() : it.key() + QLatin1Char('/');
            const bool below = clean == it.key() || clean.startsWith(prefix);
            // The longest match wins, whatever the hash's order: with "/" and "/media/player"
            // recorded, /media/player/MUSIC fits both, and length 13 beats 1.
            if (below && it.key().size() > bestLength) {
                best = &it.value();
                bestLength = it.key().size();
            }
        }
        return best;
    }
};
