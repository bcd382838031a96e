/*
 * Turns a number into text after a pattern such as 000 or #-00. The pattern is first split into
 * digit placeholders and runs of literal text; the digits are then dealt out to the placeholders
 * by their distance from the right end, while literals are copied where they stand.
 */
#include "NumberPattern.h"

#include <vector>

namespace {

// One piece of a parsed pattern: a digit placeholder ('0' or '#') or literal text.
struct Piece {
    QChar placeholder;
    QString literal;
};

std::vector<Piece> parse(const QString &pattern)
{
    std::vector<Piece> pieces;
    const auto literal = [&pieces](const QString &text) {
        if (!pieces.empty() && pieces.back().placeholder.isNull())
            pieces.back().literal += text;
        else
            pieces.push_back({QChar(), text});
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            pieces.push_back({c, QString()});
        } else if (c == QLatin1Char('\\')) {
            // A backslash as the last character has nothing to copy and is dropped.
            if (i + 1 < pattern.size())
                literal(pattern.at(++i));
        } else if (c == QLatin1Char('"')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            literal(pattern.mid(i + 1, end - i - 1));
            // Stepping to the closing quote lets the loop pass it; with no closing quote the rest
            // is literal and the loop ends.
            i = end;
        } else {
            literal(c);
        }
    }
    return pieces;
}

} // namespace

QString NumberPattern::Format(qint64 value, const QString &pattern)
{
    const std::vector<Piece> pieces = parse(pattern);
    qsizetype placeholders = 0;
    for (const Piece &piece : pieces)
        placeholders += piece.placeholder.isNull() ? 0 : 1;

    // A zero has no significant digit: only "0" placeholders show it.
    const bool negative = value < 0;
    // The sign is cut from the text, since negating the lowest qint64 would overflow.
    QString digits = value == 0 ? QString()
                                : QString::number(value).remove(QLatin1Char('-'));
    // 12345 with 0-00 has 5 digits for 3 placeholders, so overflow is 2: the first placeholder
    // gives 12 and then 3, the others 4 and 5, making 123-45.
    const qsizetype overflow = qMax<qsizetype>(0, digits.size() - placeholders);

    QString result;
    if (negative && placeholders == 0)
        result += QLatin1Char('-');
    qsizetype seen = 0;
    for (const Piece &piece : pieces) {
        if (piece.placeholder.isNull()) {
            result += piece.literal;
            continue;
        }
        // The sign goes right before the first placeholder, after any leading literal: -5 with A00
        // gives A-05.
        if (seen == 0) {
            if (negative)
                result += QLatin1Char('-');
            result += digits.left(overflow);
        }
        // Position of this placeholder counted from the right, 0 for the last one.
        const qsizetype fromRight = placeholders - 1 - seen;
        const qsizetype digitCount = digits.size();
        if (fromRight < digitCount)
            result += digits.at(digitCount - 1 - fromRight);
        else if (piece.placeholder == QLatin1Char('0'))
            result += QLatin1Char('0');
        ++seen;
    }
    return result;
}
