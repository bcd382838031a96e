#pragma once

#include "formats/ConversionTarget.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

// What a sync is going to do, worked out before it touches anything: the files it deletes,
// the tracks it copies or replaces, the copies whose time it sets, and the leftovers of a
// killed run it removes. The dry run prints it, the sync window shows its counts and sizes,
// and a plan that deletes much asks first.
struct SyncPlan {
    struct Deletion {
        QString path;
        qint64 size = 0;
        // No selected track keeps this file. False for an old copy of a selected track under
        // another spelling of its name, which the copy pass writes again.
        bool stale = true;
    };

    struct Transfer {
        QString key;          // the mobile library's key (the track's local path)
        QString source;       // the file copied: the track's own, or its converted copy
        QString original;     // the track's own file
        QString destination;
        qint64 size = 0;      // the source's size now (an estimate while it is to be converted)
        qint64 mtimeNs = 0;   // the source's modification time now
        // A track the player does not play: the converted copy (source) is made first.
        std::optional<ConversionTarget> conversion;
        double seconds = 0;   // the track's length, for the conversion's progress
        bool replaces = false;
        // The old file stays under the destination until the new copy is renamed over it.
        bool inPlace = false;
        qint64 oldSize = 0;
    };

    struct TimeFix {
        QString path;
        qint64 mtimeNs = 0;
    };

    // A selected track the sync cannot write, known before anything is done.
    struct Blocked {
        QString path;
        QString reason;
    };

    std::vector<Deletion> deletions;
    std::vector<Transfer> transfers;  // in selection order
    std::vector<TimeFix> timeFixes;
    std::vector<Blocked> blocked;
    QStringList leftovers;
    qint64 playerFiles = 0;  // visible files in the target folders

    // Files deleted because no selected track keeps them, and their bytes.
    qint64 StaleCount() const;
    qint64 StaleBytes() const;
    qint64 CopyCount() const;
    qint64 CopyBytes() const;
    qint64 ReplaceCount() const;
    qint64 ReplaceBytes() const;
    qint64 ConversionCount() const;

    // Nothing to delete, copy or replace (setting times and removing leftovers do not count).
    bool NothingToDo() const { return deletions.empty() && transfers.empty(); }

    // More than this many deletions, or more than half of the player's files, ask first.
    static constexpr qint64 kMaxDeletionsUnasked = 100;
    bool NeedsConfirmation() const;

    // "Delete: 3 files (1.5 Mb)   Copy: 2 files (8 Mb)   Replace: 0 files (0 Kb)", then
    // "   Convert: 2 files" when some are converted first.
    QString Summary() const;
    // The same parts one by one, for a window that lays them out itself.
    QStringList SummaryParts() const;
    // The question asked before a large deletion.
    QString ConfirmationText() const;
    // Every change, one per line, with sizes, then the totals (the dry run's output).
    QStringList Lines() const;
};
