#include "MediaIntake.h"

#include "TagSource.h"
#include "device/MediaType.h"
#include "library/FileIsPresent.h"
#include "library/LibraryViews.h"
#include "library/NameFixer.h"
#include "library/Tracks.h"

namespace {

// A name-fixed tag text, or "(Unknown)" when the fixed text is empty.
QString knownOrUnknown(const QString &text)
{
    const QString fixed = NameFixer::FixName(text);
    return fixed.isEmpty() ? MediaIntake::Unknown() : fixed;
}

} // namespace

MediaIntake::MediaIntake(Tracks &db, LibraryViews &views, TagSource &tags)
    : db_(db), views_(views), tags_(tags)
{
}

bool MediaIntake::DSearch_File(const QString &fCode, const QString &fName)
{
    if (fCode != AudioCode())
        return false;
    switch (MediaTypeOfExtension(ExtensionOfPath(fName))) {
    case MediaAudio:
        return AddMusic(fName);
    case MediaVideo:
        return AddVideo(fName);
    default:
        return false;
    }
}

void MediaIntake::ApplyTags(TrackInfo &track, const TagFields &tags)
{
    if (!tags.tagged) {
        track.Title = track.sFilename();
        track.setTrackNo(QStringLiteral("1"));
        track.AlbumArtist = Unknown();
        track.Artist = Unknown();
        track.Album = Unknown();
        track.Genre = Unknown();
        track.setDiscNo(QStringLiteral("1"));
        track.Year = QString();
        return;
    }
    track.Title = knownOrUnknown(tags.Title);
    track.setTrackNo(tags.TrackNumber);
    track.AlbumArtist = knownOrUnknown(tags.Band);
    track.Artist = knownOrUnknown(tags.Artist);
    track.Album = knownOrUnknown(tags.Album);
    track.Genre = tags.Genre;
    track.setDiscNo(tags.DiscNumber);
    track.Year = tags.Year;
}

std::unique_ptr<TrackInfo> MediaIntake::TrackFromFile(const QString &path)
{
    const std::optional<TagFields> tags = tags_.Read(path);
    if (!tags)
        return nullptr;
    auto track = std::make_unique<TrackInfo>();
    track->setFileName(path);
    ApplyTags(*track, *tags);
    track->setFilenum(db_.FreeFileNo());
    return track;
}

bool MediaIntake::AddMusic(const QString &fName)
{
    if (db_.FileExists(fName))
        return false;
    // Nothing half-built: a file whose size or tags cannot be read is not added.
    const std::optional<qint64> size = FileSizeOf(fName);
    if (!size)
        return false;
    std::unique_ptr<TrackInfo> track = TrackFromFile(fName);
    if (!track)
        return false;
    track->FileSize = *size;
    const TrackInfo &added = db_.AddObj(std::move(track));
    views_.TrackAdded(added);
    return true;
}

bool MediaIntake::AddVideo(const QString &fName)
{
    if (db_.FileExists(fName))
        return false;
    const std::optional<qint64> size = FileSizeOf(fName);
    if (!size)
        return false;
    auto track = std::make_unique<TrackInfo>();
    track->setFileName(fName);
    track->FileSize = *size;
    track->Title = track->sFilename();
    track->Artist = VideoLabel();
    track->Album = VideoLabel();
    track->setFilenum(db_.FreeFileNo());
    // The views show a new video at their next refill.
    db_.AddObj(std::move(track));
    return true;
}
