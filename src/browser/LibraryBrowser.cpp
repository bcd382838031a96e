#include "LibraryBrowser.h"

#include "BrowserLists.h"
#include "PlayRule.h"
#include "StaleEntryCheck.h"
#include "TrackFilter.h"
#include "SelectionScan.h"
#include "device/ActiveProfile.h"
#include "library/Tracks.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

LibraryBrowser::LibraryBrowser(Tracks &db, const ActiveProfile &profile, QTreeWidget *artist,
                               QTreeWidget *album, QTreeView *trackView, QPushButton *play,
                               QObject *parent)
    : QObject(parent), db_(db), profile_(profile), artists_(artist), albums_(album), trackView_(trackView),
      play_(play), model_(db)
{
    setUpTrackView();
    connect(&artists_, &KeyedTreeList::ItemChosen, this, &LibraryBrowser::ArtistClicked);
    connect(&albums_, &KeyedTreeList::ItemChosen, this, &LibraryBrowser::AlbumClicked);
}

namespace {

// A column fitted to its rows stays within this width; the user can still widen it.
constexpr int kLargestFittedWidth = 320;
// Rows measured when a column is fitted while the list is not on screen.
constexpr int kFittedRows = 200;

} // namespace

void LibraryBrowser::setUpTrackView()
{
    trackView_->setModel(&model_);
    trackView_->setSortingEnabled(false);
    trackView_->setAllColumnsShowFocus(true);
    QHeaderView *header = trackView_->header();
    header->setSectionsClickable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setResizeContentsPrecision(kFittedRows);
    const auto &widths = TrackColumnSet::DesignedWidths();
    for (int column = 0; column < TrackRow::ColumnCount; ++column)
        setColumnWidth(column, widths[static_cast<size_t>(column)]);
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!settingWidths_ && size > 0 && column >= 0 && column < TrackRow::ColumnCount)
            userWidth_[static_cast<size_t>(column)] = true;
    });
    fitTimer_.setSingleShot(true);
    fitTimer_.setInterval(0);
    connect(&fitTimer_, &QTimer::timeout, this, &LibraryBrowser::FitColumns);
    connect(trackView_, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { TrackClicked(index.row()); });
    connect(trackView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    TrackClicked(current.row());
            });
}

bool LibraryBrowser::isDataColumn(int column)
{
    return column != TrackRow::Key && column != TrackRow::TrkSort;
}

int LibraryBrowser::columnWidth(int column) const
{
    if (trackView_->isColumnHidden(column))
        return 0;
    return trackView_->header()->sectionSize(column);
}

void LibraryBrowser::setColumnWidth(int column, int width)
{
    QScopedValueRollback guard(settingWidths_, true);
    // A width of 0 hides the column.
    trackView_->setColumnHidden(column, width <= 0);
    if (width > 0)
        trackView_->setColumnWidth(column, width);
}

int LibraryBrowser::fittedWidth(int column) const
{
    const int designed = TrackColumnSet::DesignedWidths()[static_cast<size_t>(column)];
    const int heading = trackView_->header()->sectionSizeHint(column);
    // QTreeView hides its measure of the rows in view; the base class offers it.
    const QAbstractItemView *view = trackView_;
    const int rows = std::min(view->sizeHintForColumn(column),
                              std::max(designed, kLargestFittedWidth));
    return std::max({designed, heading, rows});
}

void LibraryBrowser::FitColumns()
{
    for (int column = 0; column < TrackRow::ColumnCount; ++column) {
        if (isDataColumn(column) && !userWidth_[static_cast<size_t>(column)]
            && !trackView_->isColumnHidden(column))
            setColumnWidth(column, fittedWidth(column));
    }
}

QList<int> LibraryBrowser::ColumnWidths() const
{
    QList<int> widths;
    for (int column = 0; column < TrackRow::ColumnCount; ++column) {
        int width = 0;
        if (userWidth_[static_cast<size_t>(column)]) {
            width = columnWidth(column);
            // Hidden by a video list: the width it comes back with.
            if (width == 0 && column == TrackRow::Cd)
                width = columns_.RememberedCdWidth();
            if (width == 0 && column == TrackRow::Genre)
                width = columns_.RememberedGenreWidth();
        }
        widths.append(width);
    }
    return widths;
}

