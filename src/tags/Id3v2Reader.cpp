#include "Id3v2Reader.h"

#include "Id3v2ExtendedHeader.h"
#include "Id3v2FrameHeader.h"
#include "Id3v2FrameTable.h"
#include "Id3v2FrameText.h"
#include "Id3v2Header.h"
#include "NumberText.h"
#include "TextCodec.h"
#include "Unsynchronisation.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace {

using Kind = Id3v2FrameTable::Kind;

std::vector<std::string> splitAtSlash(const std::string &text)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;  // an empty text has no parts at all
    std::string::size_type start = 0;
    while (true) {
        const auto slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

std::string numericOrZero(const std::string &part)
{
    if (part.empty() || NumberText::isNumeric(part))
        return part;
    return "0";
}

// What the walk keeps for after it. The first frame of an ID counts, as with other readers
// (a later duplicate is a tagger's slip, not a correction); comments have their own order.
struct WalkState {
    std::set<const Id3v2FrameTable::Entry *> seen;
    std::string genre;
    std::optional<std::string> track;
    std::optional<std::string> disc;
    std::optional<std::string> recordingTime;  // TDRC, for when there is no TYER
    bool yearFrame = false;                    // a TYER was read
    std::optional<std::string> plainComment;   // first comment with an empty description
    std::optional<std::string> otherComment;   // first described one that isn't machine data

    bool wants(const Id3v2FrameTable::Entry &entry, std::string_view id) const
    {
        if (entry.kind == Kind::Comment)
            return !plainComment;
        if (entry.kind == Kind::Year && id == Id3v2FrameTable::kRecordingTime)
            return !recordingTime;
        return !seen.contains(&entry);
    }
};

// Descriptions such as "iTunNORM" and "iTunSMPB" mark encoder data in hex, not a comment.
bool isMachineData(std::string_view description)
{
    return description.starts_with("iTun");
}

void storeFrame(const Id3v2FrameTable::Entry &entry, std::string_view id, std::span<const std::uint8_t> content,
                Id3Fields &fields, WalkState &state)
{
    switch (entry.kind) {
    case Kind::Comment: {
        auto described = Id3v2FrameText::decodeDescribed(content);
        if (described.description.empty())
            state.plainComment = std::move(described.text);
        else if (!state.otherComment && !isMachineData(described.description))
            state.otherComment = std::move(described.text);
        return;
    }
    case Kind::Year:
        if (id == Id3v2FrameTable::kRecordingTime) {
            state.recordingTime = Id3v2FrameText::decodeText(content);
            return;
        }
        state.yearFrame = true;
        break;
    default:
        break;
    }
    state.seen.insert(&entry);
    switch (entry.kind) {
    case Kind::Lyrics:
        fields.*entry.member = Id3v2FrameText::decodeDescribed(content).text;
        return;
    case Kind::Genre:
        state.genre = Id3v2FrameText::decodeText(content);
        return;
    case Kind::Track:
        state.track = Id3v2FrameText::decodeText(content);
        return;
    case Kind::Disc:
        state.disc = Id3v2FrameText::decodeText(content);
        return;
    default:
        // Text, URL (with or without the encoding byte an earlier writer put in) and year.
        fields.*entry.member = Id3v2FrameText::decodeText(content);
        return;
    }
}

// "(17)Rock" gives GenreID 17 and Genre "Rock"; text without the parenthesis is the genre name.
void applyGenre(const std::string &genre, Id3Fields &fields)
{
    if (genre.empty() || genre.front() != '(') {
        fields.Genre = genre;
        return;
    }
    const auto close = genre.find(')', 1);
    if (close == std::string::npos) {
        fields.Genre = genre;
        return;
    }
    if (const auto number = NumberText::parse(genre.substr(1, close - 1))) {
        if (const auto id = NumberText::roundToInt(*number))
            fields.GenreID = *id;
    }
    fields.Genre = genre.substr(close + 1);
}

void applyParts(const std::optional<std::string> &text, std::string &number, std::string &total)
{
    if (!text)
        return;
    const std::vector<std::string> parts = splitAtSlash(*text);
    if (parts.empty())
        return;
    number = numericOrZero(parts[0]);
    if (parts.size() == 2)
        total = numericOrZero(parts[1]);
}

void walkFrames(const Id3v2Header &header, std::span<const std::uint8_t> body, Id3Fields &fields)
{
    const int version = header.version;
    const bool tagUnsync = (header.flags & Id3v2Header::kUnsynchronisation) != 0;
    WalkState state;
    std::size_t pos = Id3v2ExtendedHeader::framesStart(header, body);
    while (pos < body.size()) {
        // A frame that runs past the tag has a false size: neither it nor what its size
        // would skip can be trusted.
        const auto frame = Id3v2FrameHeader::at(body, pos, version);
        if (!frame || frame->isPadding() || !frame->fitsIn(body, pos))
            break;
        const auto *entry = Id3v2FrameTable::find(frame->id, version);
        if (entry && state.wants(*entry, frame->id)) {
            if (const auto content = frame->content(body, pos, version, tagUnsync))
                storeFrame(*entry, frame->id, *content, fields, state);
        }
        pos = static_cast<std::size_t>(frame->end(pos));
    }

    applyGenre(state.genre, fields);
    applyParts(state.track, fields.TrackNumber, fields.TracksTotal);
    applyParts(state.disc, fields.DiscNumber, fields.DiscsTotal);
    if (state.recordingTime && !state.yearFrame)
        fields.Year = TextCodec::left(*state.recordingTime, 4);  // "2001-05-12T10:00" gives 2001
    if (state.plainComment)
        fields.Comments = *state.plainComment;
    else if (state.otherComment)
        fields.Comments = *state.otherComment;
}

} // namespace

Id3v2Reader::Result Id3v2Reader::read(ByteSource &source, Id3Fields &fields)
{
    Result result;
    const Bytes head = source.read(0, Id3v2Header::kSize);
    const auto header = Id3v2Header::parse(head);
    if (!header)
        return result;
    result.exists = true;
    result.version = header->version;
    // A size pointing past the end of the file is held to the file.
    result.audioStart = std::min<std::uint64_t>(Id3v2Header::kSize + header->tagSize, source.size());

    Bytes body = source.read(Id3v2Header::kSize, header->tagSize);
    if (header->unsynchronisedTag())
        body = Unsynchronisation::decode(body);
    walkFrames(*header, body, fields);
    return result;
}
