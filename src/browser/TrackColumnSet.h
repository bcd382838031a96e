#pragma once

#include <QStringList>
#include <QtGlobal>

#include <array>

// The track list's two column sets. Video lists relabel three columns and hide "Cd" and
// "Genre"; music lists bring those two back at the widths they had before the last video
// list hid them. Widths are in twips, as designed; 0 means hidden.
class TrackColumnSet {
public:
    enum class Mode { Music, Video, Empty };
    static constexpr int kDefaultCdWidth = 400;
    static constexpr int kDefaultGenreWidth = 800;

    // Video only when the list holds video and no music; the empty list gets the music set.
    static Mode ModeFor(qint64 musicCount, qint64 videoCount);
    static const std::array<int, 9> &DesignedWidths();

    struct Layout {
        QStringList Headings;
        int CdWidth = 0;
        int GenreWidth = 0;
    };

    TrackColumnSet();
    // Switches to the set of the mode, given the widths the Cd and Genre columns have now.
    Layout Apply(Mode mode, int currentCdWidth, int currentGenreWidth);

    const QStringList &Headings() const { return headings_; }
    int RememberedCdWidth() const { return cdWidth_; }
    int RememberedGenreWidth() const { return genreWidth_; }

private:
    QStringList headings_;
    int cdWidth_ = kDefaultCdWidth;
    int genreWidth_ = kDefaultGenreWidth;
};
