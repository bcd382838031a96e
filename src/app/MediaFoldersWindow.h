#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class MediaFoldersFile;
class QLabel;
class QPushButton;
class QTreeWidget;

// The Media Folders window: the list of folders scanned at every start-up, with Add, Remove
// and Done. A folder added here is also queued for scanning at once.
class MediaFoldersWindow : public QWidget {
    Q_OBJECT
public:
    // folderAdded queues a newly chosen folder on the main window.
    MediaFoldersWindow(MediaFoldersFile &file, std::function<void(const QString &)> folderAdded,
             QWidget *parent = nullptr);

    // The folder chooser; returns "" when the user cancels. Tests replace it.
    void SetFolderPicker(std::function<QString(QWidget *)> picker) { picker_ = std::move(picker); }
    // The platform's folder chooser with this window's title, starting at the root folder.
    static QString BrowseForFolder(QWidget *owner);
    static QString PickerTitle() { return QStringLiteral("Please select a folder:"); }

    QLabel *helpLabel;
    QTreeWidget *MediaFolders;
    QPushButton *Add;
    QPushButton *Delete;
    QPushButton *Done;

private:
    void addClicked();
    void deleteClicked();
    void fillList();

    MediaFoldersFile &file_;
    std::function<void(const QString &)> folderAdded_;
    std::function<QString(QWidget *)> picker_;
    QStringList folders_;
};
