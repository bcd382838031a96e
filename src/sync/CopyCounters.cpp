/*
 * Turns the copy and conversion byte counts into thousandths for the bar and whole percent for the
 * text.
 */
#include "CopyCounters.h"

std::optional<int> CopyCounters::BarValue(qint64 copySizeOnDisk)
{
    // Nothing to measure against: leave the bar as it is.
    if (copySizeOnDisk <= 0)
        return std::nullopt;
    const long double ratio = static_cast<long double>(BytesCopied + BytesConverted) / copySizeOnDisk;
    CopyPermille = static_cast<qint64>(ratio * 1000);
    // CopyPermille is already stored here, so 1050 of 1000 bytes leaves the bar alone but reads
    // "105%".
    if (CopyPermille < 0 || CopyPermille > 1000)
        return std::nullopt;
    return static_cast<int>(CopyPermille);
}

QString CopyCounters::PercText() const
{
    return QString::number(CopyPermille / 10) + QLatin1Char('%');
}
