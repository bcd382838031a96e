#pragma once

#include "platform/DriveType.h"
#include "platform/VolumeInfo.h"
#include "support/FakePlatform.h"

#include <QString>

#include <utility>

// A player mounted at a mount point of the fake platform; the test sets its figures and
// inserts or pulls it.
class FakePlayer {
public:
    explicit FakePlayer(QString point = QStringLiteral("/media/player")) : point_(std::move(point))
    {
        FakeVolumeInfo::Volume &card = volumes.add(point_, DriveType::Removable);
        card.serial = QStringLiteral("1234");
        card.stats = VolumeStats{64LL * 1024 * 1024, 64LL * 1024 * 1024, 4096, 5};
        cardDevice_ = card.device;
        setPresent(true);
    }

    // Pulling the card unmounts it: the mount point then shows the folder below it, on
    // another device, and statvfs no longer reaches the card.
    void setPresent(bool present)
    {
        mounts.unmount(point_);
        if (present)
            mounts.mount(point_);
        card().statFails = !present;
        card().device = present ? cardDevice_ : cardDevice_ + 1000;
    }
    FakeVolumeInfo::Volume &card() { return volumes.volumes[point_]; }
    const QString &point() const { return point_; }
    const PlayerVolume &volume() const { return volume_; }

    FakeMountTable mounts;
    FakeVolumeInfo volumes;

private:
    QString point_;
    quint64 cardDevice_ = 0;
    PlayerVolume volume_{mounts, volumes, {}};
};
