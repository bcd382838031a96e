/*
 * Checks storage identity first, so text is hashed only when its storage is new.
 */
#include "DistinctTexts.h"

void DistinctTexts::Add(const QString &text)
{
    if (text.isEmpty())
        return;
    const TextStorage storage = TextStorage::Of(text);
    if (storage == last_)
        return;
    last_ = storage;
    if (seenStorage_.contains(storage))
        return;
    seenStorage_.insert(storage);
    // Equal text may arrive in different storage.
    if (!seen_.contains(text)) {
        seen_.insert(text);
        texts_.append(text);
    }
}
