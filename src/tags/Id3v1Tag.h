#pragma once

#include "Id3Fields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The 128-byte ID3v1 / ID3v1.1 tag at the very end of a file.
class Id3v1Tag {
public:
    static constexpr std::size_t kSize = 128;
    using Block = std::array<std::uint8_t, kSize>;

    // True when the bytes (the file's last 128) begin with "TAG".
    static bool isTag(std::span<const std::uint8_t> bytes);

    // Fills the properties that are still empty from the tag's fields; GenreID only when it
    // is still 12.
    static void apply(std::span<const std::uint8_t, kSize> tag, Id3Fields &fields);

    // The genre byte a written tag carries: GenreID, or the table number of Genre when
    // GenreID is 12 (and Genre is not "Other") or outside the table; 255, "none", when
    // GenreID is outside the table and Genre is empty.
    static std::uint8_t genreByte(const Id3Fields &fields);

    // The tag to write for these properties, or nothing when there is nothing to say
    // (no title, artist, album, year, comment or track, and genre byte 12 or 255).
    static std::optional<Block> build(const Id3Fields &fields);
};
