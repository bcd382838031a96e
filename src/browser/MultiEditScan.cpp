/*
 * Sorts the selected entries into music and video by the profile's type and compares the shared
 * names of the audio ones with the reference entry.
 */
#include "MultiEditScan.h"

#include "device/ActiveProfile.h"
#include "library/TrackInfo.h"

MultiEditScan MultiEditScan::Of(const TrackInfo &reference, const QList<const TrackInfo *> &selected,
                                const ActiveProfile &profile)
{
    MultiEditScan scan;
    for (const TrackInfo *track : selected) {
        const MediaType type = profile.TypeOf(*track);
        if (type == MediaType::Audio) {
            scan.AlbumArtistUnique = scan.AlbumArtistUnique && track->AlbumArtist == reference.AlbumArtist;
            scan.AlbumUnique = scan.AlbumUnique && track->Album == reference.Album;
            scan.ArtistUnique = scan.ArtistUnique && track->Artist == reference.Artist;
            ++scan.AudioCount;
        } else if (type == MediaType::Video) {
            ++scan.VideoCount;
        }
    }
    // Unsupported entries count nowhere: two audio entries and one unsupported still give Music.
    // With neither audio nor video, kind stays Mixed.
    if (scan.AudioCount == 0 && scan.VideoCount > 0)
        scan.kind = Video;
    else if (scan.AudioCount > 0 && scan.VideoCount == 0)
        scan.kind = Music;
    return scan;
}
