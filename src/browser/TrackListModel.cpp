#include "TrackListModel.h"

#include "TextOrder.h"
#include "library/Tracks.h"

#include <algorithm>

TrackListModel::TrackListModel(const Tracks &db, QObject *parent)
    : QAbstractTableModel(parent), db_(db),
      headings_{QStringLiteral("Key"),   QStringLiteral("Artist"), QStringLiteral("Album"),
                QStringLiteral("TrkSort"), QStringLiteral("Cd"),   QStringLiteral("Trk"),
                QStringLiteral("Genre"), QStringLiteral("Title"),  QStringLiteral("File Size")}
{
}

int TrackListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TrackListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TrackRow::ColumnCount;
}

QVariant TrackListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const TrackRow &row = RowAt(index.row());
    const bool ownText = index.column() == TrackRow::Key || index.column() == TrackRow::TrkSort;
    return row.Text(index.column(), ownText ? nullptr : db_.Item(row.RowKey));
}

QVariant TrackListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= headings_.size())
        return QVariant();
    return headings_.at(section);
}

void TrackListModel::Clear()
{
    beginResetModel();
    rows_.clear();
    rowOf_.clear();
    indexValid_ = true;
    sorted_ = false;
    endResetModel();
}

void TrackListModel::Fill(std::vector<TrackRow> rows)
{
    beginResetModel();
    rows_.clear();
    rowOf_.clear();
    indexValid_ = true;
    sorted_ = false;
    rows_.reserve(rows.size());
    rowOf_.reserve(static_cast<qsizetype>(rows.size()));
    for (TrackRow &row : rows) {
        if (rowOf_.contains(row.RowKey))
            continue;
        rowOf_.insert(row.RowKey, static_cast<int>(rows_.size()));
        rows_.push_back(std::move(row));
    }
    endResetModel();
}

bool TrackListModel::AddRow(TrackRow row)
{
    if (Contains(row.RowKey))
        return false;
    auto place = rows_.end();
    if (sorted_)
        place = std::upper_bound(rows_.begin(), rows_.end(), row, TrackRow::SortsBefore);
    const int at = static_cast<int>(place - rows_.begin());
    beginInsertRows(QModelIndex(), at, at);
    rows_.insert(place, std::move(row));
    reindexFrom(at);
    endInsertRows();
    return true;
}

void TrackListModel::SortTracks()
{
    sorted_ = true;
    // Sorting small records that point at the texts keeps the comparisons in cache; the row
    // index breaks ties, so equal keys keep their order.
    struct Item {
        QStringView key;
        int row;
    };
    std::vector<Item> items;
    items.reserve(rows_.size());
    for (size_t row = 0; row < rows_.size(); ++row)
        items.push_back({rows_[row].SortKey, static_cast<int>(row)});
    const auto before = [](const Item &a, const Item &b) {
        if (const int folded = TextOrder::CompareFolded(a.key, b.key))
            return folded < 0;
        if (const int exact = TextOrder::CompareUnits(a.key, b.key))
            return exact < 0;
        return a.row < b.row;
    };
    if (std::is_sorted(items.begin(), items.end(), before))
        return;
    std::sort(items.begin(), items.end(), before);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(rows_.size());
    std::vector<TrackRow> sorted;
    sorted.reserve(rows_.size());
    for (size_t i = 0; i < items.size(); ++i) {
        newRow[static_cast<size_t>(items[i].row)] = static_cast<int>(i);
        sorted.push_back(std::move(rows_[static_cast<size_t>(items[i].row)]));
    }
    rows_ = std::move(sorted);
    // Selection and current row follow their rows.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(index.isValid()
                      ? createIndex(newRow[static_cast<size_t>(index.row())], index.column())
                      : QModelIndex());
    changePersistentIndexList(from, to);
    indexValid_ = false;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool TrackListModel::UpdateRow(const TrackInfo &track)
{
    const int row = RowOf(track.Key);
    if (row < 0)
        return false;
    rows_[static_cast<size_t>(row)].Refresh(track);
    emit dataChanged(index(row, 0), index(row, TrackRow::ColumnCount - 1), {Qt::DisplayRole});
    return true;
}

bool TrackListModel::RemoveRow(const QString &key)
{
    const int row = RowOf(key);
    if (row < 0)
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    rowOf_.remove(key);
    rows_.erase(rows_.begin() + row);
    reindexFrom(row);
    endRemoveRows();
    return true;
}

QString TrackListModel::KeyAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return QString();
    return RowAt(row).RowKey;
}

void TrackListModel::SetHeadings(const QStringList &headings)
{
    if (headings == headings_)
        return;
    headings_ = headings;
    emit headerDataChanged(Qt::Horizontal, 0, TrackRow::ColumnCount - 1);
}

void TrackListModel::reindexFrom(int first)
{
    if (!indexValid_)
        return;
    for (int row = first; row < static_cast<int>(rows_.size()); ++row)
        rowOf_.insert(rows_[static_cast<size_t>(row)].RowKey, row);
}

const QHash<QString, int> &TrackListModel::keyIndex() const
{
    // Rebuilt on first use after a sort, as most fills are never looked up before the next.
    if (!indexValid_) {
        rowOf_.clear();
        rowOf_.reserve(static_cast<qsizetype>(rows_.size()));
        for (size_t row = 0; row < rows_.size(); ++row)
            rowOf_.insert(rows_[row].RowKey, static_cast<int>(row));
        indexValid_ = true;
    }
    return rowOf_;
}
