#pragma once

#include "ColumnPrefixes.h"
#include "TrackRows.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <vector>

class TrackInfo;
class LibraryStore;

// The track list: one row per shown library entry of the library it is given, keyed by the
// entry's key (a key is held once at most). While sorting is on, rows are kept in ascending
// order of the sort key and a new row joins at its place; a fill switches sorting off and
// sorts once at the end.
class TrackListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TrackListModel(const LibraryStore &db, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The view's keyboard search asks for the next row whose text starts with what was
    // typed: answered by reading the entries' texts in place.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap))
        const override;

    // Empties the list and switches sorting off.
    void Clear();
    // Replaces the rows, in the given order, with sorting off; a repeated key is skipped.
    void Fill(TrackRows rows);
    // Adds the entry's row (at its sorted place while sorting is on); false when its key is
    // held.
    bool AddRow(const TrackInfo &track);
    // Adds the rows of the entries whose keys are not held, each at its sorted place while
    // sorting is on, in one insertion and at most one reorder however many they are; gives
    // the number added.
    qsizetype AddRows(const std::vector<const TrackInfo *> &tracks);
    // Sorts by the sort key, ascending (equal keys keep their order), and switches sorting on.
    void SortTracks();
    bool IsSorted() const { return sorted_; }

    // Refreshes the row of the entry after an edit; false when the list has no such row.
    bool UpdateRow(const TrackInfo &track);
    bool RemoveRow(const QString &key);
    // Every row's text in the column may have changed (the entries changed in the library).
    void ColumnChanged(int column);

    bool Contains(const QString &key) const { return RowOf(key) >= 0; }
    // The row holding the key, or -1.
    int RowOf(const QString &key) const;
    int RowOf(TrackKey key) const;
    QString KeyAt(int row) const;
    const TrackRows &Rows() const { return rows_; }

    void SetHeadings(const QStringList &headings);
    const QStringList &Headings() const { return headings_; }

private:
    const TrackRow &rowAt(int row) const { return rows_.Rows()[static_cast<size_t>(row)]; }
    void reindexFrom(size_t first);
    // The rows from `first` on were appended unsorted to sorted rows: merges them in.
    void mergeTail(size_t first);
    void setRowOf(TrackKey key, int row);
    bool startsWith(const TrackRow &row, int column, QStringView text, Qt::CaseSensitivity cs) const;
    const ColumnPrefixes &prefixesOf(int column) const;
    // The cell's text: the entry's own field, or one worked out into the scratch text.
    QStringView cellText(const TrackRow &row, int column, const TrackInfo *track,
                         QString &scratch) const;
    // Every change of the rows or their texts drops the search's prefixes.
    void rowsChanged() { prefixes_.reset(); }

    const LibraryStore &db_;
    TrackRows rows_;
    // Row of each key, by key number (-1 for none). Key numbers count the library's entries,
    // so this costs a few bytes per entry at most.
    std::vector<int> rowOf_;
    QStringList headings_;
    bool sorted_ = false;
    // The first letters of the column searched last, made at its first search.
    mutable std::optional<ColumnPrefixes> prefixes_;
};
