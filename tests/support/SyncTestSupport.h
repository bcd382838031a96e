/*
 * Supplies the raw material of the sync tests: a small player profile, the same profile made
 * active for a mounted folder, and library entries backed by real files. addTrack writes
 * patternBytes to disk before it adds the entry, so a sync finds a source of the recorded size.
 */
#pragma once

#include "device/ActiveProfile.h"
#include "device/DeviceProfile.h"
#include "library/LibraryStore.h"
#include "support/FakePlayer.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QString>

// Empty patterns select the built-in names, such as AlBlu 07-15.mp3. A file type outside the two
// extension lists gets no name.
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

// Bytes that tell files apart: a pattern seeded by the file's number.
inline QByteArray patternBytes(qint64 size, int seed)
{
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    // Seed 1 gives 7, 38, 69 and so on; the pattern repeats after 256 bytes, and seeds 256 apart
    // give the same bytes.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 31 + seed * 7) & 0xff);
    return bytes;
}

// A library entry with a real local file of the given size.
inline const TrackInfo &addTrack(LibraryStore &db, const QString &folder, const QString &fileName,
                                 qint64 size, const QString &artist, const QString &title,
                                 const QString &trackNo = QStringLiteral("1"))
{
    const QString path = QDir(folder).filePath(fileName);
    // The seed is taken before the entry is added, so the first file of an empty library gets seed
    // 1.
    writeBytes(path, patternBytes(size, static_cast<int>(db.Count()) + 1));
    TrackInfo track;
    track.SetFileName(path);
    track.SetFilenum(db.FreeFileNo());
    track.Artist = artist;
    track.AlbumArtist = artist;
    track.Album = QStringLiteral("Album");
    track.Title = title;
    track.SetTrackNo(trackNo);
    track.FileSize = size;
    // The local track has been moved from, so the entry is read back from the library.
    return *db.Item(db.Add(std::move(track)));
}
