/*
 * Filters repeats by three tests in turn: the storage of the last name, the storages seen before,
 * then the text itself, which catches equal texts stored apart.
 */
#include "DistinctNames.h"

DistinctNames::DistinctNames(const QList<QString> &taken)
{
    for (const QString &name : taken)
        seen_.insert(name);
}

void DistinctNames::Add(const QString &name)
{
    if (name.isEmpty())
        return;
    const TextStorage storage = TextStorage::Of(name);
    if (storage == last_)
        return;
    last_ = storage;
    if (seenStorage_.contains(storage))
        return;
    seenStorage_.insert(storage);
    if (!seen_.contains(name)) {
        seen_.insert(name);
        names_.append(name);
    }
}
