#pragma once

#include <QStringList>
#include <QtGlobal>

#include <array>

// The track list's two column sets. Video lists relabel three columns and hide "Cd" and
// "Genre"; music lists bring those two back at the widths they had before the last video
// list hid them. Widths are in pixels; 0 means hidden.
class TrackColumnSet {
public:
    enum class Mode { Music, Video, Empty };
    // The designed widths of "Cd" and "Genre" (400 and 800 twips).
    static constexpr int kDesignedCdWidth = 26;
    static constexpr int kDesignedGenreWidth = 53;

    // Video only when the list holds video and no music; the empty list gets the music set.
    static Mode ModeFor(qint64 musicCount, qint64 videoCount);
    // The designed width of each column in pixels (twips / 15); 0 for the hidden ones.
    static const std::array<int, 9> &DesignedWidths();

    struct Layout {
        QStringList Headings;
        int CdWidth = 0;
        int GenreWidth = 0;
    };

    // The widths "Cd" and "Genre" fall back to when no width is remembered for them.
    explicit TrackColumnSet(int defaultCdWidth = kDesignedCdWidth,
                            int defaultGenreWidth = kDesignedGenreWidth);
    // Switches to the set of the mode, given the widths the Cd and Genre columns have now.
    Layout Apply(Mode mode, int currentCdWidth, int currentGenreWidth);

    const QStringList &Headings() const { return headings_; }
    int RememberedCdWidth() const { return cdWidth_; }
    int RememberedGenreWidth() const { return genreWidth_; }

private:
    QStringList headings_;
    int defaultCdWidth_;
    int defaultGenreWidth_;
    int cdWidth_;
    int genreWidth_;
};
