#include "TrackListModel.h"

#include "library/TrackInfo.h"

#include <algorithm>
#include <numeric>

TrackListModel::TrackListModel(QObject *parent)
    : QAbstractTableModel(parent),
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
    return RowAt(index.row()).Text(index.column());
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
    sorted_ = false;
    endResetModel();
}

void TrackListModel::Fill(std::vector<TrackRow> rows)
{
    beginResetModel();
    rows_.clear();
    rowOf_.clear();
    sorted_ = false;
    rows_.reserve(rows.size());
    rowOf_.reserve(static_cast<qsizetype>(rows.size()));
    for (TrackRow &row : rows) {
        if (rowOf_.contains(row.RowKey()))
            continue;
        rowOf_.insert(row.RowKey(), static_cast<int>(rows_.size()));
        rows_.push_back(std::move(row));
    }
    endResetModel();
}

bool TrackListModel::AddRow(TrackRow row)
{
    if (rowOf_.contains(row.RowKey()))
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
    const int count = static_cast<int>(rows_.size());
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return TrackRow::SortsBefore(rows_[static_cast<size_t>(a)], rows_[static_cast<size_t>(b)]);
    });
    if (std::is_sorted(order.begin(), order.end()))
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(order.size());
    std::vector<TrackRow> sorted;
    sorted.reserve(rows_.size());
    for (int i = 0; i < count; ++i) {
        newRow[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
        sorted.push_back(std::move(rows_[static_cast<size_t>(order[static_cast<size_t>(i)])]));
    }
    rows_ = std::move(sorted);
    // Selection and current row follow their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(index.isValid()
                         ? createIndex(newRow[static_cast<size_t>(index.row())], index.column())
                         : QModelIndex());
    changePersistentIndexList(before, after);
    reindexFrom(0);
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
    return RowAt(row).RowKey();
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
    for (int row = first; row < static_cast<int>(rows_.size()); ++row)
        rowOf_.insert(rows_[static_cast<size_t>(row)].RowKey(), row);
}
