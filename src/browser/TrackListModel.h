#pragma once

#include "TrackRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <vector>

class TrackInfo;
class Tracks;

// The track list: one row per shown library entry of the library it is given, keyed by the
// entry's key (a key is held once at most). While sorting is on, rows are kept in ascending order of the sort key and a
// new row joins at its place; a fill switches sorting off and sorts once at the end.
class TrackListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TrackListModel(const Tracks &db, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Empties the list and switches sorting off.
    void Clear();
    // Replaces the rows, in the given order, with sorting off; a repeated key is skipped.
    void Fill(std::vector<TrackRow> rows);
    // Adds one row (at its sorted place while sorting is on); false when the key is held.
    bool AddRow(TrackRow row);
    // Sorts by the sort key, ascending (equal keys keep their order), and switches sorting on.
    void SortTracks();
    bool IsSorted() const { return sorted_; }

    // Refreshes the row of the entry after an edit; false when the list has no such row.
    bool UpdateRow(const TrackInfo &track);
    bool RemoveRow(const QString &key);

    bool Contains(const QString &key) const { return keyIndex().contains(key); }
    // The row holding the key, or -1.
    int RowOf(const QString &key) const { return keyIndex().value(key, -1); }
    QString KeyAt(int row) const;
    const TrackRow &RowAt(int row) const { return rows_.at(static_cast<size_t>(row)); }

    void SetHeadings(const QStringList &headings);
    const QStringList &Headings() const { return headings_; }

private:
    void reindexFrom(int first);
    const QHash<QString, int> &keyIndex() const;

    const Tracks &db_;
    std::vector<TrackRow> rows_;
    // Key -> row; rebuilt when needed after a sort.
    mutable QHash<QString, int> rowOf_;
    mutable bool indexValid_ = true;
    QStringList headings_;
    bool sorted_ = false;
};
