#pragma once

#include "TextStorage.h"

#include <QList>
#include <QSet>
#include <QString>

// Collects each text once, in the order first met; an empty text makes no item. The library
// holds each shared text once, so most repeats are told by the text's storage without
// hashing the text: the texts added must stay alive and unchanged (the entries' own fields
// during one read of the library) until the texts are taken.
class DistinctTexts {
public:
    void Add(const QString &text);
    QList<QString> Take() { return std::move(texts_); }

private:
    QSet<TextStorage> seenStorage_;
    QSet<QString> seen_;
    QList<QString> texts_;
    TextStorage last_;
};
