#pragma once

#include "ArtistIndex.h"
#include "BrowserView.h"
#include "SelectionScan.h"
#include "TrackListModel.h"
#include "library/LibraryViews.h"

#include <QItemSelectionModel>
#include <QList>
#include <QObject>
#include <QStringList>

class ActiveProfile;
class Tracks;

// The three linked views of the local library: album artists, albums and tracks. Choosing an
// artist refills the albums (selecting "(ALL)") and the tracks; choosing an album refills the
// tracks; choosing a track enables Play for music only. Library upkeep keeps the views
// current through the LibraryViews calls. The track rows and their selection are this
// object's own model; the panel that shows them is the BrowserView.
class LibraryBrowser : public QObject, public LibraryViews {
    Q_OBJECT
public:
    // The profile tells music from video and what the views show at all. The view outlives
    // the browser.
    LibraryBrowser(Tracks &db, const ActiveProfile &profile, BrowserView &view,
                   QObject *parent = nullptr);

    // LibraryViews.
    void PopulateArtists() override;
    void ClearAlbumsAndTracks() override;
    void RemoveTrackRow(const QString &key) override;
    void TrackAdded(const TrackInfo &track) override;
    void RefreshLibraryView() override;
    void SizesKnown() override;

    // Start-up: fill the artists, select "(ALL MEDIA)" and show everything.
    void ShowAllMedia();
    void PopulateAlbums(const QString &tArtist);
    void PopulateTracks(const QString &tArtist, const QString &tAlbum);
    void SortTracks();
    // Refreshes an edited entry's row and lists its album artist and album if missing.
    void UpdateTrackView(const TrackInfo &dbTrack);
    bool TrackIsVisible(const QString &trackKey) const;

    // The click handlers, also replayed by the program.
    void ArtistClicked(const QString &artistKey);
    void AlbumClicked(const QString &albumKey);
    void TrackClicked(int row);

    // Keys of the selected track rows, in row order.
    QStringList SelectedKeys() const;
    // The key of the focused selected row (the first selected row when the focus is on
    // none of them); empty without a selection.
    QString FocusedSelectedKey() const;
    void SetTrackListEnabled(bool enabled);

    Tracks &Db() const { return db_; }
    const ActiveProfile &Profile() const { return profile_; }
    TrackListModel &Model() { return model_; }
    // The selected track rows, shared with the view that shows them.
    QItemSelectionModel &Selection() { return selection_; }
    KeyedList &Artists() { return view_.Artists(); }
    KeyedList &Albums() { return view_.Albums(); }

signals:
    // The rule for Play on the row the user chose: enabled for music only.
    void playEnabled(bool enabled);

private:
    void fillAlbums(QList<QString> albumNames);
    SelectionScan scanFor(const QString &tArtist, const QString &tAlbum, SelectionScan::Want want);
    void showTracks(SelectionScan &scan, const QString &tArtist, const QString &tAlbum);
    void applyPlayRule();

    Tracks &db_;
    const ActiveProfile &profile_;
    BrowserView &view_;
    TrackListModel model_;
    QItemSelectionModel selection_;
    ArtistIndex artistIndex_;
};
