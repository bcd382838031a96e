/*
 * Reads one file's tags in two steps: a trial opening that tells an unreadable file from an
 * untagged one, then the engine's own reading by the encoded path.
 */
#include "Id3TagSource.h"

#include "platform/FileSystem.h"
#include "platform/FileSystemName.h"
#include "tags/Id3Tag.h"

#include <QFile>

std::optional<TagFields> Id3TagSource::Read(const QString &path)
{
    // The engine reads a file it cannot open as untagged; intake must add nothing for it.
    QFile probe;
    if (!FileSystem::OpenForReading(path, probe))
        return std::nullopt;
    probe.close();

    const Id3Tag tag(FileSystemName::Encode(path).toStdString());
    const auto text = [](const std::string &utf8) { return QString::fromStdString(utf8); };
    TagFields fields;
    // Either tag version is enough. With neither, MediaIntake::ApplyTags ignores the texts below
    // and titles the track by its file name.
    fields.tagged = tag.ID3v1Exists() || tag.ID3v2Exists();
    fields.Title = text(tag.Title);
    fields.TrackNumber = text(tag.TrackNumber);
    fields.Band = text(tag.Band);
    fields.Artist = text(tag.Artist);
    fields.Album = text(tag.Album);
    fields.Genre = text(tag.Genre);
    fields.DiscNumber = text(tag.DiscNumber);
    fields.Year = text(tag.Year);
    return fields;
}
