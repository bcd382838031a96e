#pragma once

#include <QString>

// Our texts end lines with CR LF; a widget wants LF alone.
inline QString shownText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
