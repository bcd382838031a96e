#pragma once

#include "BrowserView.h"
#include "SelectionScan.h"
#include "TrackListModel.h"
#include "library/TrackKey.h"

#include <QItemSelectionModel>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>
#include <utility>

#include <vector>

class ActiveProfile;
class LibraryStore;
class TrackInfo;

// The three linked views of the local library: album artists, albums and tracks. Choosing an
// artist refills the albums (selecting "(ALL)") and the tracks; choosing an album refills the
// tracks; choosing a track enables Play for music only. The views follow the library's
// changes as the store tells of them. The track rows and their selection are this object's
// own model; the panel that shows them is the BrowserView.
class LibraryBrowser : public QObject {
    Q_OBJECT
public:
    // The profile tells music from video and what the views show at all. The view outlives
    // the browser.
    LibraryBrowser(const LibraryStore &db, const ActiveProfile &profile, BrowserView &view,
                   QObject *parent = nullptr);

    // Refill the artist view from the library (it was loaded or rebuilt).
    void PopulateArtists();
    // Empty the album and track views.
    void ClearAlbumsAndTracks();
    // After an import: select "(ALL MEDIA)" and "(ALL)" and refill the albums and tracks.
    void RefreshLibraryView();

    // Start-up: fill the artists, select "(ALL MEDIA)" and show everything.
    void ShowAllMedia();
    // The same for a library just loaded (it listed its artists), one step per turn
    // of the event loop, so that the window stays responsive while a large library is shown.
    // A fill the user asks for meanwhile (a click) takes over; the library's changes meanwhile
    // show once the steps are done.
    void ShowAllMediaInSteps();
    // The steps of ShowAllMediaInSteps are under way.
    bool Filling() const { return stepping_; }
    void PopulateAlbums(const QString &artist);
    void PopulateTracks(const QString &artist, const QString &album);
    void SortTracks();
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

    const LibraryStore &Db() const { return db_; }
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
    // The library's changes as the store tells of them.
    void followLibrary();
    // New entries joined the library: the rows of a scan's batch join the track list together
    // once the batch is in, since rows added one at a time cost the view a pass each.
    void queueAdded(TrackKey key);
    void showQueuedAdds();
    // A new audio entry joined the library: list its album artist and album and tell whether
    // the current selection shows its row. Video entries wait for the next refill.
    bool TrackAdded(const TrackInfo &track);
    // Refreshes an edited entry's row and lists its album artist and album if missing.
    void UpdateTrackView(const TrackInfo &dbTrack);
    // Drop the track view's row for this key, if it has one.
    void RemoveTrackRow(const QString &key);
    // Every entry's file size is known now (the start-up check asked them): show them.
    void SizesKnown();
    void fillAlbums(QList<QString> albumNames);
    SelectionScan scanFor(const QString &artist, const QString &album, SelectionScan::Want want);
    void showTracks(SelectionScan &scan, const QString &artist, const QString &album);
    // What follows the rows: the stale list items go, Play follows the selection, the
    // columns fit the rows.
    void showTrackColumns(const SelectionScan &scan, const QString &artist, const QString &album);
    void applyPlayRule();

    // The steps of ShowAllMediaInSteps, each queued by the one before.
    void queueStep(void (LibraryBrowser::*step)());
    void scanStep();
    void albumsStep();
    void rowsStep();
    void columnsStep();
    // Ends the steps, done or taken over: the changes they held back show now.
    void endSteps();
    // A fill that runs at once drops the steps under way.
    void dropSteps();

    const LibraryStore &db_;
    const ActiveProfile &profile_;
    BrowserView &view_;
    TrackListModel model_;
    QItemSelectionModel selection_;
    // Entries added since the last showQueuedAdds, in the order they came.
    std::vector<TrackKey> queuedAdds_;

    // The steps under way: their number (a step of older steps finds a newer number and
    // does nothing), the read they show, and the edits and removals since that read, in
    // order (true: removed), replayed once the new rows are in.
    bool stepping_ = false;
    quint64 steps_ = 0;
    std::optional<SelectionScan> steppedScan_;
    std::vector<std::pair<bool, TrackKey>> changedMeanwhile_;
};
