#include "MultiEditScan.h"

#include "device/MediaType.h"
#include "library/TrackInfo.h"

MultiEditScan MultiEditScan::Of(const TrackInfo &reference, const QList<const TrackInfo *> &selected)
{
    MultiEditScan scan;
    for (const TrackInfo *track : selected) {
        const int type = track->MediaType();
        if (type == MediaAudio) {
            scan.AlbumArtistUnique = scan.AlbumArtistUnique && track->AlbumArtist == reference.AlbumArtist;
            scan.AlbumUnique = scan.AlbumUnique && track->Album == reference.Album;
            scan.ArtistUnique = scan.ArtistUnique && track->Artist == reference.Artist;
            ++scan.AudioCount;
        } else if (type == MediaVideo) {
            ++scan.VideoCount;
        }
    }
    if (scan.AudioCount == 0 && scan.VideoCount > 0)
        scan.kind = Video;
    else if (scan.AudioCount > 0 && scan.VideoCount == 0)
        scan.kind = Music;
    return scan;
}
