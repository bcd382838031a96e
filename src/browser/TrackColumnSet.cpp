/*
 * Chooses the column set from the row counts and remembers the "Cd" and "Genre" widths while a
 * video list hides them. The object carries headings and widths from one Apply to the next, so the
 * result depends on the order of the calls.
 */
#include "TrackColumnSet.h"

#include "TrackRow.h"

TrackColumnSet::Mode TrackColumnSet::ModeFor(qint64 musicCount, qint64 videoCount)
{
    if (videoCount > 0 && musicCount == 0)
        return Mode::Video;
    return musicCount > 0 ? Mode::Music : Mode::Empty;
}

const std::array<int, 9> &TrackColumnSet::DesignedWidths()
{
    // In heading order: the zeros are "Key" and "TrkSort", which stay hidden.
    static const std::array<int, 9> widths = {0, 96, 96, 0, kDesignedCdWidth, 40, kDesignedGenreWidth, 186, 73};
    return widths;
}

TrackColumnSet::TrackColumnSet(int defaultCdWidth, int defaultGenreWidth)
    : headings_{QStringLiteral("Key"),   QStringLiteral("Artist"), QStringLiteral("Album"),
                QStringLiteral("TrkSort"), QStringLiteral("Cd"),   QStringLiteral("Trk"),
                QStringLiteral("Genre"), QStringLiteral("Title"),  QStringLiteral("File Size")},
      defaultCdWidth_(defaultCdWidth), defaultGenreWidth_(defaultGenreWidth),
      cdWidth_(defaultCdWidth), genreWidth_(defaultGenreWidth)
{
}

TrackColumnSet::Layout TrackColumnSet::Apply(Mode mode, int currentCdWidth, int currentGenreWidth)
{
    // A remembered 0 is a hidden width, not one to restore, so the default replaces it before a
    // music list reads it.
    if (genreWidth_ == 0)
        genreWidth_ = defaultGenreWidth_;
    if (cdWidth_ == 0)
        cdWidth_ = defaultCdWidth_;

    Layout layout;
    if (mode == Mode::Video) {
        headings_[TrackRow::Artist] = QStringLiteral("Vid Type");
        headings_[TrackRow::Album] = QStringLiteral("Show");
        headings_[TrackRow::Trk] = QStringLiteral("Episode");
        // A second video list in a row remembers the hidden widths, 0; the next music list
        // then falls back to the designed widths.
        cdWidth_ = currentCdWidth;
        genreWidth_ = currentGenreWidth;
        layout.CdWidth = 0;
        layout.GenreWidth = 0;
    } else {
        // The current widths are not read here. After Apply(Video, 30, 60), Apply(Music, 0, 0)
        // gives 30 and 60 back.
        headings_[TrackRow::Artist] = QStringLiteral("Artist");
        headings_[TrackRow::Album] = QStringLiteral("Album");
        headings_[TrackRow::Trk] = QStringLiteral("Trk");
        layout.CdWidth = cdWidth_;
        layout.GenreWidth = genreWidth_;
    }
    headings_[TrackRow::Title] = QStringLiteral("Title");
    layout.Headings = headings_;
    return layout;
}
