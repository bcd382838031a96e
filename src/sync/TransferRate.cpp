/*
 * Turns byte counts into a label text: Tick() takes the rate so far, stores it in the ring of
 * samples and divides the bytes left by the ring's average.
 */
#include "TransferRate.h"

#include "library/NumberFormat.h"

#include <cmath>

void TransferRate::Reset()
{
    samples_.fill(0);
    sampleIndex_ = 0;
    tickCount_ = 0;
}

qint64 TransferRate::CurrentRate(qint64 bytesCopied, double seconds)
{
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(seconds > 0))
        return 0;
    return static_cast<qint64>(std::nearbyint(static_cast<double>(bytesCopied) / seconds));
}

qint64 TransferRate::AverageRate(qint64 currentRate)
{
    // Runs from 1 to 10, with 0 only after a reset: 0 gives 1 and 10 wraps to 1, overwriting the
    // oldest sample.
    sampleIndex_ = sampleIndex_ % kSamples + 1;
    samples_[static_cast<size_t>(sampleIndex_ - 1)] = currentRate;
    double sum = 0;
    int counted = 0;
    for (const qint64 sample : samples_) {
        sum += static_cast<double>(sample);
        // Unfilled slots hold 0 and don't count: readings of 300 and 500 average 400, not 80.
        counted += sample != 0 ? 1 : 0;
    }
    if (counted == 0)
        return 1;
    const qint64 average = static_cast<qint64>(std::nearbyint(sum / counted));
    // At least 1, because Tick() divides by it.
    return average > 0 ? average : 1;
}

QString TransferRate::Tick(qint64 bytesCopied, double seconds, qint64 copyBytes)
{
    ++tickCount_;
    const qint64 rate = CurrentRate(bytesCopied, seconds);
    const qint64 average = AverageRate(rate);
    const QString head = QLatin1String("Transfer Rate: ") + NumberFormat::Rate(static_cast<double>(rate))
                         + QLatin1String("   Remaining: ");
    if (tickCount_ <= 4)
        return head + QLatin1String("Unknown");
    const qint64 remaining = qMax<qint64>(0, copyBytes - bytesCopied) / average;
    return head + NumberFormat::Duration(remaining);
}
