#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The sync window's once-a-second transfer-rate line: the current rate, an average over the
// last ten readings, and the remaining time from the fifth reading on.
class TransferRate {
public:
    static constexpr int kSamples = 10;

    // Clears the samples and the tick count; called at the start of every sync.
    void Reset();

    // Bytes per second so far, rounded to a whole number (ties to even); 0 before any time
    // has passed.
    static qint64 CurrentRate(qint64 bytesCopied, double seconds);
    // Stores the reading in the ring and returns the average of the non-zero samples,
    // or 1 when all are 0.
    qint64 AverageRate(qint64 currentRate);

    // One timer tick: the text of the rate label.
    QString Tick(qint64 bytesCopied, double seconds, qint64 copyBytes);

    int TickCount() const { return tickCount_; }

private:
    std::array<qint64, kSamples> samples_{};
    int sampleIndex_ = 0;
    int tickCount_ = 0;
};
