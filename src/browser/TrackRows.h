#pragma once

#include "SortTexts.h"
#include "TrackRow.h"

#include <QString>

#include <vector>

class TrackInfo;

// The rows of the track list with the texts of their sort keys. A fill gives a row the
// album-artist key, "AlbumArtist.Album." + "TrackNo"; a refresh after an edit gives it the
// shorter disc-and-track key, "DiscNo." + "TrackNo". Rows of one album share one head text
// and rows of one track number one tail text, so a million rows hold a few thousand texts.
class TrackRows {
public:
    // A row for the entry with the key a fill gives (not yet in the list).
    TrackRow Make(const TrackInfo &track);
    // The row takes the key of an edit.
    void Refresh(TrackRow &row, const TrackInfo &track);

    QString SortKey(const TrackRow &row) const { return Head(row) + Tail(row); }
    const QString &Head(const TrackRow &row) const { return heads_.At(row.SortHead); }
    const QString &Tail(const TrackRow &row) const { return tails_.At(row.SortTail); }
    // The text shown in a column; without the entry only the key and the sort key show.
    QString Text(const TrackRow &row, int column, const TrackInfo *track) const;
    bool SortsBefore(const TrackRow &a, const TrackRow &b) const;

    // The head of the key a fill gives: album artist and album, each followed by a dot.
    static QString LibrarySortHead(const TrackInfo &track);

    std::vector<TrackRow> &Rows() { return rows_; }
    const std::vector<TrackRow> &Rows() const { return rows_; }
    SortTexts &Heads() { return heads_; }
    SortTexts &Tails() { return tails_; }
    const SortTexts &Heads() const { return heads_; }
    const SortTexts &Tails() const { return tails_; }

private:
    std::vector<TrackRow> rows_;
    SortTexts heads_;
    SortTexts tails_;
};
