/*
 * Formats a count of seconds as clock text, padding each part to two characters.
 */
#include "FormatDuration.h"

QString TwoDigits(qint64 n)
{
    const QString text = QString::number(n);
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

QString FormatDuration(qint64 seconds)
{
    // A negative count shows as 00:00:00.
    seconds = qMax<qint64>(0, seconds);
    return TwoDigits(seconds / 3600) + QLatin1Char(':') + TwoDigits((seconds / 60) % 60)
           + QLatin1Char(':') + TwoDigits(seconds % 60);
}
