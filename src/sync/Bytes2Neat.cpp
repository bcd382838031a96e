/*
 * Turns byte counts into short label text: the value is scaled and rounded first, then printed,
 * trimmed of trailing zeros and given the locale's separator last.
 */
#include "Bytes2Neat.h"

#include <QLocale>

#include <cmath>

namespace {

// Two decimals, ties to the even neighbour (the default rounding mode).
double roundTwo(double value)
{
    return std::nearbyint(value * 100.0) / 100.0;
}

} // namespace

QString NeatDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        // Reached only after a point is found, so "1.50" becomes "1.5" while "100" keeps its
        // zeros.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString Bytes2Neat(double bytes)
{
    const double kb = roundTwo(bytes / 1024.0);
    // The rounded value decides the unit: 1048580 bytes are 1024.0039 Kb, which rounds to 1024 and
    // stays "1024 Kb".
    if (kb > -1024.0 && kb <= 1024.0)
        return NeatDecimal(kb, 2) + QLatin1String(" Kb");
    return NeatDecimal(roundTwo(bytes / 1024.0 / 1024.0), 2) + QLatin1String(" Mb");
}
