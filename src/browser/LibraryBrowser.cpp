/*
 * Keeps the artist list, the album list and the track rows in line with the library store and the
 * user's selection. A chosen artist leads to one SelectionScan that fills albums and rows; a
 * chosen album leads to a scan for rows only. The whole library can also be shown in steps run
 * from the event loop: scan, albums, rows, columns, then endSteps. While that runs, changed and
 * removed entries are noted for replay and added ones wait in a queue. Direct fills of albums or
 * tracks call dropSteps first, so a leftover step cannot overwrite them.
 */
#include "LibraryBrowser.h"

#include "BrowserLists.h"
#include "PlayRule.h"
#include "StaleEntryCheck.h"
#include "TrackFilter.h"
#include "SelectionScan.h"
#include "device/ActiveProfile.h"
#include "library/LibraryStore.h"

#include <QTimer>

#include <algorithm>

LibraryBrowser::LibraryBrowser(const LibraryStore &db, const ActiveProfile &profile, BrowserView &view,
                               QObject *parent)
    : QObject(parent), db_(db), profile_(profile), view_(view), model_(db), selection_(&model_)
{
    connect(&selection_, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The current row becomes invalid when the list has none, and there is then no key
                // to look up.
                if (current.isValid())
                    TrackClicked(current.row());
            });
    followLibrary();
}

void LibraryBrowser::followLibrary()
{
    connect(&db_, &LibraryStore::libraryReplaced, this, &LibraryBrowser::PopulateArtists);
    connect(&db_, &LibraryStore::entryAdded, this, &LibraryBrowser::queueAdded);
    connect(&db_, &LibraryStore::entryChanged, this, [this](TrackKey key) {
        // The scan was taken before this change, so rowsStep may put older rows back. The change
        // is applied now and also noted for endSteps to repeat; the bool is false for a change and
        // true for a removal.
        if (steppedScan_)
            changedMeanwhile_.emplace_back(false, key);
        if (const TrackInfo *track = db_.Item(key))
            UpdateTrackView(*track);
    });
    connect(&db_, &LibraryStore::entryAboutToBeRemoved, this, [this](TrackKey key) {
        if (steppedScan_)
            changedMeanwhile_.emplace_back(true, key);
        RemoveTrackRow(key);
    });
    connect(&db_, &LibraryStore::sizesKnown, this, &LibraryBrowser::SizesKnown);
}

void LibraryBrowser::PopulateArtists()
{
    view_.Artists().SetContents(BrowserLists::ArtistItems(db_));
}

void LibraryBrowser::ShowAllMedia()
{
    PopulateArtists();
    // In KeyedTreeList a selection made by the program is not reported, hence the direct call to
    // ArtistClicked.
    view_.Artists().Select(QString(TrackFilter::AllMediaKey));
    if (const auto selected = view_.Artists().Selected())
        ArtistClicked(selected->Key);
}

void LibraryBrowser::ShowAllMediaInSteps()
{
    // Ends an earlier run before `stepping_` is set, because endSteps clears that flag.
    dropSteps();
    stepping_ = true;
    queueStep(&LibraryBrowser::scanStep);
}

// Runs the step from a zero timer, so pending events get a turn between steps. The run number is
// captured: if it was 4 and endSteps has raised `steps_` to 5, the late timer does nothing, even
// when a new run has set `stepping_` again.
void LibraryBrowser::queueStep(void (LibraryBrowser::*step)())
{
    const quint64 steps = steps_;
    QTimer::singleShot(0, this, [this, steps, step] {
        if (stepping_ && steps == steps_)
            (this->*step)();
    });
}

void LibraryBrowser::scanStep()
{
    // A load that read nothing replaced no library, and the artists were never listed.
    if (!view_.Artists().Select(QString(TrackFilter::AllMediaKey)))
        PopulateArtists();
    if (!view_.Artists().Select(QString(TrackFilter::AllMediaKey))) {
        endSteps();
        return;
    }
    // From here until endSteps, the store's change and removal signals are noted in
    // `changedMeanwhile_`.
    steppedScan_.emplace(scanFor(QString(TrackFilter::AllMediaKey), QString(TrackFilter::AllAlbumsKey),
                                 SelectionScan::Want::AlbumsAndRows));
    queueStep(&LibraryBrowser::albumsStep);
}

void LibraryBrowser::albumsStep()
{
    fillAlbums(steppedScan_->TakeAlbumNames());
    if (!view_.Albums().Select(QString(TrackFilter::AllAlbumsKey))) {
        endSteps();
        return;
    }
    queueStep(&LibraryBrowser::rowsStep);
}

void LibraryBrowser::rowsStep()
{
    model_.Fill(steppedScan_->TakeRows());
    SortTracks();
    queueStep(&LibraryBrowser::columnsStep);
}

// endSteps comes last because it destroys the scan that showTrackColumns reads.
void LibraryBrowser::columnsStep()
{
    showTrackColumns(*steppedScan_, QString(TrackFilter::AllMediaKey), QString(TrackFilter::AllAlbumsKey));
    endSteps();
}

