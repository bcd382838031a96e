#include "Id3v2FrameTable.h"

#include <array>

namespace {

using K = Id3v2FrameTable::Kind;
using F = Id3Fields;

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
    {"TYER", "TYE", K::Text, &F::Year},
    {"USLT", "ULT", K::Lyrics, &F::Lyrics},
    {"WCOM", "WCM", K::Text, &F::CommercialInfo},
    {"WCOP", "WCP", K::Text, &F::CopyrightInfo},
    {"WOAF", "WAF", K::Text, &F::AudioURL},
    {"WOAR", "WAR", K::Text, &F::ArtistURL},
    {"WOAS", "WAS", K::Text, &F::AudioSourceURL},
    {"WORS", "", K::Text, &F::InternetRadioURL},
    {"WPAY", "", K::Text, &F::PaymentURL},
    {"WPUB", "WPB", K::Text, &F::PublisherURL},
}};

} // namespace

std::span<const Id3v2FrameTable::Entry> Id3v2FrameTable::entries()
{
    return kEntries;
}

std::string_view Id3v2FrameTable::idFor(const Entry &entry, int version)
{
    return version < 3 ? entry.id3 : entry.id4;
}

const Id3v2FrameTable::Entry *Id3v2FrameTable::find(std::string_view id, int version)
{
    if (id.empty())
        return nullptr;
    for (const Entry &entry : kEntries) {
        if (idFor(entry, version) == id)
            return &entry;
    }
    return nullptr;
}
