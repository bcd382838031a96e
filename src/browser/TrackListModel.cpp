/*
 * Holds the track list's rows as a flat table, with rowOf_ leading from a key's number to its row,
 * or to -1 when the key is not listed. Most cell texts are read from the store when asked for, by
 * the row's key. Fill replaces the rows, and the other methods change them in place, so each one
 * that moves rows must bring rowOf_ up to date. SortTracks sets sorted_, which makes later
 * additions go to their sorted places until Clear or Fill resets it.
 */
#include "TrackListModel.h"

#include "TrackSortOrder.h"
#include "library/LibraryStore.h"

#include <algorithm>
#include <array>

namespace {

// A keyboard search reads this many rows' entries in place before it makes the first letters
// of the whole column.
constexpr int kRowsReadInPlace = 4096;

// The number of a key as TrackKey spells it ("t" and the number; "" for no number), or -1.
qint64 numberOfKey(const QString &key)
{
    if (key.isEmpty())
        return 0;
    // At most 18 digits follow the "t", so the sum below cannot overflow. A leading zero is
    // refused, so that "t07" does not pass for "t7".
    if (key.size() < 2 || key.size() > 19 || key.at(0) != QLatin1Char('t')
        || key.at(1) == QLatin1Char('0'))
        return -1;
    qint64 number = 0;
    for (qsizetype i = 1; i < key.size(); ++i) {
        const char16_t unit = key.at(i).unicode();
        if (unit < u'0' || unit > u'9')
            return -1;
        // For "t42" the number goes 0, 4, 42.
        number = number * 10 + (unit - u'0');
    }
    return number;
}

// The key's text, as TrackKey::Text spells it, written into the buffer.
QStringView keyText(TrackKey key, std::array<char16_t, 24> &buffer)
{
    qint64 number = key.Number();
    if (number <= 0)
        return {};
    // Digits are written from the buffer's end backwards: 42 puts down 2, 4 and then "t". The
    // longest number has 19 digits, so 24 units are enough. The view returned points into the
    // buffer and is valid only as long as it is.
    size_t at = buffer.size();
    while (number > 0) {
        buffer[--at] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    }
    buffer[--at] = u't';
    return QStringView(buffer.data() + at, static_cast<qsizetype>(buffer.size() - at));
}

// Whether head + tail starts with the text.
bool joinedStartsWith(QStringView head, QStringView tail, QStringView text, Qt::CaseSensitivity cs)
{
    if (text.size() <= head.size())
        return head.startsWith(text, cs);
    // With head "ab" and tail "cd", the text "abc" is split into "ab", which must equal the head,
    // and "c", which must start the tail. No joined string is made.
    return head.compare(text.first(head.size()), cs) == 0
           && tail.startsWith(text.sliced(head.size()), cs);
}

// The entry's own text shown in a column, or nullptr for the columns worked out from it.
const QString *fieldOf(const TrackInfo &track, int column)
{
    // The pointer leads into the entry itself: nothing is copied, and it must not outlive the
    // entry.
    const auto field = [](const QString &text) { return &text; };
    switch (column) {
    case TrackRow::Artist: return field(track.Artist);
    case TrackRow::Album: return field(track.Album);
    case TrackRow::Genre: return field(track.Genre);
    case TrackRow::Title: return field(track.Title);
    default: return nullptr;
    }
}

} // namespace

TrackListModel::TrackListModel(const LibraryStore &db, QObject *parent)
    : QAbstractTableModel(parent), db_(db),
      headings_{QStringLiteral("Key"),   QStringLiteral("Artist"), QStringLiteral("Album"),
                QStringLiteral("TrkSort"), QStringLiteral("Cd"),   QStringLiteral("Trk"),
                QStringLiteral("Genre"), QStringLiteral("Title"),  QStringLiteral("File Size")}
{
}

int TrackListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.Rows().size());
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
    const TrackRow &row = rowAt(index.row());
    // These two columns are made from the row alone, so the store is not searched for them.
    const bool ownText = index.column() == TrackRow::Key || index.column() == TrackRow::TrkSort;
    return rows_.Text(row, index.column(), ownText ? nullptr : db_.Item(row.RowKey));
}

QVariant TrackListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= headings_.size())
        return QVariant();
    return headings_.at(section);
}

