#pragma once

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;
class QTreeWidget;

// The main window's controls the mobile library and the sync work with.
struct MobileControls {
    QTreeView *TrackView = nullptr;   // the local track view; column 0 holds the library key
    QTreeWidget *RemoteLib = nullptr;
    QLabel *spaceLabel = nullptr;
    QPushButton *Add = nullptr;
    QPushButton *AddAll = nullptr;
    QPushButton *Remove = nullptr;
    QPushButton *RemoveAll = nullptr;
    QPushButton *SyncBtn = nullptr;
    // Locked together with the buttons above while a sync runs.
    QPushButton *MediaFolders = nullptr;
    QPushButton *Import = nullptr;
    QMenu *mnuMedia = nullptr;
    QAction *mnuFileImport = nullptr;
    QAction *mnuSync = nullptr;
    QAction *mnuMediaFullSync = nullptr;
};