void LibraryBrowser::RestoreColumnWidths(const QList<int> &widths)
{
    for (int column = 0; column < TrackRow::ColumnCount && column < widths.size(); ++column) {
        const int width = widths.at(column);
        if (!isDataColumn(column) || width <= 0 || trackView_->isColumnHidden(column))
            continue;
        setColumnWidth(column, width);
        userWidth_[static_cast<size_t>(column)] = true;
    }
}

void LibraryBrowser::PopulateArtists()
{
    // Called once the library was read or rebuilt: the pass that lists the album artists
    // also notes where their entries are.
    artistIndex_.Build(db_);
    artists_.SetContents(BrowserLists::ArtistItems(artistIndex_.Names()));
}

void LibraryBrowser::ShowAllMedia()
{
    PopulateArtists();
    artists_.Select(QString(TrackFilter::AllMediaKey));
    if (const auto selected = artists_.Selected())
        ArtistClicked(selected->Key);
}

void LibraryBrowser::ArtistClicked(const QString &artistKey)
{
    // One pass over the library serves both lists.
    const QString allAlbums(TrackFilter::AllAlbumsKey);
    SelectionScan scan = scanFor(artistKey, allAlbums, SelectionScan::Want::AlbumsAndRows);
    fillAlbums(scan.TakeAlbumNames());
    albums_.Select(allAlbums);
    const auto album = albums_.Selected();
    if (!album)
        return;
    const auto artist = artists_.Selected();
    if (artist && artist->Key == artistKey && album->Key == allAlbums)
        showTracks(scan, artistKey, allAlbums);
    else
        AlbumClicked(album->Key);
}

void LibraryBrowser::AlbumClicked(const QString &albumKey)
{
    if (const auto artist = artists_.Selected())
        PopulateTracks(artist->Key, albumKey);
}

void LibraryBrowser::PopulateAlbums(const QString &tArtist)
{
    SelectionScan scan =
        scanFor(tArtist, QString(TrackFilter::AllAlbumsKey), SelectionScan::Want::Albums);
    fillAlbums(scan.TakeAlbumNames());
}

void LibraryBrowser::fillAlbums(QList<QString> albumNames)
{
    QWidget *list = albums_.widget();
    list->setUpdatesEnabled(false);
    albums_.SetContents(BrowserLists::AlbumItems(std::move(albumNames)));
    list->setUpdatesEnabled(true);
}

void LibraryBrowser::PopulateTracks(const QString &tArtist, const QString &tAlbum)
{
    SelectionScan scan = scanFor(tArtist, tAlbum, SelectionScan::Want::Rows);
    showTracks(scan, tArtist, tAlbum);
}

SelectionScan LibraryBrowser::scanFor(const QString &tArtist, const QString &tAlbum,
                                      SelectionScan::Want want)
{
    const TrackFilter filter(tArtist, tAlbum);
    // The index leaves out entries without an album artist.
    if (filter.NamesOneArtist() && !tArtist.isEmpty())
        return SelectionScan(artistIndex_.EntriesOf(tArtist, db_), profile_, filter, want);
    return SelectionScan(db_, profile_, filter, want);
}

void LibraryBrowser::showTracks(SelectionScan &scan, const QString &tArtist, const QString &tAlbum)
{
    model_.Fill(scan.TakeRows());
    SortTracks();

    const StaleEntryCheck stale = StaleEntryCheck::For(db_, model_.rowCount(), tArtist, tAlbum);
    if (stale.RemoveArtist)
        artists_.RemoveItem(tArtist);
    if (stale.RemoveAlbum)
        albums_.RemoveItem(tAlbum);

    applyPlayRule();
    SetTrackColumns(TrackColumnSet::ModeFor(scan.Music(), scan.Video()));
    FitColumns();
}

void LibraryBrowser::SortTracks()
{
    model_.SortTracks();
}

