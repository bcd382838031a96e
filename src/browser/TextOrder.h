#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

// The order in which the lists show their texts: letter case ignored, with case as the
// tie-breaker so that the order is total and repeatable.
class TextOrder {
public:
    static bool Less(const QString &a, const QString &b);
    // The same order, folding letters unit by unit as it compares: no folded copies are made,
    // so sorting many keys allocates nothing.
    static bool LessFolding(QStringView a, QStringView b)
    {
        const int folded = CompareFolded(a, b);
        return folded != 0 ? folded < 0 : CompareUnits(a, b) < 0;
    }

    static char16_t FoldUnit(char16_t unit)
    {
        if (unit < 0x80)
            return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
        return QChar::toCaseFolded(unit);
    }

    static int CompareFolded(QStringView a, QStringView b)
    {
        const qsizetype common = std::min(a.size(), b.size());
        const char16_t *pa = a.utf16();
        const char16_t *pb = b.utf16();
        for (qsizetype i = 0; i < common; ++i) {
            if (pa[i] == pb[i])
                continue;
            const char16_t fa = FoldUnit(pa[i]);
            const char16_t fb = FoldUnit(pb[i]);
            if (fa != fb)
                return fa < fb ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }

    // Code-unit order, as QString's operator<, written out so that sorting loops inline it.
    static int CompareUnits(QStringView a, QStringView b)
    {
        const qsizetype common = std::min(a.size(), b.size());
        const char16_t *pa = a.utf16();
        const char16_t *pb = b.utf16();
        for (qsizetype i = 0; i < common; ++i)
            if (pa[i] != pb[i])
                return pa[i] < pb[i] ? -1 : 1;
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
};
