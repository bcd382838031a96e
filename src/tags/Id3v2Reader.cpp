#include "Id3v2Reader.h"

#include "Id3v2FrameHeader.h"
#include "Id3v2FrameTable.h"
#include "Id3v2FrameText.h"
#include "Id3v2Header.h"
#include "NumberText.h"
#include "SyncSafe.h"
#include "Unsynchronisation.h"

#include <algorithm>
#include <optional>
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

// What the walk keeps for after it: the texts that are split up later, and the comments,
// where the frame without a description wins over those with one.
struct WalkState {
    std::string genre;
    std::optional<std::string> track;
    std::optional<std::string> disc;
    std::optional<std::string> plainComment;  // last comment with an empty description
    std::optional<std::string> lastComment;   // last comment of any kind
};

void storeFrame(const Id3v2FrameTable::Entry &entry, std::span<const std::uint8_t> content,
                Id3Fields &fields, WalkState &state)
{
    switch (entry.kind) {
    case Kind::Comment: {
        auto described = Id3v2FrameText::decodeDescribed(content);
        if (described.description.empty())
            state.plainComment = described.text;
        state.lastComment = std::move(described.text);
        return;
    }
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
    case Kind::Text:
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

// Where the frames start: after an extended header, when the tag has one.
std::size_t firstFramePosition(const Id3v2Header &header, std::span<const std::uint8_t> body)
{
    if (!header.hasExtendedHeader() || body.size() < 4)
        return 0;
    const std::span<const std::uint8_t, 4> size = body.first<4>();
    if (header.version >= 4)
        return SyncSafe::decode(size);  // counts itself
    const std::uint64_t plain = (std::uint64_t(size[0]) << 24) | (size[1] << 16) | (size[2] << 8) | size[3];
    return static_cast<std::size_t>(std::min<std::uint64_t>(plain + 4, body.size() + 1));
}

void walkFrames(const Id3v2Header &header, std::span<const std::uint8_t> body, Id3Fields &fields)
{
    const int version = header.version;
    const bool tagUnsync = (header.flags & Id3v2Header::kUnsynchronisation) != 0;
    WalkState state;
    std::size_t pos = firstFramePosition(header, body);
    while (pos < body.size()) {
        const auto frame = Id3v2FrameHeader::at(body, pos, version);
        if (!frame || frame->isPadding())
            break;
        const auto *entry = Id3v2FrameTable::find(frame->id, version);
        if (entry && !frame->isOpaque(version))
            storeFrame(*entry, frame->content(body, pos, version, tagUnsync), fields, state);
        const std::uint64_t next = frame->end(pos);
        if (next >= body.size())
            break;
        pos = static_cast<std::size_t>(next);
    }

    applyGenre(state.genre, fields);
    applyParts(state.track, fields.TrackNumber, fields.TracksTotal);
    applyParts(state.disc, fields.DiscNumber, fields.DiscsTotal);
    if (state.plainComment)
        fields.Comments = *state.plainComment;
    else if (state.lastComment)
        fields.Comments = *state.lastComment;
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
