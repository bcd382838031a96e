#include "TrackViewColumns.h"

#include "TrackListModel.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeView>

#include <algorithm>

namespace {

// A column fitted to its rows stays within this width; the user can still widen it.
constexpr int kLargestFittedWidth = 320;
// Rows measured when a column is fitted while the list is not on screen.
constexpr int kFittedRows = 200;
// The least time between two fits as rows stream in.
constexpr int kFitSpacingMs = 250;

} // namespace

TrackViewColumns::TrackViewColumns(QTreeView *view, TrackListModel &model, QObject *parent)
    : QObject(parent), view_(view), model_(model)
{
    QHeaderView *header = view_->header();
    header->setSectionsClickable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setResizeContentsPrecision(kFittedRows);
    const auto &widths = TrackColumnSet::DesignedWidths();
    for (int column = 0; column < TrackRow::ColumnCount; ++column)
        setColumnWidth(column, widths[static_cast<size_t>(column)]);
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!settingWidths_ && size > 0 && column >= 0 && column < TrackRow::ColumnCount)
            userWidth_[static_cast<size_t>(column)] = true;
    });
    fitTimer_.setSingleShot(true);
    connect(&fitTimer_, &QTimer::timeout, this, &TrackViewColumns::Fit);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &TrackViewColumns::fitSoon);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &TrackViewColumns::fitSoon);
}

void TrackViewColumns::fitSoon()
{
    if (fitTimer_.isActive())
        return;
    const bool fittedLately = sinceFit_.isValid() && sinceFit_.elapsed() < kFitSpacingMs;
    fitTimer_.start(fittedLately ? kFitSpacingMs - static_cast<int>(sinceFit_.elapsed()) : 0);
}

bool TrackViewColumns::isDataColumn(int column)
{
    return column != TrackRow::Key && column != TrackRow::TrkSort;
}

int TrackViewColumns::columnWidth(int column) const
{
    if (view_->isColumnHidden(column))
        return 0;
    return view_->header()->sectionSize(column);
}

void TrackViewColumns::setColumnWidth(int column, int width)
{
    QScopedValueRollback guard(settingWidths_, true);
    // A width of 0 hides the column.
    view_->setColumnHidden(column, width <= 0);
    if (width > 0)
        view_->setColumnWidth(column, width);
}

int TrackViewColumns::fittedWidth(int column) const
{
    const int designed = TrackColumnSet::DesignedWidths()[static_cast<size_t>(column)];
    const int heading = view_->header()->sectionSizeHint(column);
    // QTreeView hides its measure of the rows in view; the base class offers it.
    const QAbstractItemView *view = view_;
    const int rows = std::min(view->sizeHintForColumn(column),
                              std::max(designed, kLargestFittedWidth));
    return std::max({designed, heading, rows});
}

void TrackViewColumns::Show(TrackColumnSet::Mode mode)
{
    // A music list after two video lists in a row gets the default widths back, and with
    // them the fit to its rows.
    if (mode != TrackColumnSet::Mode::Video) {
        if (columns_.RememberedCdWidth() == 0)
            userWidth_[TrackRow::Cd] = false;
        if (columns_.RememberedGenreWidth() == 0)
            userWidth_[TrackRow::Genre] = false;
    }
    const TrackColumnSet::Layout layout =
        columns_.Apply(mode, columnWidth(TrackRow::Cd), columnWidth(TrackRow::Genre));
    model_.SetHeadings(layout.Headings);
    setColumnWidth(TrackRow::Cd, layout.CdWidth);
    setColumnWidth(TrackRow::Genre, layout.GenreWidth);
    Fit();
}

void TrackViewColumns::Fit()
{
    sinceFit_.start();
    for (int column = 0; column < TrackRow::ColumnCount; ++column) {
        if (isDataColumn(column) && !userWidth_[static_cast<size_t>(column)]
            && !view_->isColumnHidden(column))
            setColumnWidth(column, fittedWidth(column));
    }
}

QList<int> TrackViewColumns::Widths() const
{
    QList<int> widths;
    for (int column = 0; column < TrackRow::ColumnCount; ++column) {
        int width = 0;
        if (userWidth_[static_cast<size_t>(column)]) {
            width = columnWidth(column);
            // Hidden by a video list: the width it comes back with.
            if (width == 0 && column == TrackRow::Cd)
                width = columns_.RememberedCdWidth();
            if (width == 0 && column == TrackRow::Genre)
                width = columns_.RememberedGenreWidth();
        }
        widths.append(width);
    }
    return widths;
}

void TrackViewColumns::Restore(const QList<int> &widths)
{
    for (int column = 0; column < TrackRow::ColumnCount && column < widths.size(); ++column) {
        const int width = widths.at(column);
        if (!isDataColumn(column) || width <= 0 || view_->isColumnHidden(column))
            continue;
        setColumnWidth(column, width);
        userWidth_[static_cast<size_t>(column)] = true;
    }
}
