/*
 * Refreshes audio entries from their files' tags, either one entry directly or the whole library
 * through a TagRereadJob.
 */
#include "TagReread.h"

#include "MediaIntake.h"
#include "ScanProgress.h"
#include "TagRereadJob.h"
#include "TagSource.h"
#include "device/ActiveProfile.h"
#include "library/LibraryStore.h"

QString TagReread::CountLine(qint64 count, qint64 total)
{
    return QStringLiteral("File: %1 / %2").arg(count).arg(total);
}

bool TagReread::ReScanID3(LibraryStore &db, TrackKey key, const ActiveProfile &profile,
                          const QString &fixNames, TagSource &tags)
{
    const TrackInfo *track = db.Item(key);
    if (!track || profile.TypeOf(*track) != MediaType::Audio)
        return false;
    const std::optional<TagFields> fields = tags.Read(track->FileName());
    // The tags are read before the store is touched, so an unreadable file leaves the entry as it
    // was.
    if (!fields)
        return false;
    return db.Change(key, [&](TrackInfo &entry) { MediaIntake::ApplyTags(entry, *fields, fixNames); });
}

qint64 TagReread::MediaTypeCount(const LibraryStore &db, const ActiveProfile &profile, MediaType medType)
{
    qint64 count = 0;
    // Classifies each entry afresh in one pass over the library. TagRereadJob takes the audio
    // count once, when it is made, as the total for its progress bar.
    for (const TrackInfo &track : db) {
        if (profile.TypeOf(track) == medType)
            ++count;
    }
    return count;
}

TagReread::Outcome TagReread::Run(LibraryStore &db, const ActiveProfile &profile, const QString &fixNames,
                                  TagSource &tags, ScanProgress &scan)
{
    TagRereadJob job(db, profile, fixNames, tags, scan);
    return job.RunToEnd() ? Outcome::Completed : Outcome::Cancelled;
}
