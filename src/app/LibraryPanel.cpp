/*
 * Lays out the local library's lists, progress bar and buttons, and connects them to a browser
 * supplied later. Construction creates the widgets first and arranges them afterwards, so the tab
 * order follows creation and not layout. Until ShowBrowser has run there is no columns_ object,
 * and the column methods do nothing. After it, clicks in the lists go straight to the browser,
 * while button clicks leave as the panel's own signals.
 */
#include "LibraryPanel.h"

#include "browser/KeyedTreeList.h"
#include "browser/LibraryBrowser.h"
#include "browser/TrackViewColumns.h"
#include "widgets/PanelButton.h"
#include "widgets/PanelList.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

// arrange() uses the widgets of all three build steps, and the KeyedTreeList wrappers need the
// finished tree widgets, so the steps keep this order. previewBar must not be null, because
// buildButtons calls setParent on it.
LibraryPanel::LibraryPanel(std::unique_ptr<QWidget> previewBar, QWidget *parent)
    : QGroupBox(QStringLiteral("Local Library"), parent)
{
    // Stays the same for assistive tools while ShowProfileTitle changes the visible title.
    setAccessibleName(QStringLiteral("Local Library"));
    // Created in the designed tab order; the layouts keep the designed arrangement.
    buildLists();
    buildProgressBar();
    buildButtons(std::move(previewBar));
    arrange();
    artists_ = new KeyedTreeList(artistList_, this);
    albums_ = new KeyedTreeList(albumList_, this);
}

void LibraryPanel::buildLists()
{
    artistList_ = makePanelList(this, {QStringLiteral("Artist")}, QStringLiteral("Album Artists"));
    albumList_ = makePanelList(this, {QStringLiteral("Album")}, QStringLiteral("Albums"));
    trackList_ = new QTreeView(this);
    trackList_->setAccessibleName(QStringLiteral("Tracks"));
    trackList_->setRootIsDecorated(false);
    // Lets the view measure one row instead of all of them, which requires every row to be equally
    // high.
    trackList_->setUniformRowHeights(true);
    trackList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    trackList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The rows keep the model's order; a click on the header does not sort them.
    trackList_->setSortingEnabled(false);
    trackList_->setAllColumnsShowFocus(true);
}

void LibraryPanel::buildProgressBar()
{
    progress_ = new QProgressBar(this);
    progress_->setAccessibleName(QStringLiteral("Progress"));
    progress_->setTextVisible(false);
    progress_->setFixedSize(185, 9);
    // Showing and hiding the bar must not move the lists.
    QSizePolicy barPolicy = progress_->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(barPolicy);
    progress_->hide();
}

void LibraryPanel::buildButtons(std::unique_ptr<QWidget> previewBar)
{
    mediaFolders_ = makePanelButton(this, QStringLiteral("&Media Folders"));
    import_ = makePanelButton(this, QStringLiteral("&Import Media"));
    edit_ = makePanelButton(this, QStringLiteral("&Edit db"));
    // Taken in here, after Edit db: a widget joining the window's focus chain joins at its
    // end, so the tab order runs through the bar in its place.
    previewBar_ = previewBar.release();
    // release() ended the unique_ptr's ownership, so from here the panel deletes the bar as its Qt
    // parent.
    previewBar_->setParent(this);
    addAll_ = makePanelButton(this, QStringLiteral("Add All >>"));
    add_ = makePanelButton(this, QStringLiteral("&Add >>"));
    sameWidth({addAll_, add_});
    connect(mediaFolders_, &QPushButton::clicked, this, &LibraryPanel::mediaFoldersClicked);
    connect(import_, &QPushButton::clicked, this, &LibraryPanel::importClicked);
    connect(edit_, &QPushButton::clicked, this, &LibraryPanel::editClicked);
    connect(addAll_, &QPushButton::clicked, this, &LibraryPanel::addAllClicked);
    connect(add_, &QPushButton::clicked, this, &LibraryPanel::addClicked);
}

