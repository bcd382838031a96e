#include "SortTexts.h"

quint32 SortTexts::Add(const QString &text)
{
    const auto found = numbers_.constFind(text);
    if (found != numbers_.constEnd())
        return *found;
    // The size before the append is the new text's index, which At relies on.
    const auto number = static_cast<quint32>(texts_.size());
    texts_.push_back(text);
    numbers_.insert(text, number);
    return number;
}
