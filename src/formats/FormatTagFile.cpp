/*
 * Reads and writes tags through TagLib's format-neutral property map, so that one set of keys
 * serves all the formats. The path's extension picks the TagLib class in openFile; both public
 * reads share readTags and differ only in whether the audio properties are parsed. Write starts
 * from the properties already in the file and changes the eight fields in a temporary copy, which
 * FileReplacer puts in place of the file.
 */
#include "FormatTagFile.h"

#include "platform/FileSystemName.h"
#include "tags/FileReplacer.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <memory>

namespace {

// TagLib's own file class for a format. An Ogg file may hold Vorbis, Opus or FLAC whatever
// its extension says, so each is tried in turn. Without `figures` the audio properties are
// not read.
std::unique_ptr<TagLib::File> openFile(const QByteArray &path, AudioFormat format, bool figures = true)
{
    const char *name = path.constData();
    // The fold runs left to right and the first valid candidate wins. Later ones are still
    // constructed, then dropped; when none is valid the result is null.
    const auto firstValid = [](auto... candidates) -> std::unique_ptr<TagLib::File> {
        std::unique_ptr<TagLib::File> found;
        const auto consider = [&found](std::unique_ptr<TagLib::File> file) {
            if (!found && file->isValid())
                found = std::move(file);
        };
        (consider(candidates()), ...);
        return found;
    };
    switch (format) {
    case AudioFormat::Flac:
        return std::make_unique<TagLib::FLAC::File>(name, figures);
    case AudioFormat::OggVorbis:
    case AudioFormat::Opus:
        return firstValid([=] { return std::make_unique<TagLib::Ogg::Vorbis::File>(name, figures); },
                          [=] { return std::make_unique<TagLib::Ogg::Opus::File>(name, figures); },
                          [=] { return std::make_unique<TagLib::Ogg::FLAC::File>(name, figures); });
    case AudioFormat::Mp4:
        return std::make_unique<TagLib::MP4::File>(name, figures);
    case AudioFormat::Wma:
        return std::make_unique<TagLib::ASF::File>(name, figures);
    case AudioFormat::Wav:
        return std::make_unique<TagLib::RIFF::WAV::File>(name, figures);
    // No TagLib class is chosen for these, and callers treat the null result like a file that
    // TagLib could not parse.
    case AudioFormat::Mp3:
    case AudioFormat::Other:
        break;
    }
    return nullptr;
}

AudioFormat formatOfPath(const QString &path)
{
    // Lower-cased because AudioFormatOfExtension compares exactly: "Song.FLAC" gives "flac".
    return AudioFormatOfExtension(QFileInfo(path).suffix().toLower());
}

// Only the first of several values is returned, so a track with two ARTIST entries shows one.
// to8Bit(true) asks for UTF-8, which is what fromStdString expects.
QString firstValue(const TagLib::PropertyMap &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->second.isEmpty())
        return QString();
    return QString::fromStdString(it->second.front().to8Bit(true)).trimmed();
}

// "3/12" gives "3": the library keeps the number alone, as the MP3 engine does.
QString numberPart(const QString &text)
{
    return text.section(QLatin1Char('/'), 0, 0).trimmed();
}

// Replacing puts a single value in place of all those the key had. An empty value erases the key
// rather than leaving an empty entry.
void store(TagLib::PropertyMap &map, const char *key, const QString &value)
{
    if (value.isEmpty())
        map.erase(key);
    else
        map.replace(key, TagLib::StringList(TagLib::String(value.toStdString(), TagLib::String::UTF8)));
}

// Three results are possible: none when the file cannot be opened, a default FormatTags with
// readable false when TagLib cannot use it, and a filled one otherwise.
std::optional<FormatTags> readTags(const QString &path, bool figures)
{
    FormatTags tags;
    const std::unique_ptr<TagLib::File> file = openFile(FileSystemName::Encode(path), formatOfPath(path), figures);
    if (!file || !file->isValid()) {
        // Only a file that TagLib could not use pays for a second open, to tell a file that
        // cannot be read from one that holds no format TagLib knows.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            return std::nullopt;
        return tags;
    }
    tags.readable = true;
    const TagLib::PropertyMap map = file->properties();
    tags.Title = firstValue(map, "TITLE");
    tags.Artist = firstValue(map, "ARTIST");
    tags.AlbumArtist = firstValue(map, "ALBUMARTIST");
    tags.Album = firstValue(map, "ALBUM");
    tags.TrackNumber = numberPart(firstValue(map, "TRACKNUMBER"));
    tags.DiscNumber = numberPart(firstValue(map, "DISCNUMBER"));
    // A full date is cut to its year: "1997-05-12" gives "1997".
    tags.Year = firstValue(map, "DATE").left(4);
    tags.Genre = firstValue(map, "GENRE");
    // Judged on the trimmed fields above, so a file whose only property is a comment, or whose
    // title is all blanks, counts as untagged.
    tags.tagged = !(tags.Title.isEmpty() && tags.Artist.isEmpty() && tags.AlbumArtist.isEmpty()
                    && tags.Album.isEmpty() && tags.TrackNumber.isEmpty()
                    && tags.DiscNumber.isEmpty() && tags.Year.isEmpty() && tags.Genre.isEmpty());
    // Null when the properties were not read, which leaves the figures at 0.
    if (const TagLib::AudioProperties *audio = file->audioProperties()) {
        tags.Length = audio->lengthInMilliseconds() / 1000.0;
        tags.BitRate = audio->bitrate();
        tags.SampleRate = audio->sampleRate();
        tags.Channels = audio->channels();
    }
    return tags;
}

} // namespace

std::optional<FormatTags> FormatTagFile::Read(const QString &path)
{
    return readTags(path, true);
}

std::optional<FormatTags> FormatTagFile::ReadFields(const QString &path)
{
    return readTags(path, false);
}

QString FormatTagFile::Write(const QString &path, const FormatTags &values)
{
    // Taken from the real path, so the choice of format does not depend on how the temporary copy
    // is named.
    const AudioFormat format = formatOfPath(path);
    if (!IsTagLibFormat(format))
        return path + QStringLiteral(": not a format written through TagLib");
    FileReplacer replacer(FileSystemName::Encode(path).toStdString());
    const TagWriteResult result = replacer.replaceEdited([&](const std::string &tempPath) -> std::string {
        const std::unique_ptr<TagLib::File> file = openFile(QByteArray::fromStdString(tempPath), format);
        // The messages name the real path, not the temporary copy the caller knows nothing about.
        if (!file || !file->isValid())
            return FileSystemName::Encode(path).toStdString() + ": the file's format is not understood";
        // Starting from the existing properties keeps those not listed below, since setProperties
        // takes the map as the complete new set.
        TagLib::PropertyMap map = file->properties();
        store(map, "TITLE", values.Title);
        store(map, "ARTIST", values.Artist);
        store(map, "ALBUMARTIST", values.AlbumArtist);
        store(map, "ALBUM", values.Album);
        store(map, "TRACKNUMBER", values.TrackNumber);
        store(map, "DISCNUMBER", values.DiscNumber);
        store(map, "GENRE", values.Genre);
        // A full date whose year is the one asked for stays as it is.
        if (values.Year.isEmpty() || firstValue(map, "DATE").left(4) != values.Year)
            store(map, "DATE", values.Year);
        file->setProperties(map);
        if (!file->save())
            return FileSystemName::Encode(path).toStdString() + ": the tags could not be written";
        return {};
    });
    return result.ok ? QString() : QString::fromStdString(result.error);
}
