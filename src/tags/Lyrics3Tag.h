#pragma once

#include "ByteSource.h"
#include "Id3Fields.h"

#include <optional>
#include <string>

// Lyrics3 tags, which sit between the audio and the ID3v1 tag: version 1 ("LYRICSBEGIN",
// lyrics, "LYRICSEND") and version 2 ("LYRICSBEGIN", fields of ID, 5-digit size and data,
// a 6-digit block size, "LYRICS200").
class Lyrics3Tag {
public:
    static constexpr std::string_view kBegin = "LYRICSBEGIN";
    static constexpr std::string_view kEndV1 = "LYRICSEND";
    static constexpr std::string_view kEndV2 = "LYRICS200";
    // Marker and block size after a version 2 block.
    static constexpr std::uint64_t kV2Trailer = 15;
    // How far before "LYRICSEND" a version 1 "LYRICSBEGIN" may start.
    static constexpr std::uint64_t kV1Window = 5111;

    struct ReadResult {
        bool v1Exists = false;
        bool v2Exists = false;
        std::uint64_t audioEnd = 0;  // end of the audio region after this tag is taken off
        bool timeStamps = false;     // the "IND" field says the lyrics carry [mm:ss] stamps
    };

    // Reads a Lyrics3 tag that ends at offset end (the start of the ID3v1 tag or the end of
    // the file). Its fields fill only properties that are still empty. A version 2 tag moves
    // the end of the audio before it; a version 1 tag counts as audio.
    static ReadResult read(ByteSource &source, std::uint64_t end, Id3Fields &fields);

    // Where the old audio ends for a rewrite: before a version 2 block or before a version 1
    // tag whose start is found; end otherwise.
    struct Located {
        std::uint64_t audioEnd = 0;
        Bytes carriedFields;  // a version 2 block's fields (everything after "LYRICSBEGIN")
    };
    static Located locate(ByteSource &source, std::uint64_t end);

    // The line-break codes of field data: CR LF as "[CR][LF]", a lone CR as "[CR]", a lone
    // LF as "[LF]".
    static std::string decodeLineBreaks(std::string text);
    static std::string encodeLineBreaks(std::string text);
    // Removes [mm:ss] time stamps (two whole, non-negative numbers around a colon).
    static std::string stripTimeStamps(std::string text);

    // A decimal number written with exactly these digits, or nothing.
    static std::optional<std::uint64_t> digits(std::span<const std::uint8_t> bytes);

private:
    struct V2Block {
        std::uint64_t start = 0;  // offset of "LYRICSBEGIN"
        Bytes bytes;              // the block, "LYRICSBEGIN" included
    };
    // The version 2 block ending at end, when the marker, size and start marker are all there.
    static std::optional<V2Block> findV2Block(ByteSource &source, std::uint64_t end, bool &markerSeen);
    // Offset of the last "LYRICSBEGIN" before a "LYRICSEND" that ends at end.
    static std::optional<std::uint64_t> findV1Begin(ByteSource &source, std::uint64_t end);
};
