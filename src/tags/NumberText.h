#pragma once

#include <optional>
#include <string_view>

// Numbers written as text in tags ("7", " 03", "12.5", "-1"): decimal digits with an optional
// sign, fraction and exponent, spaces around allowed.
class NumberText {
public:
    static std::optional<double> parse(std::string_view text);
    static bool isNumeric(std::string_view text) { return parse(text).has_value(); }
    // Rounds to the nearest whole number, a half to the even neighbour; nothing when the
    // result does not fit an int.
    static std::optional<int> roundToInt(double value);
};
