/*
 * Drives the media folders window and the import file dialog through their real widgets and checks
 * both what the user sees and what lands on disk. The window tests put a MediaFoldersFile over a
 * path in a temporary folder of their own and open a MediaFoldersWindow on it. Between them they
 * compare the rows of the list, the folders passed to the queue callback and the raw bytes of the
 * file. A test that needs folders at the start writes the file before it builds the window. The
 * last test uses none of this and looks inside a plain QFileDialog set up from a filter string.
 */
#include "discovery/ImportDialog.h"
#include "discovery/ImportFilter.h"
#include "app/MediaFoldersWindow.h"
#include "discovery/MediaFoldersFile.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

class MediaFoldersWindowTest : public QObject {
    Q_OBJECT
private:
    // Returns the rows from top to bottom, so a comparison checks their order as well as their
    // content.
    QStringList listed(const MediaFoldersWindow &window) const
    {
        QStringList out;
        for (int i = 0; i < window.MediaFolders->topLevelItemCount(); ++i)
            out << window.MediaFolders->topLevelItem(i)->text(0);
        return out;
    }
    // Writes the bytes as given: without the Text flag no line ending is converted. The QFile
    // closes when the helper returns, so the content is on disk before the window is built.
    void writeList(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The marker text keeps a file that cannot be opened apart from an empty one, which gives an
    // empty array.
    QByteArray readList(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    void showsTheDesignedControls()
    {
        QTemporaryDir dir;
        MediaFoldersFile file(dir.filePath(QStringLiteral("MediaFolders.txt")));
        MediaFoldersWindow window(file, {});
        QCOMPARE(window.windowTitle(), QStringLiteral("Media Folders"));
        QCOMPARE(window.helpLabel->text(), QStringLiteral("Use this tool to automatically load media from specifically defined folder locations."));
        QCOMPARE(window.Add->text(), QStringLiteral("&Add"));
        QCOMPARE(window.Delete->text(), QStringLiteral("&Remove"));
        QCOMPARE(window.Done->text(), QStringLiteral("&Done"));
        QCOMPARE(window.MediaFolders->headerItem()->text(0), QStringLiteral("Folder"));
        // The list file was never created here, so a missing file opens as an empty list.
        QVERIFY(listed(window).isEmpty());
        // The designed row under the list: Add, Remove, then Done at the right edge.
        window.show();
        // The positions are read after show(), since a layout places its widgets when the window
        // is shown. geometry() is relative to the parent, so the comparisons below hold for
        // widgets with the same parent.
        const QRect add = window.Add->geometry();
        const QRect remove = window.Delete->geometry();
        const QRect done = window.Done->geometry();
        QVERIFY(add.top() > window.MediaFolders->geometry().bottom());
        QCOMPARE(remove.top(), add.top());
        QCOMPARE(done.top(), add.top());
        QVERIFY(add.right() < remove.left());
        QVERIFY(remove.right() < done.left());
        QCOMPARE(done.right(), window.MediaFolders->geometry().right());
    }

    void opensWithTheListedFoldersOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MediaFolders.txt"));
        // The second /music is dropped and the first keeps its place: three lines give two rows.
        writeList(path, "/music\r\n/video\r\n/music\r\n");
        MediaFoldersFile file(path);
        MediaFoldersWindow window(file, {});
        QCOMPARE(listed(window), (QStringList{"/music", "/video"}));
    }

    void addListsQueuesAndSavesTheChosenFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MediaFolders.txt"));
        writeList(path, "/music\r\n");
        MediaFoldersFile file(path);
        QStringList queued;
        MediaFoldersWindow window(file, [&queued](const QString &f) { queued << f; });
        QString choice = QStringLiteral("/new folder");
        QString pickerTitleOwner;
        // Stands in for the folder dialog. It captures by reference, so a new value in choice
        // becomes the answer to the next click.
        window.SetFolderPicker([&](QWidget *owner) {
            pickerTitleOwner = owner->windowTitle();
            return choice;
        });

        QTest::mouseClick(window.Add, Qt::LeftButton);
        QCOMPARE(pickerTitleOwner, QStringLiteral("Media Folders"));
        QCOMPARE(listed(window), (QStringList{"/music", "/new folder"}));
        QCOMPARE(queued, QStringList{QStringLiteral("/new folder")});
        // Add saves at once, and the last line ends with \r\n too.
        QCOMPARE(readList(path), QByteArray("/music\r\n/new folder\r\n"));

        // A folder already listed is queued again but not listed twice.
        choice = QStringLiteral("/music");
        QTest::mouseClick(window.Add, Qt::LeftButton);
        QCOMPARE(listed(window), (QStringList{"/music", "/new folder"}));
        QCOMPARE(queued, (QStringList{"/new folder", "/music"}));

        // A cancelled chooser changes nothing.
        choice.clear();
        // An empty string from the picker means cancel, so the queue stays at the two folders of
        // the clicks before.
        QTest::mouseClick(window.Add, Qt::LeftButton);
        QCOMPARE(queued.size(), 2);
        QCOMPARE(readList(path), QByteArray("/music\r\n/new folder\r\n"));
    }

