#include "TagReread.h"

#include "MediaIntake.h"
#include "ScanProgress.h"
#include "TagSource.h"
#include "device/ActiveProfile.h"
#include "library/Tracks.h"

QString TagReread::CountLine(qint64 count, qint64 total)
{
    return QStringLiteral("File: %1 / %2").arg(count).arg(total);
}

bool TagReread::ReScanID3(TrackInfo &track, const ActiveProfile &profile,
                          const QString &fixNames, TagSource &tags)
{
    if (profile.TypeOf(track) != MediaType::Audio)
        return false;
    const std::optional<TagFields> fields = tags.Read(track.FileName());
    if (!fields)
        return false;
    MediaIntake::ApplyTags(track, *fields, fixNames);
    return true;
}

qint64 TagReread::MediaTypeCount(const Tracks &db, const ActiveProfile &profile, MediaType medType)
{
    qint64 count = 0;
    for (const TrackInfo &track : db) {
        if (profile.TypeOf(track) == medType)
            ++count;
    }
    return count;
}

TagReread::Outcome TagReread::Run(Tracks &db, const ActiveProfile &profile, const QString &fixNames,
                                  TagSource &tags, ScanProgress &scan)
{
    const qint64 total = MediaTypeCount(db, profile, MediaType::Audio);
    scan.ScanStart(true);
    scan.SetCaption(Caption());
    qint64 count = 0;
    for (TrackInfo &track : db) {
        if (profile.TypeOf(track) != MediaType::Audio)
            continue;
        ReScanID3(track, profile, fixNames, tags);
        ++count;
        // The caption's yield lets a pending Cancel click arrive; the count reports it.
        scan.SetCaption2(CountLine(count, total));
        if (scan.SetCount(count, total)) {
            scan.ScanStop();
            return Outcome::Cancelled;
        }
    }
    return Outcome::Completed;
}
