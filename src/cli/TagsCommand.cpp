/*
 * Prints the tags of files as one JSON object per line, or changes or deletes the tags of a single
 * file. The arguments are first parsed into a request, which decides between printing and
 * changing. In both cases the file's extension then picks one of two routes, TagLib or the
 * program's own ID3 code. The routes meet in Id3Fields, so the same JSON writer and the same
 * NAME=VALUE parser serve both.
 */
#include "TagsCommand.h"

#include "formats/AudioFormat.h"
#include "formats/FormatTagFile.h"
#include "formats/Id3FieldsOf.h"
#include "library/FileExtension.h"
#include "tags/GenreTable.h"
#include "tags/Id3Tag.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Appends the text in quotes with JSON's escapes. Bytes from 0x20 up, other than the quote and the
// backslash, are copied unchanged, so UTF-8 text stays UTF-8.
void appendJsonString(std::string &out, const std::string &text)
{
    out += '"';
    for (const char c : text) {
        // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative, pass the
        // test for control characters and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                static const char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendNumber(std::string &out, double value)
{
    // JSON has no notation for infinity or NaN, so such a value is written as 0.
    if (!std::isfinite(value))
        value = 0;
    // The shortest form of a double takes at most 24 characters, so the conversion always fits. It
    // ignores the locale, which keeps the decimal point a point: 0.5 gives "0.5" everywhere.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Builds one flat JSON object, with the members in the order of the calls. Keys are not checked
// for duplicates, so the caller must use each name once.
class JsonLine {
public:
    void text(const char *key, const std::string &value)
    {
        keyOf(key);
        appendJsonString(line_, value);
    }
    void number(const char *key, double value)
    {
        keyOf(key);
        appendNumber(line_, value);
    }
    void flag(const char *key, bool value)
    {
        keyOf(key);
        line_ += value ? "true" : "false";
    }
    // Returns a closed copy; the line itself stays open.
    std::string finish() { return line_ + '}'; }

private:
    void keyOf(const char *key)
    {
        // A length of 1 means only the opening brace is there, so the first key gets no comma. For
        // example, text("a", "x") and then flag("b", true) finish as {"a":"x","b":true}.
        line_ += line_.size() == 1 ? "" : ",";
        appendJsonString(line_, key);
        line_ += ':';
    }
    std::string line_ = "{";
};

// What a file holds besides its text properties: the tag flags and the audio figures. For the
// formats read through TagLib the flags are false and the fields only MPEG has are 0.
struct FileFacts {
    bool id3v1 = false, id3v2 = false, lyrics3v1 = false, lyrics3v2 = false;
    double mpegVersion = 0, layer = 0, channelMode = 0, padding = 0, encoding = 0;
    double samplingRate = 0, bitRate = 0, frameSize = 0, frameSamples = 0, length = 0;
};

// Both routes end here, so a line has the same keys in the same order whatever the file's format.
std::string tagsJson(const std::string &fileName, const Id3Fields &fields, const FileFacts &facts)
{
    JsonLine json;
    json.text("FileName", fileName);
    for (const Id3Fields::TextProperty &property : Id3Fields::textProperties()) {
        // The copy provides the terminating null that the key parameter needs, and it lives until
        // the call returns.
        json.text(std::string(property.name).c_str(), fields.*property.member);
        if (property.name == "Composer")
            json.number("GenreID", fields.GenreID);  // in its place in the class's order
    }
    json.flag("ID3v1Exists", facts.id3v1);
    json.flag("ID3v2Exists", facts.id3v2);
    json.flag("Lyrics3v1Exists", facts.lyrics3v1);
    json.flag("Lyrics3v2Exists", facts.lyrics3v2);
    json.number("MPEGVersion", facts.mpegVersion);
    json.number("Layer", facts.layer);
    json.number("ChannelMode", facts.channelMode);
    json.number("Padding", facts.padding);
    json.number("Encoding", facts.encoding);
    json.number("SamplingRateFrequency", facts.samplingRate);
    json.number("BitRate", facts.bitRate);
    json.number("FrameSize", facts.frameSize);
    json.number("FrameSamples", facts.frameSamples);
    json.number("Length", facts.length);
    return json.finish();
}

std::string tagsJson(const Id3Tag &tag)
{
    FileFacts facts;
    facts.id3v1 = tag.ID3v1Exists();
    facts.id3v2 = tag.ID3v2Exists();
    facts.lyrics3v1 = tag.Lyrics3v1Exists();
    facts.lyrics3v2 = tag.Lyrics3v2Exists();
    facts.mpegVersion = tag.MPEGVersion();
    facts.layer = tag.Layer();
    facts.channelMode = tag.ChannelMode();
    facts.padding = tag.Padding();
    facts.encoding = tag.Encoding();
    facts.samplingRate = tag.SamplingRateFrequency();
    facts.bitRate = tag.BitRate();
    facts.frameSize = tag.FrameSize();
    facts.frameSamples = tag.FrameSamples();
    facts.length = tag.Length();
    // The tag itself is passed as the Id3Fields, so its text properties need no copying here.
    return tagsJson(tag.FileName(), tag, facts);
}

// Goes by the extension alone, not the contents. Printing and changing both ask here, so a file is
// written by the same route that reads it.
bool readThroughTagLib(const QString &file)
{
    return IsTagLibFormat(AudioFormatOfExtension(ExtensionOfPath(file)));
}

std::string formatTagsJson(const QString &file, const FormatTags &tags)
{
    FileFacts facts;
    facts.samplingRate = tags.SampleRate;
    facts.bitRate = tags.BitRate;
    facts.length = tags.Length;
    return tagsJson(file.toStdString(), Id3FieldsOf(tags), facts);
}

// A file the engine would read as empty only because it can't be read at all.
QString unreadableReason(const QString &path)
{
    // The order gives the most exact reason: a missing file would fail the later tests as well,
    // and a folder is reported as not being a regular file.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (!info.isReadable())
        return QStringLiteral("permission denied");
    return QString();
}

int printTags(const QStringList &files)
{
    // A file that can't be read sets the status and the loop goes on; later files don't reset it.
    // With three files and the second missing, two lines go to stdout, one error goes to stderr
    // and the exit code is 1.
    int status = ExitOk;
    for (const QString &file : files) {
        const QString reason = unreadableReason(file);
        if (!reason.isEmpty()) {
            status = cliFail(QStringLiteral("cannot read %1: %2").arg(file, reason));
            continue;
        }
        if (readThroughTagLib(file)) {
            const std::optional<FormatTags> tags = FormatTagFile::Read(file);
            // When the read returns nothing, the line is still printed, with the tag fields at
            // their defaults.
            cliOut(QString::fromStdString(formatTagsJson(file, tags.value_or(FormatTags()))));
            continue;
        }
        const Id3Tag tag(file.toStdString());
        cliOut(QString::fromStdString(tagsJson(tag)));
    }
    return status;
}

// Assigns one NAME=VALUE; returns an error text for a bad name or value.
QString assign(Id3Fields &tag, const QString &assignment)
{
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    // Covers both a missing "=" (-1) and an empty name (0). The split is at the first "=", so
    // "Title=a=b" sets Title to "a=b" and "Title=" empties it.
    if (equals <= 0)
        return QStringLiteral("--set takes NAME=VALUE, not '%1'").arg(assignment);
    const std::string name = assignment.left(equals).toStdString();
    const QString value = assignment.mid(equals + 1);
    // GenreID is a number and so has its own branch ahead of the text properties. Text such as
    // "12x" or an empty value is refused; the range is not checked here.
    if (name == "GenreID") {
        bool ok = false;
        const int id = value.toInt(&ok);
        if (!ok)
            return QStringLiteral("GenreID takes a whole number, not '%1'").arg(value);
        tag.GenreID = id;
        return QString();
    }
    const Id3Fields::TextProperty *property = Id3Fields::findTextProperty(name);
    if (!property)
        return QStringLiteral("unknown tag property '%1'").arg(QString::fromStdString(name));
    tag.*property->member = value.toStdString();
    return QString();
}

// The parsed arguments. With no assignments and remove unset, the files are only printed.
struct TagsRequest {
    QStringList assignments;
    bool remove = false;
    QStringList files;
};

// Parses the options; returns an error text on bad usage.
QString parseRequest(const QStringList &args, TagsRequest &request)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--set")) {
            if (i + 1 >= args.size())
                return QStringLiteral("--set needs NAME=VALUE");
            // Stepping over the value here keeps it from being read as an option or a file, even
            // when it starts with "--".
            request.assignments.append(args.at(++i));
        } else if (arg == QLatin1String("--delete")) {
            request.remove = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("tags: unknown option '%1'").arg(arg);
        } else {
            request.files.append(arg);
        }
    }
    // The combinations are checked after the loop, so options and files may come in any order.
    // "a.mp3 b.mp3" passes and prints both, while "--set Title=x a.mp3 b.mp3" is refused by the
    // last rule.
    if (request.files.isEmpty())
        return QStringLiteral("tags needs at least one FILE");
    if (request.remove && !request.assignments.isEmpty())
        return QStringLiteral("tags: --set and --delete don't go together");
    if ((request.remove || !request.assignments.isEmpty()) && request.files.size() != 1)
        return QStringLiteral("tags --set and --delete change exactly one FILE");
    return QString();
}