// Closes a run, whether finished, given up or dropped: pending timers become stale, the scan is
// freed and the noted changes are replayed.
void LibraryBrowser::endSteps()
{
    // Read before the reset below. Without a scan no rows were replaced, so there is nothing to
    // replay.
    const bool replay = steppedScan_.has_value();
    stepping_ = false;
    ++steps_;
    steppedScan_.reset();
    std::vector<std::pair<bool, TrackKey>> changes;
    changes.swap(changedMeanwhile_);
    // The rows shown now may be older than these changes.
    if (replay) {
        // Replayed in the order they came, so an entry changed and then removed ends without a
        // row. A changed entry that has since left the store is skipped.
        for (const auto &[removed, key] : changes) {
            if (removed)
                model_.RemoveRow(key.Text());
            else if (const TrackInfo *track = db_.Item(key))
                UpdateTrackView(*track);
        }
    }
    // showQueuedAdds leaves the queue alone during a run, and queueAdded posts a call only for an
    // empty queue, so waiting entries would stay unseen without this call.
    if (!queuedAdds_.empty())
        QMetaObject::invokeMethod(this, &LibraryBrowser::showQueuedAdds, Qt::QueuedConnection);
}

void LibraryBrowser::dropSteps()
{
    if (stepping_)
        endSteps();
}

void LibraryBrowser::ArtistClicked(const QString &artistKey)
{
    dropSteps();
    // One pass over the library serves both lists.
    const QString allAlbums(TrackFilter::AllAlbumsKey);
    SelectionScan scan = scanFor(artistKey, allAlbums, SelectionScan::Want::AlbumsAndRows);
    fillAlbums(scan.TakeAlbumNames());
    view_.Albums().Select(allAlbums);
    const auto album = view_.Albums().Selected();
    // With no album selected, the track rows stay as they were.
    if (!album)
        return;
    const auto artist = view_.Artists().Selected();
    // The scan covers this artist with all albums, so its rows fit only if exactly that is
    // selected now. Otherwise AlbumClicked scans again for the actual selection.
    if (artist && artist->Key == artistKey && album->Key == allAlbums)
        showTracks(scan, artistKey, allAlbums);
    else
        AlbumClicked(album->Key);
}

// The artist is taken from the list's selection; without one, no rows are filled.
void LibraryBrowser::AlbumClicked(const QString &albumKey)
{
    dropSteps();
    if (const auto artist = view_.Artists().Selected())
        PopulateTracks(artist->Key, albumKey);
}

void LibraryBrowser::PopulateAlbums(const QString &artist)
{
    dropSteps();
    SelectionScan scan =
        scanFor(artist, QString(TrackFilter::AllAlbumsKey), SelectionScan::Want::Albums);
    fillAlbums(scan.TakeAlbumNames());
}

void LibraryBrowser::fillAlbums(QList<QString> albumNames)
{
    view_.Albums().SetContents(BrowserLists::AlbumItems(std::move(albumNames)));
}

void LibraryBrowser::PopulateTracks(const QString &artist, const QString &album)
{
    dropSteps();
    SelectionScan scan = scanFor(artist, album, SelectionScan::Want::Rows);
    showTracks(scan, artist, album);
}

SelectionScan LibraryBrowser::scanFor(const QString &artist, const QString &album,
                                      SelectionScan::Want want)
{
    return SelectionScan(db_, profile_, TrackFilter(artist, album), want);
}

void LibraryBrowser::showTracks(SelectionScan &scan, const QString &artist, const QString &album)
{
    model_.Fill(scan.TakeRows());
    SortTracks();
    showTrackColumns(scan, artist, album);
}

void LibraryBrowser::showTrackColumns(const SelectionScan &scan, const QString &artist, const QString &album)
{
    // The check is given the row count, so the model must already be filled. It may take the
    // artist or album just shown out of its list.
    const StaleEntryCheck stale = StaleEntryCheck::For(db_, model_.rowCount(), artist, album);
    if (stale.RemoveArtist)
        view_.Artists().RemoveItem(artist);
    if (stale.RemoveAlbum)
        view_.Albums().RemoveItem(album);

    // The rows under the selection may have changed, so the play state is worked out again.
    applyPlayRule();
    view_.ShowTrackColumns(TrackColumnSet::ModeFor(scan.Music(), scan.Video()));
}

void LibraryBrowser::SortTracks()
{
    model_.SortTracks();
}

void LibraryBrowser::UpdateTrackView(const TrackInfo &dbTrack)
{
    // The artist list groups by album artist, so an edit that brings a new album artist lists
    // that one; an album joins the album list only where the artist selection shows it.
    view_.Artists().AddItem(dbTrack.AlbumArtist, dbTrack.AlbumArtist);
    const auto artist = view_.Artists().Selected();
    const MediaType type = profile_.TypeOf(dbTrack);
    if (artist && TrackFilter::IsSupported(type)
        && TrackFilter::PassesArtist(dbTrack, type, artist->Key))
        view_.Albums().AddItem(dbTrack.Album, dbTrack.Album);
    // Done whatever the selection, since a row may be showing although its artist is not the
    // selected one.
    model_.UpdateRow(dbTrack);
}

