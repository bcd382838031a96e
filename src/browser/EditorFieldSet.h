#pragma once

#include "device/MediaType.h"

#include <QString>

// Labels and visibility of the editor's boxes for music or for video. Video entries use the
// same record fields for video type, show and episode, and have no genre, disc or album
// artist.
struct EditorFieldSet {
    QString ArtistLabel;
    QString AlbumLabel;
    QString TrackNoLabel;
    QString TitleLabel;
    // Genre, disc and album artist with their labels.
    bool MusicFieldsVisible = true;

    static EditorFieldSet For(MediaType mediaType);
};
