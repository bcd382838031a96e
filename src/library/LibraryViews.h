#pragma once

#include <QString>

class TrackInfo;

// What library upkeep (database load, prune, scans, edits) needs from the browser views.
// The desktop program's views implement it; velmora-cli and tests use NullLibraryViews.
class LibraryViews {
public:
    virtual ~LibraryViews() = default;
    // Refill the artist view from the library.
    virtual void PopulateArtists() = 0;
    // Empty the album and track views.
    virtual void ClearAlbumsAndTracks() = 0;
    // Drop the track view's row for this key, if it has one.
    virtual void RemoveTrackRow(const QString &key) = 0;
    // A new audio entry joined the library: list its album artist and album and show its row
    // where the current selection includes it. Video entries wait for the next refill.
    virtual void TrackAdded(const TrackInfo &track) = 0;
    // After an import: select "(ALL MEDIA)" and "(ALL)" and refill the albums and tracks.
    virtual void RefreshLibraryView() {}
    // Every entry's file size is known now (the start-up check asked them): show them.
    virtual void SizesKnown() {}
};

class NullLibraryViews : public LibraryViews {
public:
    void PopulateArtists() override {}
    void ClearAlbumsAndTracks() override {}
    void RemoveTrackRow(const QString &) override {}
    void TrackAdded(const TrackInfo &) override {}
};