bool LibraryBrowser::TrackIsVisible(const QString &trackKey) const
{
    return model_.Contains(trackKey);
}

void LibraryBrowser::ClearAlbumsAndTracks()
{
    dropSteps();
    view_.Albums().Clear();
    model_.Clear();
}

void LibraryBrowser::RemoveTrackRow(const QString &key)
{
    model_.RemoveRow(key);
}

void LibraryBrowser::queueAdded(TrackKey key)
{
    // Only the first key in an empty queue posts a call: 500 entries added in one go give one
    // showQueuedAdds, not 500.
    if (queuedAdds_.empty())
        QMetaObject::invokeMethod(this, &LibraryBrowser::showQueuedAdds, Qt::QueuedConnection);
    queuedAdds_.push_back(key);
}

void LibraryBrowser::showQueuedAdds()
{
    // Held until the steps under way have put their rows in.
    if (stepping_)
        return;
    std::vector<TrackKey> keys;
    // Emptying the member first lets an entry queued from now on post its own call.
    keys.swap(queuedAdds_);
    // An entry removed meanwhile is no longer there; one a refill showed already is held.
    std::vector<const TrackInfo *> shown;
    for (const TrackKey key : keys) {
        const TrackInfo *track = db_.Item(key);
        // TrackAdded also extends the artist and album lists, so it must run for each entry,
        // including those that get no row.
        if (track && TrackAdded(*track))
            shown.push_back(track);
    }
    // While the list is sorted the rows join at their places.
    model_.AddRows(shown);
    const auto artist = view_.Artists().Selected();
    // An unsorted list is sorted again only if a new row's album artist equals the text of the
    // selected artist item.
    if (!model_.IsSorted() && artist
        && std::any_of(shown.begin(), shown.end(),
                       [&](const TrackInfo *track) { return track->AlbumArtist == artist->Text; }))
        SortTracks();
}

// Lists a new audio entry's artist, and its album where the selected artist covers it, then tells
// whether the entry belongs among the rows shown. The artist may have been added even when the
// result is false.
bool LibraryBrowser::TrackAdded(const TrackInfo &track)
{
    if (profile_.TypeOf(track) != MediaType::Audio)
        return false;
    view_.Artists().AddItem(track.AlbumArtist, track.AlbumArtist);
    const auto artist = view_.Artists().Selected();
    if (!artist || !TrackFilter::PassesArtist(track, MediaType::Audio, artist->Key))
        return false;
    view_.Albums().AddItem(track.Album, track.Album);
    const auto album = view_.Albums().Selected();
    return album && TrackFilter(artist->Key, album->Key).PassesAlbum(track);
}

void LibraryBrowser::RefreshLibraryView()
{
    // Selected can be read without a check because Select has just succeeded.
    if (view_.Artists().Select(QString(TrackFilter::AllMediaKey)))
        ArtistClicked(view_.Artists().Selected()->Key);
    if (view_.Albums().Select(QString(TrackFilter::AllAlbumsKey)))
        AlbumClicked(view_.Albums().Selected()->Key);
}

void LibraryBrowser::SizesKnown()
{
    model_.ColumnChanged(TrackRow::FileSize);
    // The sizes have just changed the text of a column, so the widths are fitted afterwards.
    view_.FitTrackColumns();
}

void LibraryBrowser::TrackClicked(int row)
{
    const std::optional<bool> enabled = PlayRule::ForRow(db_, profile_, model_.KeyAt(row));
    // With no answer from the rule, nothing is emitted and the play state stays as it was.
    if (enabled)
        emit playEnabled(*enabled);
}

void LibraryBrowser::applyPlayRule()
{
    const QModelIndexList selected = selection_.selectedRows();
    if (selected.isEmpty())
        return;
    const QModelIndex current = selection_.currentIndex();
    // The current row can be outside the selection, for instance after it was deselected; the
    // first selected row then stands in.
    const bool currentSelected = current.isValid() && selection_.isRowSelected(current.row());
    TrackClicked(currentSelected ? current.row() : selected.first().row());
}

QStringList LibraryBrowser::SelectedKeys() const
{
    QModelIndexList selected = selection_.selectedRows();
    // selectedRows promises no row order, so rows picked as 7, 2, 5 are returned as 2, 5, 7, the
    // order on screen.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList keys;
    keys.reserve(selected.size());
    for (const QModelIndex &index : selected)
        keys.append(model_.KeyAt(index.row()));
    return keys;
}

// Prefers the current row if it is selected, then the topmost selected row; an empty string means
// nothing is selected.
QString LibraryBrowser::FocusedSelectedKey() const
{
    const QModelIndex current = selection_.currentIndex();
    if (current.isValid() && selection_.isRowSelected(current.row()))
        return model_.KeyAt(current.row());
    const QStringList keys = SelectedKeys();
    return keys.isEmpty() ? QString() : keys.first();
}

void LibraryBrowser::SetTrackListEnabled(bool enabled)
{
    view_.SetTrackListEnabled(enabled);
}
