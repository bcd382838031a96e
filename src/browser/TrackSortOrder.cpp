#include "TrackSortOrder.h"

#include "TextOrder.h"
#include "TrackRows.h"

#include <QStringView>

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <numeric>

namespace {

using RankedRow = TrackSortOrder::RankedRow;

// The ranks of a table's texts in TextOrder: texts equal but for letter case share a folded
// rank and are told apart by their variant, their rank among those texts.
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
        variant_.assign(order.size(), 0);
        quint32 folded = 0;
        quint32 variant = 0;
        for (size_t i = 1; i < order.size(); ++i) {
            const QStringView before = texts.At(order[i - 1]);
            const QStringView text = texts.At(order[i]);
            if (TextOrder::CompareFolded(before, text) != 0) {
                ++folded;
                variant = 0;
                if (before.size() < text.size()
                    && TextOrder::CompareFolded(before, text.first(before.size())) == 0)
                    prefixFree_ = false;
            } else if (TextOrder::CompareUnits(before, text) != 0) {
                ++variant;
            }
            folded_[order[i]] = folded;
            variant_[order[i]] = variant;
            mostFolded_ = folded;
            mostVariant_ = std::max(mostVariant_, variant);
        }
    }

    quint32 Folded(quint32 text) const { return folded_[text]; }
    quint32 Variant(quint32 text) const { return variant_[text]; }
    quint32 MostFolded() const { return mostFolded_; }
    quint32 MostVariant() const { return mostVariant_; }
    // No text, letter case ignored, starts a longer one.
    bool PrefixFree() const { return prefixFree_; }

private:
    std::vector<quint32> folded_;
    std::vector<quint32> variant_;
    quint32 mostFolded_ = 0;
    quint32 mostVariant_ = 0;
    bool prefixFree_ = true;
};

// Numbers put side by side in one 64-bit number, the first most significant, each in as
// many bits as its largest value needs.
class Packing {
public:
    explicit Packing(std::initializer_list<quint64> largest)
    {
        for (const quint64 value : largest) {
            widths_.push_back(std::bit_width(value));
            total_ += widths_.back();
        }
    }
    bool Fits() const { return total_ <= 64; }

    quint64 Pack(std::initializer_list<quint64> values) const
    {
        quint64 packed = 0;
        auto width = widths_.begin();
        for (const quint64 value : values) {
            // A shift by 64 is undefined: a zero-width field adds nothing.
            if (*width > 0)
                packed = (*width == 64 ? 0 : packed << *width) | value;
            ++width;
        }
        return packed;
    }

private:
    std::vector<int> widths_;
    int total_ = 0;
};

// The order of the joined keys from the ranks of their parts: folded head and tail first,
// then the variants (heads equal but for case have one length, so the case of the head counts
// before the tail's), then the row's place. Empty when that does not fit one number.
std::vector<RankedRow> byRanks(const TrackRows &rows, const TextRanks &heads, const TextRanks &tails,
                               quint64 lastPlace)
{
    const Packing packing{heads.MostFolded(), tails.MostFolded(), heads.MostVariant(),
                          tails.MostVariant(), lastPlace};
    std::vector<RankedRow> ranked;
    if (!packing.Fits())
        return ranked;
    ranked.reserve(rows.Rows().size());
    quint64 place = 0;
    for (const TrackRow &row : rows.Rows()) {
        ranked.push_back({packing.Pack({heads.Folded(row.SortHead), tails.Folded(row.SortTail),
                                        heads.Variant(row.SortHead), tails.Variant(row.SortTail),
                                        place++}),
                          row});
    }
    return ranked;
}

// The general way: the joined keys ranked as texts, then the row's place.
std::vector<RankedRow> byJoinedKeys(const TrackRows &rows, quint64 lastPlace)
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
    const Packing packing{lastPlace, lastPlace};
    std::vector<RankedRow> ranked(keys.size());
    quint64 rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[order[i - 1]] != keys[order[i]])
            ++rank;
        ranked[order[i]] = {packing.Pack({rank, order[i]}), rows.Rows()[order[i]]};
    }
    return ranked;
}

} // namespace

TrackSortOrder::TrackSortOrder(const TrackRows &rows)
{
    const quint64 lastPlace = rows.Rows().empty() ? 0 : rows.Rows().size() - 1;
    placeMask_ = std::bit_ceil(lastPlace + 1) - 1;
    const TextRanks heads(rows.Heads());
    if (heads.PrefixFree())
        sorted_ = byRanks(rows, heads, TextRanks(rows.Tails()), lastPlace);
    if (sorted_.empty() && !rows.Rows().empty())
        sorted_ = byJoinedKeys(rows, lastPlace);
    const auto before = [](const RankedRow &a, const RankedRow &b) { return a.order < b.order; };
    inOrder_ = std::is_sorted(sorted_.begin(), sorted_.end(), before);
    if (!inOrder_)
        std::sort(sorted_.begin(), sorted_.end(), before);
}

std::vector<int> TrackSortOrder::Apply(TrackRows &rows) const
{
    std::vector<int> newRow(sorted_.size());
    std::vector<TrackRow> &list = rows.Rows();
    for (size_t i = 0; i < sorted_.size(); ++i) {
        newRow[static_cast<size_t>(sorted_[i].order & placeMask_)] = static_cast<int>(i);
        list[i] = sorted_[i].row;
    }
    return newRow;
}
