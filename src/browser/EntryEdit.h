#pragma once

#include "device/MediaType.h"

#include <QString>

class TrackInfo;

// The values of the editor's boxes and how Save puts them into the records.
struct EntryEdit {
    QString AlbumArtist;
    QString Artist;
    QString Album;
    QString TrackNo;
    QString Title;
    QString Genre;
    QString DiscNo;
    QString Year;

    // Which boxes a group edit applies besides Genre and Disc (the others differ between the
    // entries, or, for Year, were left as shown).
    struct GroupFields {
        bool AlbumArtist = true;
        bool Artist = true;
        bool Album = true;
        bool Year = false;
    };

    // The boxes as the entry fills them; placeholders such as "(Unknown)" show empty.
    static EntryEdit ShownFor(const TrackInfo &track);
    // Empty Artist and Album get the placeholder of the edited entry's media type, an empty
    // track number "0", an empty title the entry's full path.
    void FillPlaceholders(const TrackInfo &edited, MediaType editedType);
    // One entry: every field.
    void ApplyTo(TrackInfo &track) const;
    // One entry of a group: Genre and Disc always, the rest as the flags allow; track number
    // and title never.
    void ApplyToGroupMember(TrackInfo &track, const GroupFields &fields) const;
};
