#pragma once

#include "Id3Fields.h"

#include <span>
#include <string_view>

// The ID3v2 frames the engine reads and writes, each tied to its property. The table's order
// is the order in which the writer adds missing frames.
class Id3v2FrameTable {
public:
    enum class Kind {
        Text,     // plain text into its property
        Url,      // a URL: ISO-8859-1 without an encoding byte
        Year,     // TYER; the recording time TDRC stands in where there is no TYER
        Comment,  // language code, description, text
        Lyrics,   // language code, description, text
        Genre,    // "(17)Rock": split into GenreID and Genre after the walk
        Track,    // "3/12": TrackNumber and TracksTotal
        Disc,     // "1/2": DiscNumber and DiscsTotal
    };

    struct Entry {
        std::string_view id4;               // ID3v2.3 and later
        std::string_view id3;               // ID3v2.2; empty when the frame has none
        Kind kind;
        std::string Id3Fields::*member;     // the property a Text, Comment or Lyrics frame fills
    };

    // All 38 entries in table order.
    static std::span<const Entry> entries();
    // The entry whose ID (3 letters for version 2, else 4) matches, or nullptr. "TYER" and
    // "TDRC" both give the year entry from version 3 on.
    static const Entry *find(std::string_view id, int version);
    // The ID the writer gives the entry's frame in that tag version (may be empty for
    // version 2); the year is "TDRC" in version 4, which has no "TYER".
    static std::string_view idFor(const Entry &entry, int version);
    static constexpr std::string_view kRecordingTime = "TDRC";
    // Comment and lyrics frames carry a language code before their text.
    static bool hasLanguage(Kind kind) { return kind == Kind::Comment || kind == Kind::Lyrics; }
};
