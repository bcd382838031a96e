#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// One item of the mobile library: the track's local file path (unique) and the text shown.
struct MobileEntry {
    QString Key;
    QString Text;
};

// The mobile library's items in the order they were added or read, unique by key.
class MobileSelection {
public:
    // False when the key is already in the list.
    bool Add(const QString &key, const QString &text);
    // Removes every listed key; returns how many were in the list.
    qsizetype Remove(const QStringList &keys);
    void Clear();
    // Room for this many items, so that reading a long list does not grow it step by step.
    void Reserve(qsizetype items);

    bool Contains(const QString &key) const { return keys_.contains(key); }
    qsizetype Count() const { return static_cast<qsizetype>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    const std::vector<MobileEntry> &Entries() const { return entries_; }
    QStringList Keys() const;
    // The keys as a set (shared, not copied).
    const QSet<QString> &KeySet() const { return keys_; }

private:
    std::vector<MobileEntry> entries_;
    QSet<QString> keys_;
};
