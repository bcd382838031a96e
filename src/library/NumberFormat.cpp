/*
 * Turns byte counts, rates and times into display text. Most decimal texts are built with a point,
 * rounded or trimmed in that form, and given the locale's separator as the last step; VolumeSize
 * leaves all of it to QLocale.
 */
#include "NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

QString withLocaleDecimalPoint(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Two decimals, ties to the even neighbour (the default rounding mode).
double roundTwo(double value)
{
    return std::nearbyint(value * 100.0) / 100.0;
}

// Shortest decimal text with at most seven significant digits.
QString shortDecimal(double value)
{
    QString text = QString::number(value, 'g', 7);
    // The 'g' format turns to an exponent once seven digits cannot hold the whole part, so
    // 12345678 would read "1.234568e+07"; such values are shown as whole numbers instead.
    if (text.contains(QLatin1Char('e')))
        text = QString::number(value, 'f', 0);
    return withLocaleDecimalPoint(text);
}

// The shortest decimal text of a value already rounded as wanted.
QString neatDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', decimals);
    // Zeros are trimmed only after a decimal point, so "1.50" becomes "1.5" while a whole "100"
    // keeps its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return withLocaleDecimalPoint(text);
}

// The decimal text of n with a "0" in front when it is one character long.
QString twoDigits(qint64 n)
{
    const QString text = QString::number(n);
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

} // namespace

QString NumberFormat::FileSize(qint64 bytes)
{
    const float k = static_cast<float>(bytes) / 1024.0f;
    // The unrounded value decides the unit here: 1048576 bytes is exactly 1024 and stays in Kb.
    if (k > 1024.0f) {
        float m = k / 1024.0f;
        m = static_cast<float>(roundTwo(static_cast<double>(m)));
        return shortDecimal(m) + QLatin1String(" Mb");
    }
    return shortDecimal(k) + QLatin1String(" Kb");
}

QString NumberFormat::ByteCount(double bytes)
{
    const double kb = roundTwo(bytes / 1024.0);
    // Here the rounded value decides: 1048580 bytes is 1024.0039, rounds to 1024 and stays in Kb.
    // NaN and infinities fail this test and end as "0 Mb" through neatDecimal.
    if (kb > -1024.0 && kb <= 1024.0)
        return neatDecimal(kb, 2) + QLatin1String(" Kb");
    // Worked out from the bytes again, so the value is not rounded twice.
    return neatDecimal(roundTwo(bytes / 1024.0 / 1024.0), 2) + QLatin1String(" Mb");
}

QString NumberFormat::Rate(double bytesPerSecond)
{
    return ByteCount(bytesPerSecond) + QLatin1String("/s");
}

QString NumberFormat::Duration(qint64 seconds)
{
    seconds = qMax<qint64>(0, seconds);
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits((seconds / 60) % 60)
           + QLatin1Char(':') + twoDigits(seconds % 60);
}

QString NumberFormat::PlayTime(double seconds)
{
    // The cap keeps the conversion defined.
    const double capped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e15) : 0.0;
    // Part seconds are dropped, not rounded: 59.9 gives "0:59".
    const auto whole = static_cast<qint64>(std::floor(capped));
    return QString::number(whole / 60) + QLatin1Char(':')
           + QString::number(whole % 60).rightJustified(2, QLatin1Char('0'));
}

QString NumberFormat::Seconds(double seconds)
{
    const float value = std::isfinite(seconds) ? static_cast<float>(seconds) : 0.0f;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars writes no terminating null, so the length comes from its end pointer.
    return error == std::errc() ? withLocaleDecimalPoint(QString::fromLatin1(buffer, end - buffer))
                                : QStringLiteral("0");
}

QString NumberFormat::VolumeSize(qint64 bytes)
{
    // The traditional format counts in powers of 1024 but keeps the familiar unit names, so
    // 16000000000 bytes shows as "14.9 GB" in an English locale.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}