void LibraryPanel::arrange()
{
    auto *barRow = new QHBoxLayout;
    // The leading stretch pushes the bar to the right edge.
    barRow->addStretch(1);
    barRow->addWidget(progress_);
    auto *lists = new QHBoxLayout;
    lists->addWidget(artistList_, 1);
    lists->addWidget(albumList_, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {mediaFolders_, import_, edit_})
        buttons->addWidget(button, 0, Qt::AlignTop);
    buttons->addWidget(previewBar_);
    buttons->addStretch(1);
    buttons->addWidget(addAll_, 0, Qt::AlignTop);
    buttons->addWidget(add_, 0, Qt::AlignTop);
    auto *library = new QVBoxLayout(this);
    library->setSpacing(4);
    // The progress bar sits close under the frame's top line, above the lists, as designed.
    QMargins margins = library->contentsMargins();
    margins.setTop(2);
    library->setContentsMargins(margins);
    library->addLayout(barRow);
    // Stretch factors 17 and 19 divide the height: 360 pixels shared by the two rows go 170 to the
    // lists and 190 to the tracks, as far as their minimum sizes allow.
    library->addLayout(lists, 17);
    library->addWidget(trackList_, 19);
    library->addLayout(buttons);
}

// Call once: a second call would connect the clicks twice and create another TrackViewColumns. The
// model is set before the selection model, because a view accepts only a selection model that
// works on its current model.
void LibraryPanel::ShowBrowser(LibraryBrowser &browser)
{
    trackList_->setModel(&browser.Model());
    // The rows' selection is the browser's: the one the view made for itself goes.
    QItemSelectionModel *own = trackList_->selectionModel();
    trackList_->setSelectionModel(&browser.Selection());
    own->deleteLater();
    columns_ = new TrackViewColumns(trackList_, browser.Model(), this);
    connect(artists_, &KeyedTreeList::ItemChosen, &browser, &LibraryBrowser::ArtistClicked);
    connect(albums_, &KeyedTreeList::ItemChosen, &browser, &LibraryBrowser::AlbumClicked);
    // The browser is also the context object, so the connection ends with it and the captured
    // reference is not used afterwards.
    connect(trackList_, &QTreeView::clicked, &browser,
            [&browser](const QModelIndex &index) { browser.TrackClicked(index.row()); });
}

KeyedList &LibraryPanel::Artists()
{
    return *artists_;
}

KeyedList &LibraryPanel::Albums()
{
    return *albums_;
}

void LibraryPanel::ShowTrackColumns(TrackColumnSet::Mode mode)
{
    if (columns_)
        columns_->Show(mode);
}

void LibraryPanel::FitTrackColumns()
{
    if (columns_)
        columns_->Fit();
}

void LibraryPanel::SetTrackListEnabled(bool enabled)
{
    trackList_->setEnabled(enabled);
}

void LibraryPanel::ShowProfileTitle(const QString &profileTitle)
{
    setTitle(QStringLiteral("Local Library - ") + profileTitle);
}

// QProgressBar counts in int, so larger totals are scaled down. A maximum of 5,000,000,000 gives
// divisor 2 + 1 = 3 and a range up to 1,666,666,666; a current of 3,000,000,000 then shows as
// 1,000,000,000. Rounding the divisor up keeps the range within int. A maximum of 0 gives the
// range 0 to 0, which Qt draws as a busy bar.
void LibraryPanel::ShowProgress(qint64 current, qint64 maximum)
{
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    const qint64 divisor = maximum > kLimit ? maximum / kLimit + 1 : 1;
    progress_->setRange(0, static_cast<int>(maximum / divisor));
    progress_->setValue(static_cast<int>(qBound<qint64>(0, current, maximum) / divisor));
    progress_->show();
}

void LibraryPanel::StepProgress()
{
    if (progress_->value() < progress_->maximum())
        progress_->setValue(progress_->value() + 1);
}

void LibraryPanel::HideProgress()
{
    progress_->hide();
}

// An empty list means that ShowBrowser has not set up the columns yet.
QList<int> LibraryPanel::ColumnWidths() const
{
    return columns_ ? columns_->Widths() : QList<int>();
}

void LibraryPanel::RestoreColumnWidths(const QList<int> &widths)
{
    if (columns_)
        columns_->Restore(widths);
}

void LibraryPanel::SetSyncLocked(bool locked)
{
    for (QPushButton *button : {add_, addAll_, mediaFolders_, import_})
        button->setEnabled(!locked);
}
