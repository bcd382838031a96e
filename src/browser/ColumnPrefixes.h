#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The first letters of one column's texts, row by row, folded as a search that ignores
// letter case compares them. The keyboard search sweeps them in row order instead of reading
// the entries (which lie all over memory), and reads an entry only where the first letters
// match and the typed text is longer than them.
class ColumnPrefixes {
public:
    enum class Match { No, Yes, Check };

    ColumnPrefixes(int column, size_t rows) : column_(column), prefixes_(rows) {}

    int Column() const { return column_; }
    void Set(size_t row, QStringView text);
    // Whether the row's text starts with the folded text (see Folded), ignoring letter case;
    // Check when only the whole text can tell.
    Match StartsWith(size_t row, QStringView folded) const;

    // The text folded unit by unit as the case-blind comparisons fold it; nothing when it
    // holds a unit that does not fold alone (half of a surrogate pair). A row's text may hold
    // such units: they fold to such units again, which no unit of a typed text without them
    // matches.
    static std::optional<QString> Folded(QStringView text);

private:
    static constexpr qsizetype kUnits = 7;
    // Texts' lengths are kept up to this.
    static constexpr quint16 kLongest = 0xffff;

    struct Prefix {
        char16_t units[kUnits] = {};
        quint16 size = 0;
    };

    int column_;
    std::vector<Prefix> prefixes_;
};
