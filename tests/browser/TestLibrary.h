#pragma once

#include "device/ActiveProfile.h"
#include "library/LibraryStore.h"

#include <QString>

#include <memory>

// A profile that plays mp3 and wma as audio and avi and mp4 as video; anything else is
// unsupported. `active` holds it as the current profile.
struct TestProfile {
    static DeviceProfile Make()
    {
        DeviceProfile profile;
        profile.Key = QStringLiteral("TST");
        profile.Title = QStringLiteral("Test player");
        profile.SetAExtensions({QStringLiteral("mp3"), QStringLiteral("wma")});
        profile.SetVExtensions({QStringLiteral("avi"), QStringLiteral("mp4")});
        return profile;
    }
    TestProfile() { active.SetProfile(Make()); }

    ActiveProfile active;
};

// An audio or video entry (the extension decides) with the given names, not in a library;
// the track artist defaults to the album artist.
inline TrackInfo makeEntry(const QString &fileName, const QString &albumArtist, const QString &album,
                           const QString &artist = QString(), const QString &trackNo = QStringLiteral("1"))
{
    TrackInfo track;
    track.SetFileName(fileName);
    track.AlbumArtist = albumArtist;
    track.Album = album;
    track.Artist = artist.isEmpty() ? albumArtist : artist;
    track.Title = fileName.section(QLatin1Char('/'), -1);
    track.SetTrackNo(trackNo);
    track.SetDiscNo(QStringLiteral("1"));
    return track;
}

// The same entry added to the library, with the next free file number and the given size.
inline const TrackInfo &addEntry(LibraryStore &db, const QString &fileName, const QString &albumArtist,
                                 const QString &album, const QString &artist = QString(),
                                 const QString &trackNo = QStringLiteral("1"), qint64 fileSize = 0)
{
    TrackInfo track = makeEntry(fileName, albumArtist, album, artist, trackNo);
    track.FileSize = fileSize;
    track.SetFilenum(db.FreeFileNo());
    return *db.Item(db.Add(std::move(track)));
}
