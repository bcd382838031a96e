#pragma once

#include <QString>

// Tidies the capitalisation of artist, album and title texts as they enter the library,
// while the FixNames setting is on ("" and "0" mean off).
class NameFixer {
public:
    static QString FixName(const QString &text, const QString &fixNamesSetting);
    // Upper-cases the first character that is not a parenthesis.
    static QString CapitaliseFirst(const QString &word);
    static bool IsParenthesis(QChar c);
};
