/*
 * Converts between the 128 raw bytes of an ID3v1 tag and an Id3Fields. Reading goes through apply,
 * which trims fixed slices with fieldText and stores them where a property is still empty. Writing
 * goes through build, which settles the genre byte first, gives up when there is no content, and
 * otherwise fills the same offsets that apply reads. apply doesn't look at the "TAG" mark itself,
 * so isTag has to be asked beforehand.
 */
#include "Id3v1Tag.h"

#include "GenreTable.h"
#include "NumberText.h"
#include "TextCodec.h"

#include <algorithm>
#include <string>

namespace {

std::string fieldText(std::span<const std::uint8_t> bytes)
{
    // A field that uses its full width has no NUL; find then gives end() and the whole width
    // counts.
    const auto nul = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    std::size_t length = static_cast<std::size_t>(nul - bytes.begin());
    // Space padding goes too: "Abba  " becomes "Abba", and a field of nothing but spaces becomes
    // empty, which fillIfEmpty ignores.
    while (length > 0 && bytes[length - 1] == ' ')
        --length;
    return TextCodec::latin1ToUtf8(bytes.first(length));
}

void fillIfEmpty(std::string &property, std::string value)
{
    if (property.empty() && !value.empty())
        property = std::move(value);
}

// Writes text as Latin-1, cut or zero-filled to the field's width.
void putField(Id3v1Tag::Block &block, std::size_t offset, std::size_t width, const std::string &utf8)
{
    // Converted before the cut, so width counts Latin-1 bytes and no multi-byte UTF-8 character is
    // split.
    const std::string bytes = TextCodec::toLatin1Lossy(utf8);
    for (std::size_t i = 0; i < width; ++i)
        block[offset + i] = i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
}

// The ID3v1.1 track byte, when TrackNumber is a number from 1 to 255.
std::optional<std::uint8_t> trackByte(const std::string &trackNumber)
{
    const auto value = NumberText::parse(trackNumber);
    // Checked before rounding as well, so 0.6 is refused instead of becoming track 1.
    if (!value || *value < 1 || *value > 255)
        return std::nullopt;
    const auto rounded = NumberText::roundToInt(*value);
    if (!rounded || *rounded < 1 || *rounded > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(*rounded);
}

} // namespace

bool Id3v1Tag::isTag(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 'T' && bytes[1] == 'A' && bytes[2] == 'G';
}

void Id3v1Tag::apply(std::span<const std::uint8_t, kSize> tag, Id3Fields &fields)
{
    fillIfEmpty(fields.Title, fieldText(tag.subspan(3, 30)));
    fillIfEmpty(fields.Artist, fieldText(tag.subspan(33, 30)));
    fillIfEmpty(fields.Album, fieldText(tag.subspan(63, 30)));
    fillIfEmpty(fields.Year, fieldText(tag.subspan(93, 4)));
    // A zero at 125 with a nonzero byte after it means ID3v1.1: 28 bytes of comment, then the
    // track. If both are zero, it is just a short comment's filling.
    if (tag[125] == 0 && tag[126] != 0) {
        fillIfEmpty(fields.TrackNumber, std::to_string(tag[126]));
        fillIfEmpty(fields.Comments, fieldText(tag.subspan(97, 28)));
    } else {
        fillIfEmpty(fields.Comments, fieldText(tag.subspan(97, 30)));
    }
    if (fields.GenreID == GenreTable::kOther)
        fields.GenreID = tag[127];
}

std::uint8_t Id3v1Tag::genreByte(const Id3Fields &fields)
{
    const int genre = fields.GenreID;
    const bool numbered = GenreTable::contains(genre);
    // GenreID 17 wins whatever Genre says; 12 with another name goes on to the lookup by name.
    if (numbered && (genre != GenreTable::kOther || fields.Genre == "Other"))
        return static_cast<std::uint8_t>(genre);
    // No number of the table: the name may have one; without a name there is no genre.
    if (fields.Genre.empty())
        return static_cast<std::uint8_t>(numbered ? GenreTable::kOther : GenreTable::kNone);
    return static_cast<std::uint8_t>(GenreTable::idOf(fields.Genre));
}

std::optional<Id3v1Tag::Block> Id3v1Tag::build(const Id3Fields &fields)
{
    const std::uint8_t genre = genreByte(fields);
    if (fields.Title.empty() && fields.Artist.empty() && fields.Album.empty() && fields.Year.empty()
        && fields.Comments.empty() && fields.TrackNumber.empty()
        && (genre == GenreTable::kOther || genre == GenreTable::kNone))
        return std::nullopt;

    Block block{};
    block[0] = 'T';
    block[1] = 'A';
    block[2] = 'G';
    putField(block, 3, 30, fields.Title);
    putField(block, 33, 30, fields.Artist);
    putField(block, 63, 30, fields.Album);
    putField(block, 93, 4, fields.Year);
    // The track costs the comment its last two bytes, so the comment is cut at 28 instead of 30.
    if (const auto track = trackByte(fields.TrackNumber)) {
        putField(block, 97, 28, fields.Comments);
        block[125] = 0;
        block[126] = *track;
    } else {
        putField(block, 97, 30, fields.Comments);
    }
    block[127] = genre;
    return block;
}
