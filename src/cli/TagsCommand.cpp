#include "TagsCommand.h"

#include "tags/Id3Tag.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <string>

namespace {

void appendJsonString(std::string &out, const std::string &text)
{
    out += '"';
    for (const char c : text) {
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
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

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
    std::string finish() { return line_ + '}'; }

private:
    void keyOf(const char *key)
    {
        line_ += line_.size() == 1 ? "" : ",";
        appendJsonString(line_, key);
        line_ += ':';
    }
    std::string line_ = "{";
};

std::string tagsJson(const Id3Tag &tag)
{
    JsonLine json;
    json.text("FileName", tag.FileName());
    for (const Id3Fields::TextProperty &property : Id3Fields::textProperties()) {
        json.text(std::string(property.name).c_str(), tag.*property.member);
        if (property.name == "Composer")
            json.number("GenreID", tag.GenreID);  // in its place in the class's order
    }
    json.flag("ID3v1Exists", tag.ID3v1Exists());
    json.flag("ID3v2Exists", tag.ID3v2Exists());
    json.flag("Lyrics3v1Exists", tag.Lyrics3v1Exists());
    json.flag("Lyrics3v2Exists", tag.Lyrics3v2Exists());
    json.number("MPEGVersion", tag.MPEGVersion());
    json.number("Layer", tag.Layer());
    json.number("ChannelMode", tag.ChannelMode());
    json.number("Padding", tag.Padding());
    json.number("Encoding", tag.Encoding());
    json.number("SamplingRateFrequency", tag.SamplingRateFrequency());
    json.number("BitRate", tag.BitRate());
    json.number("FrameSize", tag.FrameSize());
    json.number("FrameSamples", tag.FrameSamples());
    json.number("Length", tag.Length());
    return json.finish();
}

// A file the engine would read as empty only because it can't be read at all.
QString unreadableReason(const QString &path)
{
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
    int status = ExitOk;
    for (const QString &file : files) {
        const QString reason = unreadableReason(file);
        if (!reason.isEmpty()) {
            status = cliFail(QStringLiteral("cannot read %1: %2").arg(file, reason));
            continue;
        }
        const Id3Tag tag(file.toStdString());
        cliOut(QString::fromStdString(tagsJson(tag)));
    }
    return status;
}

// Assigns one NAME=VALUE; returns an error text for a bad name or value.
QString assign(Id3Tag &tag, const QString &assignment)
{
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return QStringLiteral("--set takes NAME=VALUE, not '%1'").arg(assignment);
    const std::string name = assignment.left(equals).toStdString();
    const QString value = assignment.mid(equals + 1);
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
            request.assignments.append(args.at(++i));
        } else if (arg == QLatin1String("--delete")) {
            request.remove = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("tags: unknown option '%1'").arg(arg);
        } else {
            request.files.append(arg);
        }
    }
    if (request.files.isEmpty())
        return QStringLiteral("tags needs at least one FILE");
    if (request.remove && !request.assignments.isEmpty())
        return QStringLiteral("tags: --set and --delete don't go together");
    if ((request.remove || !request.assignments.isEmpty()) && request.files.size() != 1)
        return QStringLiteral("tags --set and --delete change exactly one FILE");
    return QString();
}

int changeTags(const TagsRequest &request)
{
    const QString file = request.files.first();
    const QString reason = unreadableReason(file);
    if (!reason.isEmpty())
        return cliFail(QStringLiteral("cannot change the tags of %1: %2").arg(file, reason));
    Id3Tag tag(file.toStdString());
    TagWriteResult result;
    if (request.remove) {
        result = tag.DeleteID3Tags();
    } else {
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

int runTagsCommand(CliContext &, const QStringList &args)
{
    TagsRequest request;
    const QString error = parseRequest(args, request);
    if (!error.isEmpty())
        return cliUsage(error);
    if (request.remove || !request.assignments.isEmpty())
        return changeTags(request);
    return printTags(request.files);
}
