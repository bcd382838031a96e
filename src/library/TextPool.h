#pragma once

#include <QString>
#include <QStringView>
#include <QHashFunctions>

#include <unordered_set>

// One copy of each text that many library entries share (artist, album, genre, year, track
// and disc numbers): a million entries hold a few thousand such texts, each stored once and
// shared by every entry that shows it.
class TextPool {
public:
    // The pooled copy of the text, made the first time it is asked for.
    QString Share(QStringView text);
    void Share(QString &text);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView text) const noexcept { return qHash(text); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    std::unordered_set<QString, Hash, Equal> texts_;
};
