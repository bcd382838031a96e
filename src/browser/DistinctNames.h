#pragma once

#include "TextStorage.h"

#include <QList>
#include <QSet>
#include <QString>

// Collects each name once, in the order first met. An empty name makes no item: every video
// found by a scan has an empty album artist and is reached through "(All Video)" instead.
// The library holds each name text once, so most repeats are told by the text's storage
// without hashing the text: the names added must stay alive (the library's own fields, which
// do not change during a pass) until the names are taken.
class DistinctNames {
public:
    explicit DistinctNames(const QList<QString> &taken = {});

    void Add(const QString &name);
    QList<QString> Take() { return std::move(names_); }

private:
    QSet<TextStorage> seenStorage_;
    QSet<QString> seen_;
    QList<QString> names_;
    TextStorage last_;
};
