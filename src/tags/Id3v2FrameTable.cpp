/*
 * Ties ID3v2 frame IDs to the members of Id3Fields, with one static table for all tag versions.
 * find goes from an ID in a tag to its entry, and idFor from an entry to the ID to write. The two
 * differ for the year, where find accepts more IDs than idFor gives out.
 */
#include "Id3v2FrameTable.h"

#include <array>

namespace {

using K = Id3v2FrameTable::Kind;
using F = Id3Fields;

// The array size must match the rows: a larger one would add entries with empty IDs and a null
// member pointer.
const std::array<Id3v2FrameTable::Entry, 38> kEntries{{
    {"COMM", "COM", K::Comment, &F::Comments},
    {"TALB", "TAL", K::Text, &F::Album},
    {"TBPM", "TBP", K::Text, &F::BeatsPerMinute},
    {"TCOM", "TCM", K::Text, &F::Composer},
    {"TCON", "TCO", K::Genre, &F::Genre},
    {"TCOP", "TCR", K::Text, &F::Copyright},
    {"TENC", "TEN", K::Text, &F::EncodedBy},
    {"TEXT", "TXT", K::Text, &F::Lyricist},
    {"TIT2", "TT2", K::Text, &F::Title},
    {"TKEY", "TKE", K::Text, &F::InitialKey},
    {"TLAN", "TLA", K::Text, &F::Languages},
    {"TMOO", "", K::Text, &F::Mood},
    {"TOAL", "TOT", K::Text, &F::OriginalAlbum},
    {"TOFN", "TOF", K::Text, &F::OriginalFileName},
    {"TOLY", "TOL", K::Text, &F::OriginalLyricist},
    {"TOPE", "TOA", K::Text, &F::OriginalArtist},
    {"TORY", "TOR", K::Text, &F::OriginalReleaseYear},
    {"TOWN", "", K::Text, &F::FileOwner},
    {"TPE1", "TP1", K::Text, &F::Artist},
    {"TPE2", "TP2", K::Text, &F::Band},
    {"TPE3", "TP3", K::Text, &F::Conductor},
    {"TPE4", "TP4", K::Text, &F::InterpretedBy},
    {"TPOS", "TPA", K::Disc, &F::DiscNumber},
    {"TPUB", "TPB", K::Text, &F::Publisher},
    {"TRCK", "TRK", K::Track, &F::TrackNumber},
    {"TRSN", "", K::Text, &F::InternetRadioStationName},
    {"TRSO", "", K::Text, &F::InternetRadioStationOwner},
    {"TSRC", "TRC", K::Text, &F::ISRC},
    {"TYER", "TYE", K::Year, &F::Year},
    {"USLT", "ULT", K::Lyrics, &F::Lyrics},
    {"WCOM", "WCM", K::Url, &F::CommercialInfo},
    {"WCOP", "WCP", K::Url, &F::CopyrightInfo},
    {"WOAF", "WAF", K::Url, &F::AudioURL},
    {"WOAR", "WAR", K::Url, &F::ArtistURL},
    {"WOAS", "WAS", K::Url, &F::AudioSourceURL},
    {"WORS", "", K::Url, &F::InternetRadioURL},
    {"WPAY", "", K::Url, &F::PaymentURL},
    {"WPUB", "WPB", K::Url, &F::PublisherURL},
}};

} // namespace

std::span<const Id3v2FrameTable::Entry> Id3v2FrameTable::entries()
{
    return kEntries;
}

std::string_view Id3v2FrameTable::idFor(const Entry &entry, int version)
{
    // The table row holds TYER, so the version 4 name has to be put in here, before the general
    // rule.
    if (version >= 4 && entry.kind == Kind::Year)
        return kRecordingTime;
    return version < 3 ? entry.id3 : entry.id4;
}

const Id3v2FrameTable::Entry *Id3v2FrameTable::find(std::string_view id, int version)
{
    // Without this, an empty ID in version 2 would match the first entry that has no 3-letter ID,
    // TMOO.
    if (id.empty())
        return nullptr;
    for (const Entry &entry : kEntries) {
        const std::string_view own = version < 3 ? entry.id3 : entry.id4;
        // find("TDRC", 3) gives the TYER entry, for which idFor says "TYER"; a caller can compare
        // the two to notice the other version's year frame. The pointer returned goes into the
        // static table, so entries can be compared by address.
        if (own == id || (version >= 3 && entry.kind == Kind::Year && id == kRecordingTime))
            return &entry;
    }
    return nullptr;
}
