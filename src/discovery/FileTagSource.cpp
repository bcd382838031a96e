#include "FileTagSource.h"

#include "formats/AudioFormat.h"
#include "formats/FormatTagFile.h"
#include "library/FileExtension.h"
#include "platform/FileSystem.h"
#include "platform/FileSystemName.h"
#include "tags/Id3Tag.h"

namespace {

std::optional<TagFields> readWithTagLib(const QString &path)
{
    // TagLib is handed regular files only.
    const std::optional<qint64> size = FileSystem::RegularFileSize(path);
    if (!size)
        return std::nullopt;
    const std::optional<FormatTags> tags = FormatTagFile::ReadFields(path);
    if (!tags)
        return std::nullopt;
    // A file TagLib cannot make sense of enters the library as an untagged one.
    TagFields fields;
    fields.tagged = tags->tagged;
    fields.Title = tags->Title;
    fields.TrackNumber = tags->TrackNumber;
    fields.Band = tags->AlbumArtist;
    fields.Artist = tags->Artist;
    fields.Album = tags->Album;
    fields.Genre = tags->Genre;
    fields.DiscNumber = tags->DiscNumber;
    fields.Year = tags->Year;
    fields.fileSize = size;
    return fields;
}

} // namespace

std::optional<TagFields> FileTagSource::Read(const QString &path)
{
    if (IsTagLibFormat(AudioFormatOfExtension(ExtensionOfPath(path))))
        return readWithTagLib(path);

    const Id3Tag tag(FileSystemName::Encode(path).toStdString());
    // The engine reads a file it cannot open as untagged; intake must add nothing for it.
    if (!tag.FileOpened())
        return std::nullopt;
    const auto text = [](const std::string &utf8) { return QString::fromStdString(utf8); };
    TagFields fields;
    fields.tagged = tag.ID3v1Exists() || tag.ID3v2Exists();
    fields.Title = text(tag.Title);
    fields.TrackNumber = text(tag.TrackNumber);
    fields.Band = text(tag.Band);
    fields.Artist = text(tag.Artist);
    fields.Album = text(tag.Album);
    fields.Genre = text(tag.Genre);
    fields.DiscNumber = text(tag.DiscNumber);
    fields.Year = text(tag.Year);
    fields.fileSize = static_cast<qint64>(tag.OpenedFileSize());
    return fields;
}