// The search behind typing in the list. It reads cells without making an index and a QVariant for
// each, as the base class does.
QModelIndexList TrackListModel::match(const QModelIndex &start, int role, const QVariant &value,
                                      int hits, Qt::MatchFlags flags) const
{
    const QString text = value.toString();
    const bool startsWithText = (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith
                                && !flags.testFlag(Qt::MatchRecursive);
    // Other kinds of search go to the base class. A valid start also proves that there is at least
    // one row, which the modulo below needs.
    if (role != Qt::DisplayRole || !startsWithText || text.isEmpty()
        || !checkIndex(start, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QAbstractTableModel::match(start, role, value, hits, flags);

    const Qt::CaseSensitivity cs =
        flags.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int column = start.column();
    // Ignoring case, the first letters of the column's texts answer most rows. They are made
    // for a column only when a search goes further than the rows near its start.
    const std::optional<QString> folded =
        cs == Qt::CaseInsensitive ? ColumnPrefixes::Folded(text) : std::nullopt;
    // A table already made for this column is used from the first row on. Otherwise the search
    // begins by reading the entries.
    const ColumnPrefixes *prefixes =
        folded && prefixes_ && prefixes_->Column() == column ? &*prefixes_ : nullptr;
    const auto matches = [&](int row) {
        if (prefixes) {
            const ColumnPrefixes::Match first = prefixes->StartsWith(static_cast<size_t>(row), *folded);
            // Check means that the stored letters cannot settle it, and the full text is compared.
            if (first != ColumnPrefixes::Match::Check)
                return first == ColumnPrefixes::Match::Yes;
        }
        return startsWith(rowAt(row), column, text, cs);
    };
    // From the start row to the end, then (wrapping) from the top to the start row.
    const int rows = rowCount();
    // With 10 rows and start row 7, a search without wrapping visits 7, 8 and 9; with wrapping it
    // goes on from 0 to 6, so each row is visited once.
    const int steps = flags.testFlag(Qt::MatchWrap) ? rows : rows - start.row();
    QModelIndexList found;
    for (int step = 0; step < steps && (hits == -1 || found.size() < hits); ++step) {
        // Reached only when 4096 rows have not given enough hits. The rows already visited are not
        // read again by the search.
        if (folded && !prefixes && step == kRowsReadInPlace)
            prefixes = &prefixesOf(column);
        const int row = (start.row() + step) % rows;
        if (matches(row))
            found.append(index(row, column));
    }
    return found;
}

// Keeps the table of one column at a time: asking for another column replaces it, and a reference
// to the earlier one is no longer valid.
const ColumnPrefixes &TrackListModel::prefixesOf(int column) const
{
    if (prefixes_ && prefixes_->Column() == column)
        return *prefixes_;
    const std::vector<TrackRow> &list = rows_.Rows();
    prefixes_.emplace(column, list.size());
    QString scratch;
    const bool ownText = column == TrackRow::Key || column == TrackRow::TrkSort;
    // The entries are read in library order, where they follow each other in memory, unless
    // the list shows few of them.
    if (!ownText && list.size() * 8 > static_cast<size_t>(db_.Count())) {
        // Taken when the list shows more than an eighth of the library, for example over 10,000
        // rows of 80,000. Entries without a row are passed over.
        for (const TrackInfo &track : db_) {
            const int row = RowOf(track.Key);
            if (row >= 0)
                prefixes_->Set(static_cast<size_t>(row), cellText(rowAt(row), column, &track, scratch));
        }
        return *prefixes_;
    }
    for (size_t row = 0; row < list.size(); ++row) {
        const TrackInfo *track = ownText ? nullptr : db_.Item(list[row].RowKey);
        prefixes_->Set(row, cellText(list[row], column, track, scratch));
    }
    return *prefixes_;
}

// The view points into the entry or into scratch, so it must be used before scratch is filled
// again or the entry changes.
QStringView TrackListModel::cellText(const TrackRow &row, int column, const TrackInfo *track,
                                     QString &scratch) const
{
    if (track) {
        if (const QString *field = fieldOf(*track, column))
            return *field;
    }
    scratch = rows_.Text(row, column, track);
    return scratch;
}

bool TrackListModel::startsWith(const TrackRow &row, int column, QStringView text,
                                Qt::CaseSensitivity cs) const
{
    // Key, sort text and the entry's own fields are compared in place. Only the columns worked out
    // from the entry need a string made for each row.
    if (column == TrackRow::Key) {
        std::array<char16_t, 24> buffer;
        return keyText(row.RowKey, buffer).startsWith(text, cs);
    }
    if (column == TrackRow::TrkSort)
        return joinedStartsWith(rows_.Head(row), rows_.Tail(row), text, cs);
    const TrackInfo *track = db_.Item(row.RowKey);
    // A row whose entry has left the store matches nothing.
    if (!track)
        return false;
    if (const QString *field = fieldOf(*track, column))
        return field->startsWith(text, cs);
    return rows_.Text(row, column, track).startsWith(text, cs);
}

void TrackListModel::ColumnChanged(int column)
{
    // An empty list has no last row to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
}

void TrackListModel::Clear()
{
    beginResetModel();
    rowsChanged();
    rows_ = TrackRows();
    rowOf_.clear();
    sorted_ = false;
    endResetModel();
}

void TrackListModel::Fill(TrackRows rows)
{
    beginResetModel();
    rowsChanged();
    rows_ = std::move(rows);
    rowOf_.clear();
    sorted_ = false;
    std::vector<TrackRow> &list = rows_.Rows();
    // Keys come in library order: the index mostly grows once, to the last one.
    if (!list.empty())
        rowOf_.reserve(static_cast<size_t>(std::max<qint64>(list.back().RowKey.Number() + 1, 0)));
    size_t kept = 0;
    for (const TrackRow &row : list) {
        // The first row of a key wins. Since kept never passes the row being read, the list can be
        // packed in place: keys t5, t7, t5 leave t5 and t7.
        if (RowOf(row.RowKey) >= 0)
            continue;
        setRowOf(row.RowKey, static_cast<int>(kept));
        list[kept++] = row;
    }
    list.resize(kept);
    endResetModel();
}

bool TrackListModel::AddRow(const TrackInfo &track)
{
    if (RowOf(track.Key) >= 0)
        return false;
    const TrackRow row = rows_.Make(track);
    std::vector<TrackRow> &list = rows_.Rows();
    // Unsorted lists grow at the end. In a sorted one, upper_bound puts the row after those that
    // sort equal to it.
    auto place = list.end();
    if (sorted_)
        place = std::upper_bound(list.begin(), list.end(), row,
                                 [this](const TrackRow &a, const TrackRow &b) { return rows_.SortsBefore(a, b); });
    // Kept as a number because the insertion makes the iterator invalid, while reindexFrom still
    // needs the position.
    const auto at = static_cast<size_t>(place - list.begin());
    beginInsertRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at));
    rowsChanged();
    list.insert(place, row);
    // Every row behind the new one has moved down by one.
    reindexFrom(at);
    endInsertRows();
    return true;
}

// Appends the new rows as one block and then lets mergeTail move them to their places, so a view
// is told of one insertion and at most one reordering, however many rows there are.
qsizetype TrackListModel::AddRows(const std::vector<const TrackInfo *> &tracks)
{
    std::vector<TrackRow> &list = rows_.Rows();
    const size_t first = list.size();
    std::vector<TrackRow> added;
    for (const TrackInfo *track : tracks) {
        if (RowOf(track->Key) >= 0)
            continue;
        // Held from here on, so that a key given twice joins once.
        setRowOf(track->Key, static_cast<int>(first + added.size()));
        added.push_back(rows_.Make(*track));
    }
    // There is no way to announce an insertion of zero rows, so this must return before
    // beginInsertRows.
    if (added.empty())
        return 0;
    beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(first + added.size() - 1));
    rowsChanged();
    list.insert(list.end(), added.begin(), added.end());
    endInsertRows();
    if (sorted_)
        mergeTail(first);
    return static_cast<qsizetype>(added.size());
}

