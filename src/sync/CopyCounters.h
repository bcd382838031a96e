#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The byte counters of one sync's copy pass and the progress they show. 64-bit, so a sync
// of any size counts right.
class CopyCounters {
public:
    qint64 BytesCompleted = 0;  // bytes of every file whose copy finished
    qint64 BytesCopied = 0;     // BytesCompleted plus what the current copy has transferred
    qint64 BytesConverted = 0;  // the conversions' progress, in bytes of their output
    qint64 CopyPermille = 0;

    void Reset() { *this = CopyCounters(); }

    // A report from the copy in progress.
    void Transferred(qint64 bytesOfCurrentFile) { BytesCopied = BytesCompleted + bytesOfCurrentFile; }
    // The current copy finished with this many bytes.
    void Completed(qint64 fileBytes)
    {
        BytesCompleted += fileBytes;
        BytesCopied = BytesCompleted;
    }

    // Recomputes CopyPermille against the total to copy (sizes on disk) and convert. The bar takes the
    // value only while it lies within 0 to 1000; the percentage text always follows it.
    std::optional<int> BarValue(qint64 copySizeOnDisk);
    QString PercText() const;
};
