/*
 * Checks the whole text against a fixed number grammar by hand and only then lets strtod convert
 * it. The check comes first because strtod alone would also take hexadecimal, "inf", "nan" and
 * trailing text.
 */
#include "NumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<double> NumberText::parse(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);

    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "+" do not.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    // Well-formed text can still overflow: "1e999" becomes infinity.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> NumberText::roundToInt(double value)
{
    const double rounded = std::nearbyint(value);  // default rounding mode: half to even
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(rounded);
}
