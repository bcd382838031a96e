/*
 * Looks texts up by view, so a hit allocates no new copy.
 */
#include "TextPool.h"

SharedText TextPool::Share(QStringView text)
{
    if (text.isEmpty())
        return {};
    const auto it = texts_.find(text);
    if (it != texts_.end())
        return *it;
    return *texts_.insert(SharedText(text)).first;
}

// A text not met yet enters with its own copy, unduplicated.
void TextPool::Share(SharedText &text)
{
    if (text.isEmpty())
        return;
    const auto it = texts_.find(QStringView(text.text()));
    if (it == texts_.end())
        texts_.insert(text);
    else if (!it->sharesCopyWith(text))
        text = *it;
}
