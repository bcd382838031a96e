/*
 * Lets code reach the text properties of an Id3Fields by name or in a loop. One constant table
 * pairs each name with a pointer to its member; textProperties() hands out the table and
 * findTextProperty() searches it. The entries belong to no particular tag: a caller applies the
 * member pointer to its own object, as in fields.*(property.member).
 */
#include "Id3Fields.h"

#include <array>

namespace {

using P = Id3Fields::TextProperty;

// A new text member needs a line here, in declaration order, and a higher count. If the count is
// raised without a line, the last entry has an empty name and a null member pointer.
const std::array<P, 40> kTextProperties{{
    {"Comments", &Id3Fields::Comments},
    {"Album", &Id3Fields::Album},
    {"BeatsPerMinute", &Id3Fields::BeatsPerMinute},
    {"Composer", &Id3Fields::Composer},
    {"Genre", &Id3Fields::Genre},
    {"Copyright", &Id3Fields::Copyright},
    {"EncodedBy", &Id3Fields::EncodedBy},
    {"Lyricist", &Id3Fields::Lyricist},
    {"Title", &Id3Fields::Title},
    {"InitialKey", &Id3Fields::InitialKey},
    {"Languages", &Id3Fields::Languages},
    {"Mood", &Id3Fields::Mood},
    {"OriginalAlbum", &Id3Fields::OriginalAlbum},
    {"OriginalFileName", &Id3Fields::OriginalFileName},
    {"OriginalLyricist", &Id3Fields::OriginalLyricist},
    {"OriginalArtist", &Id3Fields::OriginalArtist},
    {"OriginalReleaseYear", &Id3Fields::OriginalReleaseYear},
    {"FileOwner", &Id3Fields::FileOwner},
    {"Artist", &Id3Fields::Artist},
    {"Band", &Id3Fields::Band},
    {"Conductor", &Id3Fields::Conductor},
    {"InterpretedBy", &Id3Fields::InterpretedBy},
    {"DiscNumber", &Id3Fields::DiscNumber},
    {"DiscsTotal", &Id3Fields::DiscsTotal},
    {"Publisher", &Id3Fields::Publisher},
    {"TrackNumber", &Id3Fields::TrackNumber},
    {"TracksTotal", &Id3Fields::TracksTotal},
    {"InternetRadioStationName", &Id3Fields::InternetRadioStationName},
    {"InternetRadioStationOwner", &Id3Fields::InternetRadioStationOwner},
    {"ISRC", &Id3Fields::ISRC},
    {"Year", &Id3Fields::Year},
    {"Lyrics", &Id3Fields::Lyrics},
    {"CommercialInfo", &Id3Fields::CommercialInfo},
    {"CopyrightInfo", &Id3Fields::CopyrightInfo},
    {"AudioURL", &Id3Fields::AudioURL},
    {"ArtistURL", &Id3Fields::ArtistURL},
    {"AudioSourceURL", &Id3Fields::AudioSourceURL},
    {"InternetRadioURL", &Id3Fields::InternetRadioURL},
    {"PaymentURL", &Id3Fields::PaymentURL},
    {"PublisherURL", &Id3Fields::PublisherURL},
}};

} // namespace

std::span<const Id3Fields::TextProperty> Id3Fields::textProperties()
{
    // A view of the static table, not a copy, so it stays valid after the call.
    return kTextProperties;
}

const Id3Fields::TextProperty *Id3Fields::findTextProperty(std::string_view name)
{
    for (const TextProperty &property : kTextProperties) {
        // Exact and case-sensitive: "Title" is found, while "title" and "GenreID" give nullptr.
        if (property.name == name)
            return &property;
    }
    return nullptr;
}
