/*
 * Case decides only between texts that are equal without it.
 */
#include "TextOrder.h"

bool TextOrder::Less(const QString &a, const QString &b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return a < b;
}
