#pragma once

#include "app/ProgramState.h"
#include "library/Tracks.h"

#include <QString>

#include <memory>

// A profile that plays mp3 and wma as audio and avi and mp4 as video; anything else is
// unsupported. Set as the current profile for the lifetime of the object.
class TestProfile {
public:
    TestProfile()
    {
        remoteProfile profile;
        profile.Key = QStringLiteral("TST");
        profile.Title = QStringLiteral("Test player");
        profile.SetAExtensions({QStringLiteral("mp3"), QStringLiteral("wma")});
        profile.SetVExtensions({QStringLiteral("avi"), QStringLiteral("mp4")});
        program().CurrentProfile = profile;
    }
    ~TestProfile() { program().CurrentProfile.reset(); }
    TestProfile(const TestProfile &) = delete;
    TestProfile &operator=(const TestProfile &) = delete;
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
