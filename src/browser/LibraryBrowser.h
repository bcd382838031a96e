#pragma once

#include "ArtistIndex.h"
#include "KeyedTreeList.h"
#include "SelectionScan.h"
#include "TrackColumnSet.h"
#include "TrackListModel.h"
#include "library/LibraryViews.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>

class ActiveProfile;
class QPushButton;
class QTreeView;
class QTreeWidget;
class Tracks;

// The three linked views of the local library: album artists, albums and tracks. Choosing an
// artist refills the albums (selecting "(ALL)") and the tracks; choosing an album refills the
// tracks; choosing a track enables Play for music only. Library upkeep keeps the views
// current through the LibraryViews calls.
class LibraryBrowser : public QObject, public LibraryViews {
    Q_OBJECT
public:
    // The profile tells music from video and what the views show at all.
    LibraryBrowser(Tracks &db, const ActiveProfile &profile, QTreeWidget *artist,
                   QTreeWidget *album, QTreeView *trackView, QPushButton *play,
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
    void SetTrackColumns(TrackColumnSet::Mode mode);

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

    // Column widths: a column fits its heading and the rows in view until the user sizes it.
    // ColumnWidths gives, per column, the width the user set (a hidden "Cd" or "Genre"
    // gives the width it comes back with), 0 for a column that fits itself;
    // RestoreColumnWidths takes such a list back.
    QList<int> ColumnWidths() const;
    void RestoreColumnWidths(const QList<int> &widths);
    // Fits every column the user has not sized to what it shows now.
    void FitColumns();

    Tracks &Db() const { return db_; }
    const ActiveProfile &Profile() const { return profile_; }
    TrackListModel &Model() { return model_; }
    KeyedTreeList &Artists() { return artists_; }
    KeyedTreeList &Albums() { return albums_; }
    const TrackColumnSet &Columns() const { return columns_; }

private:
    void setUpTrackView();
    void fillAlbums(QList<QString> albumNames);
    SelectionScan scanFor(const QString &tArtist, const QString &tAlbum, SelectionScan::Want want);
    void showTracks(SelectionScan &scan, const QString &tArtist, const QString &tAlbum);
    void applyPlayRule();
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    int fittedWidth(int column) const;
    static bool isDataColumn(int column);

    Tracks &db_;
    const ActiveProfile &profile_;
    KeyedTreeList artists_;
    KeyedTreeList albums_;
    QTreeView *trackView_;
    QPushButton *play_;
    TrackListModel model_;
    ArtistIndex artistIndex_;
    TrackColumnSet columns_;
    // Columns whose width the user set (or the settings brought back).
    std::array<bool, TrackRow::ColumnCount> userWidth_{};
    // Set while the program itself changes widths, which the user-width watch ignores.
    bool settingWidths_ = false;
    // Rows added or removed one by one are fitted once the event loop runs.
    QTimer fitTimer_;
};
