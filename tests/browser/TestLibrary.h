#pragma once

#include "device/ActiveProfile.h"
#include "library/Tracks.h"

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

// Adds an audio or video entry (the extension decides) with the given names; the track
// artist defaults to the album artist.
inline TrackInfo &addEntry(Tracks &db, const QString &fileName, const QString &albumArtist,
                           const QString &album, const QString &artist = QString(),
                           const QString &trackNo = QStringLiteral("1"))
{
    auto track = std::make_unique<TrackInfo>();
    track->setFileName(fileName);
    track->AlbumArtist = albumArtist;
    track->Album = album;
    track->Artist = artist.isEmpty() ? albumArtist : artist;
    track->Title = fileName.section(QLatin1Char('/'), -1);
    track->setTrackNo(trackNo);
    track->setDiscNo(QStringLiteral("1"));
    track->setFilenum(db.FreeFileNo());
    return db.AddObj(std::move(track));
}