void LibraryBrowser::SetTrackColumns(TrackColumnSet::Mode mode)
{
    // A music list after two video lists in a row gets the default widths back, and with
    // them the fit to its rows.
    if (mode != TrackColumnSet::Mode::Video) {
        if (columns_.RememberedCdWidth() == 0)
            userWidth_[TrackRow::Cd] = false;
        if (columns_.RememberedGenreWidth() == 0)
            userWidth_[TrackRow::Genre] = false;
    }
    const TrackColumnSet::Layout layout =
        columns_.Apply(mode, columnWidth(TrackRow::Cd), columnWidth(TrackRow::Genre));
    model_.SetHeadings(layout.Headings);
    setColumnWidth(TrackRow::Cd, layout.CdWidth);
    setColumnWidth(TrackRow::Genre, layout.GenreWidth);
}

void LibraryBrowser::UpdateTrackView(const TrackInfo &dbTrack)
{
    // The artist list groups by album artist, so an edit that brings a new album artist lists
    // that one; an album joins the album list only where the artist selection shows it.
    artistIndex_.Changed(dbTrack);
    artists_.AddItem(dbTrack.AlbumArtist, dbTrack.AlbumArtist);
    const auto artist = artists_.Selected();
    const MediaType type = profile_.TypeOf(dbTrack);
    if (artist && TrackFilter::IsSupported(type)
        && TrackFilter::PassesArtist(dbTrack, type, artist->Key))
        albums_.AddItem(dbTrack.Album, dbTrack.Album);
    model_.UpdateRow(dbTrack);
}

bool LibraryBrowser::TrackIsVisible(const QString &trackKey) const
{
    return model_.Contains(trackKey);
}

void LibraryBrowser::ClearAlbumsAndTracks()
{
    albums_.Clear();
    model_.Clear();
}

void LibraryBrowser::RemoveTrackRow(const QString &key)
{
    artistIndex_.Removing(key, db_);
    if (model_.RemoveRow(key))
        fitTimer_.start();
}

void LibraryBrowser::TrackAdded(const TrackInfo &track)
{
    artistIndex_.Added(track);
    if (profile_.TypeOf(track) != MediaType::Audio)
        return;
    artists_.AddItem(track.AlbumArtist, track.AlbumArtist);
    const auto artist = artists_.Selected();
    if (!artist || !TrackFilter::PassesArtist(track, MediaType::Audio, artist->Key))
        return;
    albums_.AddItem(track.Album, track.Album);
    const auto album = albums_.Selected();
    if (!album || !TrackFilter(artist->Key, album->Key).PassesAlbum(track))
        return;
    // While the list is sorted the row joins at its place.
    if (model_.AddRow(track))
        fitTimer_.start();
    if (!model_.IsSorted() && track.AlbumArtist == artist->Text)
        SortTracks();
}

void LibraryBrowser::RefreshLibraryView()
{
    if (artists_.Select(QString(TrackFilter::AllMediaKey)))
        ArtistClicked(artists_.Selected()->Key);
    if (albums_.Select(QString(TrackFilter::AllAlbumsKey)))
        AlbumClicked(albums_.Selected()->Key);
}

void LibraryBrowser::SizesKnown()
{
    model_.ColumnChanged(TrackRow::FileSize);
    FitColumns();
}

void LibraryBrowser::TrackClicked(int row)
{
    const std::optional<bool> enabled = PlayRule::ForRow(db_, profile_, model_.KeyAt(row));
    if (enabled)
        play_->setEnabled(*enabled);
}

void LibraryBrowser::applyPlayRule()
{
    const QModelIndexList selected = trackView_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const QModelIndex current = trackView_->selectionModel()->currentIndex();
    const bool currentSelected = current.isValid()
                                 && trackView_->selectionModel()->isRowSelected(current.row());
    TrackClicked(currentSelected ? current.row() : selected.first().row());
}

QStringList LibraryBrowser::SelectedKeys() const
{
    QModelIndexList selected = trackView_->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList keys;
    keys.reserve(selected.size());
    for (const QModelIndex &index : selected)
        keys.append(model_.KeyAt(index.row()));
    return keys;
}

QString LibraryBrowser::FocusedSelectedKey() const
{
    const QItemSelectionModel *selection = trackView_->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row()))
        return model_.KeyAt(current.row());
    const QStringList keys = SelectedKeys();
    return keys.isEmpty() ? QString() : keys.first();
}

void LibraryBrowser::SetTrackListEnabled(bool enabled)
{
    trackView_->setEnabled(enabled);
}
