#pragma once

#include "TrackColumnSet.h"
#include "TrackRow.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <array>

class QTreeView;
class TrackListModel;

// The track list's columns on screen: the column set of the rows shown, and widths that fit
// each column's heading and the rows in view until the user sizes the column.
class TrackViewColumns : public QObject {
    Q_OBJECT
public:
    // The view shows the model; both outlive this object.
    TrackViewColumns(QTreeView *view, TrackListModel &model, QObject *parent = nullptr);

    // Switches to the column set of the mode and fits the columns to the rows.
    void Show(TrackColumnSet::Mode mode);
    // Fits every column the user has not sized to what it shows now.
    void Fit();
    // Per column, the width the user set (a hidden "Cd" or "Genre" gives the width it comes
    // back with), 0 for a column that fits itself; Restore takes such a list back.
    QList<int> Widths() const;
    void Restore(const QList<int> &widths);

private:
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    int fittedWidth(int column) const;
    static bool isDataColumn(int column);

    QTreeView *view_;
    TrackListModel &model_;
    TrackColumnSet columns_;
    // Columns whose width the user set (or the settings brought back).
    std::array<bool, TrackRow::ColumnCount> userWidth_{};
    // Set while the program itself changes widths, which the user-width watch ignores.
    bool settingWidths_ = false;
    // Rows added or removed one by one are fitted once the event loop runs.
    // Rows arriving in a stream (a scan hands them over in batches) refit the columns at most
    // every kFitSpacingMs: each fit measures the rows in view, column by column.
    void fitSoon();
    QTimer fitTimer_;
    QElapsedTimer sinceFit_;
};
