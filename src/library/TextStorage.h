#pragma once

#include <QHashFunctions>
#include <QString>

// Where a text's characters are stored: two texts with the same storage and length are the
// same text. The library stores each shared name once, so telling its names apart this way
// needs no look at the characters, as long as the texts live and do not change meanwhile.
struct TextStorage {
    const QChar *data = nullptr;
    qsizetype size = -1;

    static TextStorage Of(const QString &text) { return {text.constData(), text.size()}; }
    bool operator==(const TextStorage &other) const = default;
    friend size_t qHash(const TextStorage &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.data, key.size);
    }
};
