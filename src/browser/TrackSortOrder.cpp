#include "TrackSortOrder.h"

#include "TextOrder.h"
#include "TrackRows.h"

#include <QStringView>

#include <algorithm>
#include <numeric>

namespace {

// The ranks of a table's texts in TextOrder: texts equal but for letter case share a folded
// rank; the full rank tells them apart.
class TextRanks {
public:
    explicit TextRanks(const SortTexts &texts)
    {
        std::vector<quint32> order(texts.Count());
        std::iota(order.begin(), order.end(), 0U);
        std::sort(order.begin(), order.end(), [&texts](quint32 a, quint32 b) {
            return TextOrder::LessFolding(texts.At(a), texts.At(b));
        });
        folded_.assign(order.size(), 0);
        full_.assign(order.size(), 0);
        quint32 folded = 0;
        quint32 full = 0;
        for (size_t i = 1; i < order.size(); ++i) {
            const QStringView before = texts.At(order[i - 1]);
            const QStringView text = texts.At(order[i]);
            if (TextOrder::CompareFolded(before, text) != 0) {
                ++folded;
                if (before.size() < text.size()
                    && TextOrder::CompareFolded(before, text.first(before.size())) == 0)
                    prefixFree_ = false;
            }
            if (TextOrder::CompareUnits(before, text) != 0)
                ++full;
            folded_[order[i]] = folded;
            full_[order[i]] = full;
        }
    }

    quint32 Folded(quint32 text) const { return folded_[text]; }
    quint32 Full(quint32 text) const { return full_[text]; }
    // No text, letter case ignored, starts a longer one.
    bool PrefixFree() const { return prefixFree_; }

private:
    std::vector<quint32> folded_;
    std::vector<quint32> full_;
    bool prefixFree_ = true;
};

using RankedRow = TrackSortOrder::RankedRow;

quint64 joined(quint32 high, quint32 low)
{
    return (quint64(high) << 32) | low;
}

std::vector<RankedRow> ranked(const TrackRows &rows, const TextRanks &heads, const TextRanks &tails)
{
    std::vector<RankedRow> items;
    items.reserve(rows.Rows().size());
    quint32 from = 0;
    for (const TrackRow &row : rows.Rows()) {
        items.push_back({joined(heads.Folded(row.SortHead), tails.Folded(row.SortTail)),
                         joined(heads.Full(row.SortHead), tails.Full(row.SortTail)), from++, row});
    }
    return items;
}

// The general way, for heads that start other heads: the joined keys compared as texts.
std::vector<RankedRow> rankedByJoinedKeys(const TrackRows &rows)
{
    std::vector<QString> keys;
    keys.reserve(rows.Rows().size());
    for (const TrackRow &row : rows.Rows())
        keys.push_back(rows.SortKey(row));
    std::vector<quint32> order(keys.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&keys](quint32 a, quint32 b) {
        return TextOrder::LessFolding(keys[a], keys[b]);
    });
    // Rank of each row's key; equal keys share one.
    std::vector<RankedRow> items(keys.size());
    quint64 rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[order[i - 1]] != keys[order[i]])
            ++rank;
        items[order[i]] = {rank, 0, order[i], rows.Rows()[order[i]]};
    }
    return items;
}

} // namespace

TrackSortOrder::TrackSortOrder(const TrackRows &rows)
{
    const TextRanks heads(rows.Heads());
    if (heads.PrefixFree())
        sorted_ = ranked(rows, heads, TextRanks(rows.Tails()));
    else
        sorted_ = rankedByJoinedKeys(rows);
    inOrder_ = std::is_sorted(sorted_.begin(), sorted_.end());
    if (!inOrder_)
        std::sort(sorted_.begin(), sorted_.end());
}

std::vector<int> TrackSortOrder::Apply(TrackRows &rows) const
{
    std::vector<int> newRow(sorted_.size());
    std::vector<TrackRow> &list = rows.Rows();
    for (size_t i = 0; i < sorted_.size(); ++i) {
        newRow[sorted_[i].from] = static_cast<int>(i);
        list[i] = sorted_[i].row;
    }
    return newRow;
}
