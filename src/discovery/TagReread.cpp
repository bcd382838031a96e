#include "TagReread.h"

#include "MediaIntake.h"
#include "ScanProgress.h"
#include "TagSource.h"
#include "device/MediaType.h"
#include "library/Tracks.h"

QString TagReread::CountLine(qint64 count, qint64 total)
{
    return QStringLiteral("File: %1 / %2").arg(count).arg(total);
}

bool TagReread::ReScanID3(TrackInfo &track, TagSource &tags)
{
    if (track.MediaType() != MediaAudio)
        return false;
    const std::optional<TagFields> fields = tags.Read(track.FileName());
    if (!fields)
        return false;
    MediaIntake::ApplyTags(track, *fields);
    return true;
}

TagReread::Outcome TagReread::Run(Tracks &db, TagSource &tags, ScanProgress &scan)
{
    const qint64 total = db.MediaTypeCount(MediaAudio);
    scan.ScanStart(true);
    scan.SetCaption(Caption());
    qint64 count = 0;
    for (TrackInfo &track : db) {
        if (track.MediaType() != MediaAudio)
            continue;
        ReScanID3(track, tags);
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
