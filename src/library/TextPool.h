#pragma once

#include "TextViewLookup.h"

#include <QString>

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
    std::unordered_set<QString, TextViewHash, TextViewEqual> texts_;
};
