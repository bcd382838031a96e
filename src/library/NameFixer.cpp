/*
 * Lower-cases a text, then capitalises its words one by one, leaving certain small words alone
 * unless they come first or last.
 */
#include "NameFixer.h"

#include <QStringList>

#include <array>

namespace {
const std::array<QLatin1String, 5> kSmallWords{QLatin1String("the"), QLatin1String("in"),
                                               QLatin1String("'n"), QLatin1String("for"),
                                               QLatin1String("of")};

// The comparison is case-sensitive and relies on FixName having lower-cased the word.
bool isSmallWord(const QString &word)
{
    for (const QLatin1String &small : kSmallWords) {
        if (word == small)
            return true;
    }
    return false;
}
} // namespace

QString NameFixer::FixName(const QString &text, const QString &fixNamesSetting)
{
    if (fixNamesSetting.isEmpty() || fixNamesSetting == QLatin1String("0"))
        return text;
    // "THE BEST OF (the) WHO" becomes "The Best of (The) Who": "(the)" with its parentheses is not
    // a small word. Double spaces give empty words, which pass through unchanged and are joined
    // back.
    QStringList words = text.toLower().split(QLatin1Char(' '));
    const qsizetype last = words.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        if (i != 0 && i != last && isSmallWord(words.at(i)))
            continue;
        words[i] = CapitaliseFirst(words.at(i));
    }
    return words.join(QLatin1Char(' '));
}

QString NameFixer::CapitaliseFirst(const QString &word)
{
    QString result = word;
    for (qsizetype i = 0; i < result.size(); ++i) {
        // Only parentheses are skipped, so "'til" keeps its small t because the apostrophe counts
        // as the first character.
        if (!IsParenthesis(result.at(i))) {
            result.replace(i, 1, result.at(i).toUpper());
            break;
        }
    }
    return result;
}

bool NameFixer::IsParenthesis(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char(')');
}
