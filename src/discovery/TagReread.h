#pragma once

#include <QString>
#include <QtGlobal>

class ScanProgress;
class TagSource;
class TrackInfo;
class Tracks;

// Re-reads the tags of every audio entry of the library under the scan window, with Cancel.
class TagReread {
public:
    enum class Outcome { Completed, Cancelled };

    // Goes through the library in order, refreshing each audio entry and showing the count.
    // A Cancel stops after the entry in hand and closes the window; on completion the window
    // stays open for the rebuild that follows.
    static Outcome Run(Tracks &db, TagSource &tags, ScanProgress &scan);

    // Refreshes one entry's descriptive fields from its file's tags; file name, number, size
    // and key stay. Video and unsupported entries, and files that cannot be read (their
    // fields would otherwise be lost), are left as they are. True when the entry changed.
    static bool ReScanID3(TrackInfo &track, TagSource &tags);

    static QString Caption() { return QStringLiteral("ReScanning ID3..."); }
    static QString CountLine(qint64 count, qint64 total);
    static QString CancelledText() { return QStringLiteral("ID3 Rescan Canceled by user!"); }
    static QString CancelledTitle() { return QStringLiteral("Scan Canceled!"); }
};
