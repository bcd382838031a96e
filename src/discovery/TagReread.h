#pragma once

#include "device/MediaType.h"

#include <QString>
#include <QtGlobal>

class ActiveProfile;
class LibraryStore;
class ScanProgress;
class TagSource;
class TrackKey;

// Re-reads the tags of every audio entry of the library under the scan window, with Cancel.
class TagReread {
public:
    enum class Outcome { Completed, Cancelled };

    // Goes through the library in order, refreshing each audio entry (under the profile)
    // and showing the count, and returns when done: TagRereadJob run to its end (the calling
    // thread's events run meanwhile). Names are fixed as the FixNames setting says. A Cancel
    // stops after the entry in hand and closes the window; on completion the window stays
    // open for the rebuild that follows.
    static Outcome Run(LibraryStore &db, const ActiveProfile &profile, const QString &fixNames,
                       TagSource &tags, ScanProgress &scan);

    // Refreshes one entry's descriptive fields from its file's tags; file name, number, size
    // and key stay. Video and unsupported entries, and files that cannot be read (their
    // fields would otherwise be lost), are left as they are. True when the entry changed.
    static bool ReScanID3(LibraryStore &db, TrackKey key, const ActiveProfile &profile,
                          const QString &fixNames, TagSource &tags);

    // The number of entries of a media type under the profile.
    static qint64 MediaTypeCount(const LibraryStore &db, const ActiveProfile &profile, MediaType medType);

    static QString Caption() { return QStringLiteral("ReScanning ID3..."); }
    static QString CountLine(qint64 count, qint64 total);
    static QString CancelledText() { return QStringLiteral("ID3 Rescan Canceled by user!"); }
    static QString CancelledTitle() { return QStringLiteral("Scan Canceled!"); }
};
