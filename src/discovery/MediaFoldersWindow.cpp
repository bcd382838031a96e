/*
 * Shows the media folders and lets the user add and remove them. folders_ is the working copy: it
 * is read from the file once at construction, the buttons change it through the rules of
 * MediaFoldersFile, and the rows are then rebuilt from it. Each change is written out at once, so
 * Done only closes the window. An added folder also goes to the folderAdded_ callback, while a
 * removal calls nothing.
 */
#include "MediaFoldersWindow.h"

#include "MediaFoldersFile.h"
#include "widgets/Twips.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

MediaFoldersWindow::MediaFoldersWindow(MediaFoldersFile &file, std::function<void(const QString &)> folderAdded,
                   QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      file_(file), folderAdded_(std::move(folderAdded)), picker_(&MediaFoldersWindow::BrowseForFolder)
{
    setWindowTitle(QStringLiteral("Media Folders"));
    helpLabel = new QLabel(QStringLiteral("Use this tool to automatically load media from specifically "
                                       "defined folder locations."),
                        this);
    helpLabel->setWordWrap(true);
    MediaFolders = new QTreeWidget(this);
    MediaFolders->setRootIsDecorated(false);
    MediaFolders->setHeaderLabels({QStringLiteral("Folder")});
    MediaFolders->setSelectionMode(QAbstractItemView::SingleSelection);
    Add = new QPushButton(QStringLiteral("&Add"), this);
    Delete = new QPushButton(QStringLiteral("&Remove"), this);
    Done = new QPushButton(QStringLiteral("&Done"), this);

    placeTwips(helpLabel, 120, 120, 4455, 375);
    placeTwips(MediaFolders, 120, 600, 4455, 2175);
    placeTwips(Add, 120, 2880, 855, 375);
    placeTwips(Delete, 1080, 2880, 735, 375);
    placeTwips(Done, 2640, 2880, 1935, 375);
    // The children sit at fixed places without a layout, so the window keeps one size.
    setFixedSize(twips(4680), twips(3435) - kTitleBarPx);

    connect(Add, &QPushButton::clicked, this, &MediaFoldersWindow::addClicked);
    connect(Delete, &QPushButton::clicked, this, &MediaFoldersWindow::deleteClicked);
    connect(Done, &QPushButton::clicked, this, &QWidget::close);

    folders_ = file_.Read();
    fillList();
}

QString MediaFoldersWindow::BrowseForFolder(QWidget *owner)
{
    // A cancelled dialog gives an empty string, which addClicked takes as nothing chosen.
    return QFileDialog::getExistingDirectory(owner, PickerTitle(), QDir::rootPath(),
                                             QFileDialog::ShowDirsOnly);
}

void MediaFoldersWindow::fillList()
{
    // Clearing deletes the row items, so no item pointer may be used after this call, and the
    // selection is lost.
    MediaFolders->clear();
    for (const QString &folder : std::as_const(folders_)) {
        auto *item = new QTreeWidgetItem(MediaFolders, {folder});
        // The path is kept apart from the row's text, and deleteClicked goes by this copy.
        item->setData(0, Qt::UserRole, folder);
    }
}

void MediaFoldersWindow::addClicked()
{
    // An unset picker counts as a cancelled choice.
    const QString folder = picker_ ? picker_(this) : QString();
    if (folder.isEmpty())
        return;
    // Checked here as well as in AddFolder, whose false answer cannot tell a refused name from a
    // folder already listed.
    if (!MediaFoldersFile::CanBeListed(folder)) {
        QMessageBox::warning(this, QStringLiteral("Velmora"), MediaFoldersFile::LineBreakMessage());
        return;
    }
    if (MediaFoldersFile::AddFolder(folders_, folder))
        fillList();
    // A folder already listed is queued again; intake skips the files it already holds.
    if (folderAdded_)
        folderAdded_(folder);
    file_.Write(folders_);
}

void MediaFoldersWindow::deleteClicked()
{
    const QTreeWidgetItem *item = MediaFolders->currentItem();
    // A row can be current without being selected; Remove acts only on one the user sees selected.
    if (!item || !item->isSelected())
        return;
    // The path is read from the item before fillList deletes it.
    if (MediaFoldersFile::RemoveFolder(folders_, item->data(0, Qt::UserRole).toString())) {
        fillList();
        file_.Write(folders_);
    }
}
