/*
 * Stores seven folded units and a capped length per row, enough for StartsWith to reject a row or,
 * for a typed text of up to seven units, to confirm it.
 */
#include "ColumnPrefixes.h"

#include "TextOrder.h"

#include <algorithm>

void ColumnPrefixes::Set(size_t row, QStringView text)
{
    Prefix &prefix = prefixes_[row];
    const qsizetype kept = std::min(text.size(), kUnits);
    prefix.size = static_cast<quint16>(std::min<qsizetype>(text.size(), kLongest));
    for (qsizetype i = 0; i < kept; ++i)
        prefix.units[i] = TextOrder::FoldUnit(text[i].unicode());
}

ColumnPrefixes::Match ColumnPrefixes::StartsWith(size_t row, QStringView folded) const
{
    const Prefix &prefix = prefixes_[row];
    // Stored lengths stop at 65535, so for a typed text that long they prove nothing.
    if (folded.size() >= kLongest)
        return Match::Check;
    if (prefix.size < folded.size())
        return Match::No;
    const qsizetype compared = std::min(folded.size(), kUnits);
    for (qsizetype i = 0; i < compared; ++i) {
        if (prefix.units[i] != folded[i].unicode())
            return Match::No;
    }
    // Seven matching units settle "beatles"; of an eight-unit text the last unit is not stored, so
    // the whole text must be read.
    return folded.size() <= kUnits ? Match::Yes : Match::Check;
}

std::optional<QString> ColumnPrefixes::Folded(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isSurrogate(unit))
            return std::nullopt;
        folded[i] = QChar(TextOrder::FoldUnit(unit));
    }
    return folded;
}
