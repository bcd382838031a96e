#pragma once

#include "device/ActiveProfile.h"
#include "device/DeviceProfile.h"
#include "library/Tracks.h"
#include "platform/DriveType.h"
#include "platform/VolumeInfo.h"
#include "platform/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

inline DeviceProfile makeProfile(const QString &audioPattern = QString(),
                                 const QString &videoPattern = QString())
{
    DeviceProfile profile;
    profile.Key = QStringLiteral("TST");
    profile.Title = QStringLiteral("Test Player");
    profile.AudioPath = QStringLiteral("/MUSIC");
    profile.VideoPath = QStringLiteral("/VIDEO");
    profile.AudioNamePattern = audioPattern;
    profile.VideoNamePattern = videoPattern;
    profile.SetAExtensions({QStringLiteral("mp3"), QStringLiteral("wma")});
    profile.SetVExtensions({QStringLiteral("avi"), QStringLiteral("mp4")});
    return profile;
}

// The profile made current for a player mounted at drive, as choosing it would.
inline ActiveProfile activeProfile(const DeviceProfile &profile, const QString &drive)
{
    ActiveProfile active;
    active.SetRemoteDrive(drive);
    active.SetProfile(profile);
    return active;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes that tell files apart: a pattern seeded by the file's number.
inline QByteArray patternBytes(qint64 size, int seed)
{
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 31 + seed * 7) & 0xff);
    return bytes;
}

// A library entry with a real local file of the given size.
inline TrackInfo &addTrack(Tracks &db, const QString &folder, const QString &fileName,
                           qint64 size, const QString &artist, const QString &title,
                           const QString &trackNo = QStringLiteral("1"))
{
    const QString path = QDir(folder).filePath(fileName);
    writeBytes(path, patternBytes(size, static_cast<int>(db.Count()) + 1));
    TrackInfo &track = db.Add();
    track.setFileName(path);
    track.setFilenum(db.FreeFileNo());
    track.Artist = artist;
    track.AlbumArtist = artist;
    track.Album = QStringLiteral("Album");
    track.Title = title;
    track.setTrackNo(trackNo);
    track.FileSize = size;
    return track;
}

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
