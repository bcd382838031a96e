#pragma once

#include <string>
#include <string_view>

// The 126 genre names of ID3v1 and its common extension, numbered 0 to 125.
class GenreTable {
public:
    static constexpr int kCount = 126;
    // The number that stands for "Other" or no genre.
    static constexpr int kOther = 12;

    // ID3v1's genre byte for "no genre".
    static constexpr int kNone = 255;

    // Whether a genre number is in the table (0 to 125).
    static bool contains(int genreId) { return genreId >= 0 && genreId < kCount; }
    // The name of a genre number; empty for numbers outside 0 to 125.
    static std::string name(int genreId);
    // The number of the first genre whose normalised name equals the normalised text;
    // kOther when none does.
    static int idOf(std::string_view text);
    // Drops "/", " and ", "&", "-", "+" and spaces (in that order, case-sensitively), then
    // lower-cases what is left, so "Rock & Roll" and "rock and roll" compare equal.
    static std::string normalize(std::string_view text);
};
