/*
 * Lets the user edit the list of folders from which media is loaded. The list is read from the
 * folder file once, when the window is built, and kept in folders_; the tree is refilled from it
 * after a change, and the whole list is written back. Adding a folder also reports it to the owner
 * through a callback, while removing one only alters the list.
 */
#include "MediaFoldersWindow.h"

#include "discovery/MediaFoldersFile.h"
#include "widgets/WindowSize.h"
#include "widgets/WrappedLabel.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The designed size without the title bar (4680 x 3435 twips) and the designed width of the
// help text (4455 twips).
constexpr QSize kDesignedSize(312, 206);
// At 15 twips to the pixel, 4455 / 15 = 297.
constexpr int kHelpWidth = 297;

} // namespace

MediaFoldersWindow::MediaFoldersWindow(MediaFoldersFile &file, std::function<void(const QString &)> folderAdded,
                   QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      file_(file), folderAdded_(std::move(folderAdded)), picker_(&MediaFoldersWindow::BrowseForFolder)
{
    setWindowTitle(QStringLiteral("Media Folders"));
    helpLabel = new QLabel(this);
    setWrappedText(helpLabel,
                   QStringLiteral("Use this tool to automatically load media from specifically "
                                  "defined folder locations."),
                   kHelpWidth);
    MediaFolders = new QTreeWidget(this);
    MediaFolders->setRootIsDecorated(false);
    MediaFolders->setHeaderLabels({QStringLiteral("Folder")});
    MediaFolders->setSelectionMode(QAbstractItemView::SingleSelection);
    Add = new QPushButton(QStringLiteral("&Add"), this);
    Delete = new QPushButton(QStringLiteral("&Remove"), this);
    Done = new QPushButton(QStringLiteral("&Done"), this);
    // Done is the wide button at the right, as designed (1935 twips).
    Done->setMinimumWidth(129);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Add);
    buttons->addWidget(Delete);
    buttons->addStretch(1);
    buttons->addWidget(Done);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(helpLabel);
    layout->addWidget(MediaFolders, 1);
    layout->addLayout(buttons);
    resizeToDesigned(this, kDesignedSize);

    connect(Add, &QPushButton::clicked, this, &MediaFoldersWindow::addClicked);
    connect(Delete, &QPushButton::clicked, this, &MediaFoldersWindow::deleteClicked);
    connect(Done, &QPushButton::clicked, this, &QWidget::close);

    // Read last, since fillList needs the tree made above.
    folders_ = file_.Read();
    fillList();
}

QString MediaFoldersWindow::BrowseForFolder(QWidget *owner)
{
    // Returns an empty string when the user cancels, which addClicked takes as nothing to do.
    return QFileDialog::getExistingDirectory(owner, PickerTitle(), QDir::rootPath(),
                                             QFileDialog::ShowDirsOnly);
}

void MediaFoldersWindow::fillList()
{
    MediaFolders->clear();
    for (const QString &folder : std::as_const(folders_)) {
        auto *item = new QTreeWidgetItem(MediaFolders, {folder});
        // The path is stored as data beside the shown text, and removal looks the folder up by
        // this data.
        item->setData(0, Qt::UserRole, folder);
    }
}

void MediaFoldersWindow::addClicked()
{
    const QString folder = picker_ ? picker_(this) : QString();
    if (folder.isEmpty())
        return;
    // Checked before the path reaches folders_, the callback or the file, so a refused folder
    // leaves no trace.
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
    // The current item can be unselected, for instance after a Ctrl+click on it, so both are
    // tested; otherwise a row that is not highlighted could be removed.
    const QTreeWidgetItem *item = MediaFolders->currentItem();
    if (!item || !item->isSelected())
        return;
    // The tree and the file are touched only if the list really changed. Nothing is reported to
    // the owner, so library entries from that folder are not altered here.
    if (MediaFoldersFile::RemoveFolder(folders_, item->data(0, Qt::UserRole).toString())) {
        fillList();
        file_.Write(folders_);
    }
}
