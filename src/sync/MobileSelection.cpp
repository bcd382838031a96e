/*
 * Holds the items twice: the vector keeps their order, the set answers quickly whether a key is
 * listed. Both must hold the same keys, so each change updates the two together.
 */
#include "MobileSelection.h"

#include <vector>


bool MobileSelection::Add(const QString &key, const QString &text)
{
    if (keys_.contains(key))
        return false;
    keys_.insert(key);
    entries_.push_back({key, text});
    return true;
}

qsizetype MobileSelection::Remove(const QStringList &keys)
{
    // A key leaves the set only once, so repeats are not counted again: removing a, a, b from a
    // list holding a and c returns 1. The vector is then filtered in a single pass, keeping its
    // order.
    QSet<QString> doomed;
    for (const QString &key : keys) {
        if (keys_.remove(key))
            doomed.insert(key);
    }
    if (!doomed.isEmpty()) {
        std::erase_if(entries_,
                      [&doomed](const MobileEntry &entry) { return doomed.contains(entry.Key); });
    }
    return doomed.size();
}

void MobileSelection::Clear()
{
    entries_.clear();
    keys_.clear();
}

QStringList MobileSelection::Keys() const
{
    QStringList keys;
    keys.reserve(Count());
    for (const MobileEntry &entry : entries_)
        keys.append(entry.Key);
    return keys;
}

void MobileSelection::Reserve(qsizetype items)
{
    entries_.reserve(static_cast<size_t>(items));
    keys_.reserve(items);
}
