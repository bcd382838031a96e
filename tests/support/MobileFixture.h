#pragma once

#include "support/FakePlayer.h"
#include "support/SyncRecorders.h"
#include "device/ActiveProfile.h"
#include "library/LibraryStore.h"
#include "sync/MobileController.h"
#include "app/MobilePanel.h"
#include "app/SyncWindow.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QPushButton;
class QTreeWidget;

// Starts the controller's sync ("Sync It", or "Full Sync Media" when full) and runs events
// until it has ended (at most a minute); its outcome.
SyncResult syncToEnd(MobileController &controller, bool full = false);

// The mobile library's controller, its panel and the sync window, put together as the main
// window does, over a fake player mounted at player/ (with MUSIC and VIDEO folders), a
// library, and a track list model of key and title whose selection Add takes.
class MobileFixture {
public:
    explicit MobileFixture(const QString &audioPattern = QStringLiteral("%TRACK%"));

    // Add or Add All, then the window's events until the add has ended and the list shows
    // the mobile library's entries (at most a minute); false when that did not come.
    bool add();
    bool addAll();
    bool settled() const;

    // Appends the track's row to the track list.
    void addRow(const TrackInfo &track);
    void selectRow(int row);
    // The keys of the mobile library list's items, in list order.
    QStringList listedKeys() const;
    QStringList libraryKeys() const;
    QString dataFile(const QString &name) const;

    QPushButton *button(const QString &name) const;
    QTreeWidget *list() const;

    QTemporaryDir base;
    const QString point;
    ActiveProfile profile;
    LibraryStore db;
    FakePlayer player;
    ScriptedCopier copier;
    QStandardItemModel tracks;
    QItemSelectionModel selection;
    SyncWindow syncWindow;
    // The controller reads the selection and reports to the window, the panel reads the
    // controller's entries: each is declared after what it reads, so it goes first.
    std::unique_ptr<MobileController> mobile;
    std::unique_ptr<MobilePanel> panel;
};
