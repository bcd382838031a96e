#include "MediaIntake.h"

#include "TagSource.h"
#include "device/ActiveProfile.h"
#include "library/FileExtension.h"
#include "library/LibraryStore.h"
#include "library/NameFixer.h"
#include "platform/FileSystem.h"
#include "platform/FileSystemName.h"

namespace {

// A name-fixed tag text, or "(Unknown)" when the fixed text is empty.
QString knownOrUnknown(const QString &text, const QString &fixNames)
{
    const QString fixed = NameFixer::FixName(text, fixNames);
    return fixed.isEmpty() ? MediaIntake::Unknown() : fixed;
}

// The file name as a title. A byte of the name that is not UTF-8 is no text: it shows as
// U+FFFD there, while the entry's path keeps the byte.
QString titleOfName(const TrackInfo &track)
{
    return FileSystemName::Displayable(track.NameInFolder());
}

} // namespace

MediaIntake::MediaIntake(LibraryStore &db, TagSource &tags, const ActiveProfile &profile,
                         const QString &fixNames)
    : db_(db), tags_(tags), profile_(profile), fixNames_(fixNames)
{
}

bool MediaIntake::DSearch_File(const QString &code, const QString &path)
{
    // A rescan meets mostly files the library holds: they are passed over before any other
    // work.
    if (code != AudioCode() || db_.FileExists(path))
        return false;
    std::optional<TrackInfo> entry = EntryFor(path);
    return entry && Join(std::move(*entry));
}

std::optional<TrackInfo> MediaIntake::EntryFor(const QString &path)
{
    switch (profile_.TypeOfExtension(ExtensionOfPath(path))) {
    case MediaType::Audio:
        return TrackFromFile(path);
    case MediaType::Video:
        return VideoFromFile(path);
    case MediaType::Unsupported:
        break;
    }
    return std::nullopt;
}

bool MediaIntake::Join(TrackInfo entry)
{
    if (db_.FileExists(entry.FileName()))
        return false;
    entry.SetFilenum(db_.FreeFileNo());
    db_.Add(std::move(entry));
    return true;
}

void MediaIntake::ApplyTags(TrackInfo &track, const TagFields &tags, const QString &fixNames)
{
    if (!tags.tagged) {
        track.Title = titleOfName(track);
        track.SetTrackNo(QStringLiteral("1"));
        track.AlbumArtist = Unknown();
        track.Artist = Unknown();
        track.Album = Unknown();
        track.Genre = Unknown();
        track.SetDiscNo(QStringLiteral("1"));
        track.Year = QString();
        return;
    }
    track.Title = knownOrUnknown(tags.Title, fixNames);
    track.SetTrackNo(tags.TrackNumber);
    track.AlbumArtist = knownOrUnknown(tags.Band, fixNames);
    track.Artist = knownOrUnknown(tags.Artist, fixNames);
    track.Album = knownOrUnknown(tags.Album, fixNames);
    track.Genre = tags.Genre;
    track.SetDiscNo(tags.DiscNumber);
    track.Year = tags.Year;
}

std::optional<TrackInfo> MediaIntake::TrackFromFile(const QString &path)
{
    const std::optional<TagFields> tags = tags_.Read(path);
    if (!tags)
        return std::nullopt;
    // Nothing half-built: a file whose size cannot be read is not added. The reader
    // usually took the size as it opened the file.
    const std::optional<qint64> size = tags->fileSize ? tags->fileSize : FileSystem::RegularFileSize(path);
    if (!size)
        return std::nullopt;
    TrackInfo track;
    track.SetFileName(path);
    ApplyTags(track, *tags, fixNames_);
    track.FileSize = *size;
    return track;
}

std::optional<TrackInfo> MediaIntake::VideoFromFile(const QString &path)
{
    const std::optional<qint64> size = FileSystem::RegularFileSize(path);
    if (!size)
        return std::nullopt;
    TrackInfo track;
    track.SetFileName(path);
    track.FileSize = *size;
    track.Title = titleOfName(track);
    track.Artist = VideoLabel();
    track.Album = VideoLabel();
    return track;
}

bool MediaIntake::AddMusic(const QString &path)
{
    if (db_.FileExists(path))
        return false;
    std::optional<TrackInfo> track = TrackFromFile(path);
    return track && Join(std::move(*track));
}

bool MediaIntake::AddVideo(const QString &path)
{
    if (db_.FileExists(path))
        return false;
    std::optional<TrackInfo> track = VideoFromFile(path);
    return track && Join(std::move(*track));
}
