#pragma once

#include "SharedText.h"

#include <QHashFunctions>
#include <QStringView>

#include <unordered_set>

// One copy of each text that many library entries share (artist, album, genre, year, track
// and disc numbers): a million entries hold a few thousand such texts, each stored once and
// shared by every entry that shows it.
class TextPool {
public:
    // The pooled copy of the text, made the first time it is asked for.
    SharedText Share(QStringView text);
    void Share(SharedText &text);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView text) const noexcept { return qHash(text); }
        size_t operator()(const SharedText &text) const noexcept { return qHash(QStringView(text.text())); }
    };
    struct Equal {
        using is_transparent = void;
        static QStringView view(QStringView text) { return text; }
        static QStringView view(const SharedText &text) { return text.text(); }
        template <typename A, typename B>
        bool operator()(const A &a, const B &b) const noexcept { return view(a) == view(b); }
    };
    std::unordered_set<SharedText, Hash, Equal> texts_;
};