// The fields a TagLib file keeps: the library's eight (GenreID sets the genre by number).
QString changeFormatTags(const QString &file, const TagsRequest &request)
{
    if (request.remove)
        return QStringLiteral("tags --delete removes MP3 tags only");
    std::optional<FormatTags> tags = FormatTagFile::Read(file);
    // Write is given the whole set of tags, so a file whose tags could not be read is refused
    // instead of being written from blank fields.
    if (!tags || !tags->readable)
        return QStringLiteral("cannot read the tags of %1").arg(file);
    Id3Fields fields = Id3FieldsOf(*tags);
    // The untouched copy shows afterwards which fields the assignments changed.
    const Id3Fields before = fields;
    for (const QString &assignment : request.assignments) {
        const QString error = assign(fields, assignment);
        if (!error.isEmpty())
            return error;
    }
    // A changed number sets the genre text, unless the text was changed too, in which case the new
    // text stands. A number the table lacks empties the genre.
    if (fields.GenreID != before.GenreID && fields.Genre == before.Genre)
        fields.Genre = GenreTable::contains(fields.GenreID) ? GenreTable::name(fields.GenreID) : std::string();
    for (const Id3Fields::TextProperty &property : Id3Fields::textProperties()) {
        // These eight names must match the fields copied into the tags below; a property added to
        // one place has to be added to the other.
        const bool kept = property.name == "Title" || property.name == "Artist" || property.name == "Band"
                          || property.name == "Album" || property.name == "Year"
                          || property.name == "TrackNumber" || property.name == "DiscNumber"
                          || property.name == "Genre";
        // Only a changed value is refused, so setting a property to what it already holds passes.
        // Nothing has been written at this point.
        if (!kept && fields.*property.member != before.*property.member)
            return QStringLiteral("%1 is not kept in this file's format").arg(QString::fromUtf8(property.name));
    }
    const auto text = [](const std::string &utf8) { return QString::fromStdString(utf8); };
    tags->Title = text(fields.Title);
    tags->Artist = text(fields.Artist);
    // The Band property carries the album artist.
    tags->AlbumArtist = text(fields.Band);
    tags->Album = text(fields.Album);
    tags->Year = text(fields.Year);
    tags->TrackNumber = text(fields.TrackNumber);
    tags->DiscNumber = text(fields.DiscNumber);
    tags->Genre = text(fields.Genre);
    const QString error = FormatTagFile::Write(file, *tags);
    return error.isEmpty() ? QString() : QStringLiteral("writing the tags failed: %1").arg(error);
}

