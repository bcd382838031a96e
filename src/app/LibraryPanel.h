#pragma once

#include "browser/BrowserView.h"

#include <QGroupBox>
#include <QList>

#include <memory>

class KeyedTreeList;
class LibraryBrowser;
class QProgressBar;
class QPushButton;
class QTreeView;
class QTreeWidget;
class TrackViewColumns;

// The "Local Library" frame: the album-artist, album and track lists, the thin progress bar
// and the row of buttons, with the preview bar in the middle of that row. It shows a library
// browser and hands it the user's choices; its buttons' commands go out as signals.
class LibraryPanel : public QGroupBox, public BrowserView {
    Q_OBJECT
public:
    // The panel takes over the preview bar and places it in its button row, between Edit db
    // and Add All >>, where the tab order runs through it too.
    explicit LibraryPanel(std::unique_ptr<QWidget> previewBar, QWidget *parent = nullptr);

    // Shows the browser's tracks and lists and hands it the user's choices (once).
    void ShowBrowser(LibraryBrowser &browser);

    // BrowserView.
    KeyedList &Artists() override;
    KeyedList &Albums() override;
    void ShowTrackColumns(TrackColumnSet::Mode mode) override;
    void FitTrackColumns() override;
    void SetTrackListEnabled(bool enabled) override;

    // The frame's title names the profile in force.
    void ShowProfileTitle(const QString &profileTitle);

    // The thin progress bar of scans and the prune pass.
    void ShowProgress(qint64 current, qint64 maximum);
    void StepProgress();
    void HideProgress();

    // Track column widths as the settings keep them (see TrackViewColumns).
    QList<int> ColumnWidths() const;
    void RestoreColumnWidths(const QList<int> &widths);

    // A sync runs (or a long change of the selection): the buttons that could change the
    // selection or the library are disabled.
    void SetSyncLocked(bool locked);

signals:
    void mediaFoldersClicked();
    void importClicked();
    void editClicked();
    void addAllClicked();
    void addClicked();

private:
    void buildLists();
    void buildProgressBar();
    void buildButtons(std::unique_ptr<QWidget> previewBar);
    void arrange();

    QTreeWidget *artistList_ = nullptr;
    QTreeWidget *albumList_ = nullptr;
    QTreeView *trackList_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *mediaFolders_ = nullptr;
    QPushButton *import_ = nullptr;
    QPushButton *edit_ = nullptr;
    QWidget *previewBar_ = nullptr;
    QPushButton *addAll_ = nullptr;
    QPushButton *add_ = nullptr;
    KeyedTreeList *artists_ = nullptr;
    KeyedTreeList *albums_ = nullptr;
    TrackViewColumns *columns_ = nullptr;
};