// Expects the rows before first to be in order already; those from first on are the ones just
// appended, in any order. Sort values 10, 30 with 20, 5 appended (first = 2) give tail 3, 2 and
// place 0, 1. The merged list is 5, 10, 20, 30, and newRow is 1, 3, 2, 0.
void TrackListModel::mergeTail(size_t first)
{
    std::vector<TrackRow> &list = rows_.Rows();
    const auto before = [this](const TrackRow &a, const TrackRow &b) { return rows_.SortsBefore(a, b); };
    // The new rows in order among themselves, each remembering where it was appended.
    std::vector<size_t> tail(list.size() - first);
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = first + i;
    // Positions are sorted, not rows, so that the way back to the appended place is kept. The
    // stable sort leaves equal rows in the order they came.
    std::stable_sort(tail.begin(), tail.end(), [&](size_t a, size_t b) { return before(list[a], list[b]); });
    // Each new row goes after the old rows that do not sort after it, as AddRow places one.
    std::vector<size_t> place(tail.size());
    for (size_t i = 0; i < tail.size(); ++i)
        place[i] = static_cast<size_t>(
            std::upper_bound(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(first), list[tail[i]], before)
            - list.begin());
    // When each new row already stands where it belongs, behind all the old ones, views are spared
    // a layout change.
    bool inOrder = true;
    for (size_t i = 0; i < tail.size() && inOrder; ++i)
        inOrder = tail[i] == first + i && place[i] == first;
    if (inOrder)
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    rowsChanged();
    std::vector<int> newRow(list.size());
    std::vector<TrackRow> merged;
    merged.reserve(list.size());
    size_t old = 0;
    for (size_t i = 0; i < tail.size(); ++i) {
        // The old rows that belong before this new one go first. The places rise with the sorted
        // tail, so old only moves forward.
        for (; old < place[i]; ++old) {
            newRow[old] = static_cast<int>(merged.size());
            merged.push_back(list[old]);
        }
        newRow[tail[i]] = static_cast<int>(merged.size());
        merged.push_back(list[tail[i]]);
    }
    for (; old < first; ++old) {
        newRow[old] = static_cast<int>(merged.size());
        merged.push_back(list[old]);
    }
    list.swap(merged);
    // The first new row goes to place.front(), so no row above it has moved.
    reindexFrom(place.front());
    // These indexes still carry the old row numbers, which newRow translates. Without this the
    // selection would stay on positions instead of tracks.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(index.isValid() ? createIndex(newRow[static_cast<size_t>(index.row())], index.column())
                                  : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TrackListModel::SortTracks()
{
    // Set even when there is nothing to move, so that rows added later, also to an empty list, are
    // placed in order.
    sorted_ = true;
    const TrackSortOrder order(rows_);
    if (order.InOrder())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    rowsChanged();
    // newRow[i] is where the row formerly at i now stands. It is needed below for the indexes that
    // views hold.
    const std::vector<int> newRow = order.Apply(rows_);
    reindexFrom(0);
    // Selection and current row follow their rows.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex &index : from)
        to.append(index.isValid()
                      ? createIndex(newRow[static_cast<size_t>(index.row())], index.column())
                      : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool TrackListModel::UpdateRow(const TrackInfo &track)
{
    const int row = RowOf(track.Key);
    if (row < 0)
        return false;
    // The row stays at its position whatever the edit changed; putting it in order again is left
    // to SortTracks.
    rows_.Refresh(rows_.Rows()[static_cast<size_t>(row)], track);
    rowsChanged();
    emit dataChanged(index(row, 0), index(row, TrackRow::ColumnCount - 1), {Qt::DisplayRole});
    return true;
}

bool TrackListModel::RemoveRow(const QString &key)
{
    const int row = RowOf(key);
    if (row < 0)
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    rowsChanged();
    std::vector<TrackRow> &list = rows_.Rows();
    // Must come before the erase, while the row can still be read. reindexFrom visits only rows
    // still in the list, so the removed key would otherwise keep its old position and seem to be
    // listed.
    setRowOf(list[static_cast<size_t>(row)].RowKey, -1);
    list.erase(list.begin() + row);
    // After removing row 1 of three, the key of row 2 must lead to row 1.
    reindexFrom(static_cast<size_t>(row));
    endRemoveRows();
    return true;
}

int TrackListModel::RowOf(const QString &key) const
{
    const qint64 number = numberOfKey(key);
    // Text that is no key gives -1, the same answer as for a key that is not listed.
    return number < 0 ? -1 : RowOf(TrackKey(number));
}

int TrackListModel::RowOf(TrackKey key) const
{
    const qint64 number = key.Number();
    // The index reaches only as far as the keys it has met, so a larger number is simply not
    // listed.
    if (number < 0 || number >= static_cast<qint64>(rowOf_.size()))
        return -1;
    return rowOf_[static_cast<size_t>(number)];
}

QString TrackListModel::KeyAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return rowAt(row).RowKey.Text();
}

void TrackListModel::SetHeadings(const QStringList &headings)
{
    // Equal headings send no signal, so views do not redraw their header for nothing.
    if (headings == headings_)
        return;
    headings_ = headings;
    emit headerDataChanged(Qt::Horizontal, 0, TrackRow::ColumnCount - 1);
}

void TrackListModel::setRowOf(TrackKey key, int row)
{
    const qint64 number = key.Number();
    if (number < 0)
        return;
    const auto at = static_cast<size_t>(number);
    // Growing to at least double keeps rising keys from resizing each time: 100 slots become 200
    // for number 100, and 501 for number 500. The new slots hold -1, which RowOf reads as not
    // listed.
    if (at >= rowOf_.size())
        rowOf_.resize(std::max(at + 1, rowOf_.size() * 2), -1);
    rowOf_[at] = row;
}

// Callers pass the first position whose row changed. Rows above it must already have correct
// entries, since they are not visited.
void TrackListModel::reindexFrom(size_t first)
{
    const std::vector<TrackRow> &list = rows_.Rows();
    for (size_t row = first; row < list.size(); ++row)
        setRowOf(list[row].RowKey, static_cast<int>(row));
}