int changeTags(const TagsRequest &request)
{
    // parseRequest has made sure that a change names exactly one file.
    const QString file = request.files.first();
    const QString reason = unreadableReason(file);
    if (!reason.isEmpty())
        return cliFail(QStringLiteral("cannot change the tags of %1: %2").arg(file, reason));
    if (readThroughTagLib(file)) {
        const QString error = changeFormatTags(file, request);
        return error.isEmpty() ? ExitOk : cliFail(error);
    }
    Id3Tag tag(file.toStdString());
    TagWriteResult result;
    if (request.remove) {
        result = tag.DeleteID3Tags();
    } else {
        // Assignments change only the fields in memory, in order, so the last one for a name wins.
        // A bad one returns before the update, and the file stays as it was.
        for (const QString &assignment : request.assignments) {
            const QString error = assign(tag, assignment);
            if (!error.isEmpty())
                return cliUsage(error);
        }
        result = tag.UpdateID3Tags();
    }
    if (!result)
        return cliFail(QStringLiteral("writing the tags failed: %1").arg(QString::fromStdString(result.error)));
    return ExitOk;
}

} // namespace

// The context is not used: no session is opened, so the command works without a data folder, a
// profile or a library.
int runTagsCommand(CliContext &, const QStringList &args)
{
    TagsRequest request;
    const QString error = parseRequest(args, request);
    if (!error.isEmpty())
        return cliUsage(error);
    // A request that changes something names one file; only printing accepts several.
    if (request.remove || !request.assignments.isEmpty())
        return changeTags(request);
    return printTags(request.files);
}
