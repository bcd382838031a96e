#include "TextPool.h"

QString TextPool::Share(QStringView text)
{
    const auto it = texts_.find(text);
    if (it != texts_.end())
        return *it;
    return *texts_.insert(text.toString()).first;
}

void TextPool::Share(QString &text)
{
    const auto it = texts_.find(QStringView(text));
    if (it != texts_.end())
        text = *it;
    else
        texts_.insert(text);
}
