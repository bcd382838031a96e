#pragma once

#include <QString>
#include <QtGlobal>

// A numeric format for file numbers: "0" is a digit that is always shown, "#" a digit shown
// only when significant; a character after "\" and text in double quotes are copied as they
// stand, and so is every other character. Digits that do not fit go to the first placeholder.
class NumberPattern {
public:
    static QString Format(qint64 value, const QString &pattern);
};
