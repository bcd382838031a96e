#pragma once

#include <QString>

// The order in which the lists show their texts: letter case ignored, with case as the
// tie-breaker so that the order is total and repeatable.
class TextOrder {
public:
    // The text folded for the first, case-blind comparison; computed once per text where
    // many comparisons follow.
    static QString Fold(const QString &text) { return text.toCaseFolded(); }

    static bool Less(const QString &a, const QString &b);
    // Same as Less, with the folded forms given.
    static bool Less(const QString &aFold, const QString &a, const QString &bFold, const QString &b)
    {
        if (aFold != bFold)
            return aFold < bFold;
        return a < b;
    }
};