    // A line break in the name would split the folder's line in MediaFolders.txt.
    void addRefusesAFolderWhoseNameHoldsALineBreak()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MediaFolders.txt"));
        writeList(path, "/music\r\n");
        MediaFoldersFile file(path);
        QStringList queued;
        MediaFoldersWindow window(file, [&queued](const QString &f) { queued << f; });
        window.SetFolderPicker([](QWidget *) { return QStringLiteral("/m/two\nlines"); });
        // Answers the message box while the click runs, polling until it is there.
        QStringList shown;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, &answer, [&shown] {
            // No modal widget is active until the box is open, so ticks that come too early do
            // nothing.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        answer.start();
        // The click returns only after the box has closed. The box runs its own event loop inside
        // the click, and the timer fires there.
        window.Add->click();
        answer.stop();
        QCOMPARE(shown, QStringList{MediaFoldersFile::LineBreakMessage()});
        QCOMPARE(listed(window), QStringList{QStringLiteral("/music")});
        QVERIFY(queued.isEmpty());
        QCOMPARE(readList(path), QByteArray("/music\r\n"));
    }

    void removeDropsOnlyTheSelectedFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MediaFolders.txt"));
        writeList(path, "/a\r\n/b\r\n/c\r\n");
        MediaFoldersFile file(path);
        MediaFoldersWindow window(file, {});

        // Nothing selected: nothing happens, nothing is written.
        window.MediaFolders->clearSelection();
        // A tree widget keeps its current item apart from its selection, so both are cleared.
        window.MediaFolders->setCurrentItem(nullptr);
        QTest::mouseClick(window.Delete, Qt::LeftButton);
        QCOMPARE(listed(window), (QStringList{"/a", "/b", "/c"}));
        QCOMPARE(readList(path), QByteArray("/a\r\n/b\r\n/c\r\n"));

        // Row 1 is the middle one, /b, so a slip of one row either way would leave the wrong
        // folders.
        window.MediaFolders->setCurrentItem(window.MediaFolders->topLevelItem(1));
        QTest::mouseClick(window.Delete, Qt::LeftButton);
        QCOMPARE(listed(window), (QStringList{"/a", "/c"}));
        QCOMPARE(readList(path), QByteArray("/a\r\n/c\r\n"));
    }

    void doneClosesTheWindow()
    {
        QTemporaryDir dir;
        MediaFoldersFile file(dir.filePath(QStringLiteral("MediaFolders.txt")));
        // Created with new because WA_DeleteOnClose deletes the window; on the stack it would be
        // destroyed twice.
        auto *window = new MediaFoldersWindow(file, {});
        window->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<MediaFoldersWindow> alive(window);
        window->show();
        QTest::mouseClick(window->Done, Qt::LeftButton);
        // The deletion happens through the event loop, which QTRY_VERIFY keeps running until the
        // QPointer turns null.
        QTRY_VERIFY(alive.isNull());
        // Opening and closing without a change does not create the file.
        QVERIFY(!QFile::exists(file.path()));
    }

    // The dialog shows each choice exactly as the filter string names it and filters by its
    // patterns one by one.
    void importDialogShowsAndAppliesTheProfilesFilters()
    {
        // Each argument is a label and its patterns, split by a bar. The two give three choices,
        // as the first joins the patterns of both.
        const QString filter = ImportFilter::FilterString(QStringLiteral("Music (*.mp3;*.wma)|*.mp3;*.wma"),
                                                          QStringLiteral("Video (*.avi)|*.avi"));
        QFileDialog dialog;
        // A native dialog has no Qt child widgets, so the combo box and the model could not be
        // found below.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        ImportDialog::Configure(dialog, filter);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Velmora Library > Import"));
        QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog.nameFilters().size(), 3);

        auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QCOMPARE(types->itemText(0), QStringLiteral("Supported Media (*.mp3;*.wma;*.avi)"));
        QCOMPARE(types->itemText(1), QStringLiteral("Music (*.mp3;*.wma)"));
        QCOMPARE(types->itemText(2), QStringLiteral("Video (*.avi)"));

        auto *model = dialog.findChild<QFileSystemModel *>();
        QVERIFY(model);
        // The joined choice is active from the start, and its text split at the semicolons gives
        // three separate patterns.
        QCOMPARE(model->nameFilters(), (QStringList{"*.mp3", "*.wma", "*.avi"}));
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        QCOMPARE(model->nameFilters(), (QStringList{"*.mp3", "*.wma"}));
    }
};

// Creates the QApplication that widgets need and runs the private slots as tests. The .moc file is
// included because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(MediaFoldersWindowTest)
#include "MediaFoldersWindowTest.moc"
