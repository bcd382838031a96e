// The main window's discovery commands with a real data folder: start-up scan, Media
// Folders, Import and the tag re-read.
#include "app/MainWindow.h"
#include "support/PanelControls.h"
#include "discovery/ImportFilter.h"
#include "app/MediaFoldersWindow.h"
#include "app/ScanWindow.h"
#include "library/LibraryStore.h"
#include "platform/LinuxPlatform.h"
#include "session/DataFolder.h"
#include "session/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// Each test writes its files first, then builds a MainWindow, calls Startup and waits for
// StartupDone, because start-up goes on in the event loop after Startup returns. Library writes
// finish later as well, so Db.txt is compared after DatabaseWriting turns false. The folders below
// are shared by the whole run, which is why tests keep their media under separate subfolders or
// file names.
class MainDiscoveryTest : public QObject {
    Q_OBJECT
private:
    QString media(const QString &relative) const { return media_.filePath(relative); }
    QString dataFile(const QString &name) const { return QDir(dataFolder_).filePath(name); }
    // The content carries no tag, so an entry made or refreshed from such a file takes the file
    // name as its title, for example "a.mp3".
    QString makeFile(const QString &relative)
    {
        const QString path = media(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("not really audio");
        return path;
    }
    void writeData(const QString &name, const QByteArray &bytes)
    {
        QFile f(dataFile(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file and an empty one both give an empty array; tests that care about the
    // difference ask QFile::exists.
    QByteArray readData(const QString &name)
    {
        QFile f(dataFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Names come in library order without their folders, so comparing the list checks order and
    // count together.
    static QStringList names(const MainWindow &window)
    {
        QStringList out;
        for (const TrackInfo &t : window.Db)
            out << QFileInfo(t.FileName()).fileName();
        return out;
    }
    // Runs action while a timer answers every modal window it opens, again and again until
    // the action returns: a dialog that ignores one answer gets the next.
    static void whileModal(const std::function<void()> &action, const std::function<void(QWidget *)> &answer)
    {
        QTimer poll;
        poll.setInterval(20);
        // A modal window runs its own event loop inside action, and that loop is what lets this
        // timer fire. The timer is local, so polling ends as soon as action returns and the
        // captured references stay valid for as long as it runs.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget())
                answer(modal);
        });
        poll.start();
        action();
    }

    QTemporaryDir data_;
    // Holds the path DataFolder::Prepare returns, set once in initTestCase; dataFile depends on
    // it.
    QString dataFolder_;
    LinuxPlatform platform_;
    QTemporaryDir media_;
    QTemporaryDir config_;

private slots:
    void initTestCase()
    {
        // Settings are redirected before anything reads or writes one, so the run neither depends
        // on the user's own configuration nor changes it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_.path());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        dataFolder_ = DataFolder::Prepare(data_.path());
        QVERIFY(!dataFolder_.isEmpty());
        SettingsStore::SetSetting(QStringLiteral("RemoteProfile"), QStringLiteral("GEN"));
    }

    void init()
    {
        // QFile::remove deletes files but not folders, so a test that puts a folder in place of
        // Db.txt has to clear it away itself. The results are ignored because either file may be
        // absent.
        QFile::remove(dataFile(QStringLiteral("Db.txt")));
        QFile::remove(dataFile(QStringLiteral("MediaFolders.txt")));
    }

    void startUpPrunesThenScansTheMediaFolders()
    {
        makeFile(QStringLiteral("start/a/one.mp3"));
        makeFile(QStringLiteral("start/two.avi"));
        const QString kept = makeFile(QStringLiteral("start/kept.mp3"));
        // The three entries end in 5, 6 and 7: a file that exists, the same path again, and a file
        // that is gone. The prune keeps the first, so the title stays "kept" and the first scanned
        // file gets 6, not 8.
        writeData(QStringLiteral("Db.txt"), ("DBVersion=2\r\n" + kept + "|g|b|b|al|y|01|kept|01|5\r\n" + kept
                                             + "|g|b|b|al|y|01|repeat|01|6\r\n/gone/x.mp3|g|b|b|al|y|01|gone|01|7\r\n")
                                                .toUtf8());
        writeData(QStringLiteral("MediaFolders.txt"), (media(QStringLiteral("start")) + "\r\n").toUtf8());

        MainWindow window(dataFolder_, platform_.Services());
        QVERIFY(window.Startup());
        QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
        QCOMPARE(names(window), (QStringList{"kept.mp3", "one.mp3", "two.avi"}));
        QCOMPARE(window.Db.ItemAt(1)->Title, QStringLiteral("kept"));
        QCOMPARE(window.Db.ItemAt(2)->Filenum(), 6);  // one above the highest left by the prune
        QVERIFY(!PanelControls::progressBar(&window)->isVisible());
        QCOMPARE(PanelControls::libraryFrame(&window)->title(), QStringLiteral("Local Library - Generic MP3 Player"));
        QTRY_VERIFY(!window.DatabaseWriting());
        const QByteArray written = readData(QStringLiteral("Db.txt"));
        // One version line and three entries, each ended by CR LF.
        QCOMPARE(written.count("\r\n"), 4);
        QVERIFY(!written.contains("repeat"));
        QVERIFY(!written.contains("/gone/"));
    }

    // A Db.txt that cannot be read (a folder of that name, unreadable even for root) is not
    // replaced: start-up says so once, and the scan still fills the library.
    void unreadableDatabaseIsToldOnceAndNeverReplaced()
    {
        makeFile(QStringLiteral("unreadable/a.mp3"));
        writeData(QStringLiteral("MediaFolders.txt"), (media(QStringLiteral("unreadable")) + "\r\n").toUtf8());
        const QString db = dataFile(QStringLiteral("Db.txt"));
        // A folder cannot be opened as a file whatever the user's rights, and the one inside it
        // shows afterwards whether the original is still there.
        QVERIFY(QDir().mkpath(db + QStringLiteral("/inside")));
        QStringList shown;
        {
            // The window lives in its own block so that it is destroyed before the checks, which
            // then also cover anything it does to Db.txt while closing.
            MainWindow window(dataFolder_, platform_.Services());
            whileModal([&window] {
                QVERIFY(window.Startup());
                QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
            }, [&shown](QWidget *modal) {
                if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                    shown << box->text();
                    box->done(QMessageBox::Ok);
                }
            });
            QCOMPARE(names(window), QStringList{QStringLiteral("a.mp3")});
        }
        // Comparing the whole list, not just looking for the text, is what proves the message came
        // once.
        QCOMPARE(shown, QStringList{LibraryStore::UnreadableMessage(db)});
        QVERIFY(QFileInfo(db + QStringLiteral("/inside")).isDir());
        QVERIFY(QDir(db).removeRecursively());
    }

    void mediaFoldersWindowAddsAndScansAFolder()
    {
        makeFile(QStringLiteral("added/new.wma"));
        MainWindow window(dataFolder_, platform_.Services());
        QVERIFY(window.Startup());
        QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
        QCOMPARE(window.Db.Count(), 0);

        PanelControls::button(&window, "Media Folders")->click();
        auto *folders = window.findChild<MediaFoldersWindow *>();
        QVERIFY(folders);
        QVERIFY(folders->isVisible());
        // Set before the click, so that Add gets its folder from the lambda and no real folder
        // dialog has to be answered.
        folders->SetFolderPicker([this](QWidget *) { return media(QStringLiteral("added")); });
        folders->Add->click();
        // The scan starts from the event loop, after the window's handler returned.
        QTRY_COMPARE(names(window), QStringList{QStringLiteral("new.wma")});
        // Read without waiting: the folder list must already be on disk once the scan's result
        // shows, while the library file is waited for below.
        QCOMPARE(readData(QStringLiteral("MediaFolders.txt")), (media(QStringLiteral("added")) + "\r\n").toUtf8());
        QTRY_VERIFY(!window.DatabaseWriting());
        QVERIFY(readData(QStringLiteral("Db.txt")).contains("new.wma"));

        folders->Done->click();
        // findChild also finds hidden windows, so this passes once the window is destroyed, not
        // merely closed from view.
        QTRY_VERIFY(!window.findChild<MediaFoldersWindow *>());
    }

    void importAddsTheChosenFileAndWritesTheLibrary()
    {
        const QString file = makeFile(QStringLiteral("elsewhere/single.mp3"));
        MainWindow window(dataFolder_, platform_.Services());
        QVERIFY(window.Startup());
        QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
        QStringList filters;
        window.SetImportFileChooser([&](QWidget *, const QString &filterString) {
            filters = ImportFilter::DialogFilters(filterString);
            return file;
        });
        // The chooser runs inside this click and the file is added before it returns, so the
        // filters and the names are checked without waiting. The captured locals are still alive
        // then.
        PanelControls::button(&window, "Import Media")->click();
        QCOMPARE(filters.first(), QStringLiteral("Supported Media (*.mp3;*.wma;*.avi;*.mp4) (*.mp3 *.wma *.avi *.mp4)"));
        QCOMPARE(names(window), QStringList{QStringLiteral("single.mp3")});
        QTRY_VERIFY(!window.DatabaseWriting());
        QVERIFY(readData(QStringLiteral("Db.txt")).contains("single.mp3"));
    }

    void importOfAnUnsupportedFileOnlyWritesTheLibrary()
    {
        const QString file = makeFile(QStringLiteral("elsewhere/notes.txt"));
        MainWindow window(dataFolder_, platform_.Services());
        QVERIFY(window.Startup());
        QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
        // Start-up with nothing to load leaves no Db.txt, so the one read at the end was written
        // by the import.
        QVERIFY(!QFile::exists(dataFile(QStringLiteral("Db.txt"))));
        // The filters hide the file; the user types its name. Nothing else may open.
        window.SetImportFileChooser([&](QWidget *, const QString &) { return file; });
        QString unexpected;
        // Any dialog that did open would be closed and its title noted, so the test fails on the
        // comparison instead of hanging.
        whileModal([&] { PanelControls::button(&window, "Import Media")->click(); },
                   [&](QWidget *modal) {
                       unexpected = modal->windowTitle();
                       modal->close();
                   });
        QCOMPARE(unexpected, QString());
        QCOMPARE(window.Db.Count(), 0);
        QTRY_VERIFY(!window.DatabaseWriting());
        QCOMPARE(readData(QStringLiteral("Db.txt")), QByteArray("DBVersion=2\r\n"));
    }

    void importCancelledChangesNothing()
    {
        MainWindow window(dataFolder_, platform_.Services());
        QVERIFY(window.Startup());
        QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
        QTRY_VERIFY(!window.DatabaseWriting());
        const QByteArray before = readData(QStringLiteral("Db.txt"));
        // An empty path is how the chooser reports a cancelled dialog.
        window.SetImportFileChooser([](QWidget *, const QString &) { return QString(); });
        PanelControls::button(&window, "Import Media")->click();
        QCOMPARE(window.Db.Count(), 0);
        QTRY_VERIFY(!window.DatabaseWriting());
        QCOMPARE(readData(QStringLiteral("Db.txt")), before);
    }

    void rereadCancelShowsTheMessageAndStops()
    {
        const QString a = makeFile(QStringLiteral("reread/a.mp3"));
        const QString b = makeFile(QStringLiteral("reread/b.mp3"));
        writeData(QStringLiteral("Db.txt"), ("DBVersion=2\r\n" + a + "|g|b|b|al|y|01|old a|01|1\r\n" + b
                                             + "|g|b|b|al|y|01|old b|01|2\r\n")
                                                .toUtf8());
        MainWindow window(dataFolder_, platform_.Services());
        QVERIFY(window.Startup());
        QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
        const ScanWindow *scan = window.findChild<ScanWindow *>();
        QString message;
        QString messageTitle;
        // Cancel is pressed before the first entry is refreshed, so the re-read stops after
        // it; the message box is answered.
        whileModal([&] {
            PanelControls::command(window, "&Db", "&Re-read ID3 Data")->trigger();
            scan->cancelButton->click();
            // The wait runs the event loop, in which the re-read proceeds and the poll answers its
            // message box.
            QTRY_VERIFY_WITH_TIMEOUT(!message.isEmpty(), 30000);
        }, [&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                message = box->text();
                messageTitle = box->windowTitle();
                box->accept();
            }
        });
        QCOMPARE(message, QStringLiteral("ID3 Rescan Canceled by user!"));
        QCOMPARE(messageTitle, QStringLiteral("Scan Canceled!"));
        QVERIFY(!scan->isVisible());
        // The entry in hand is finished before Cancel takes effect: a.mp3 has lost its old title
        // to the file name, and the second entry is untouched.
        QCOMPARE(window.Db.ItemAt(1)->Title, QStringLiteral("a.mp3"));
        QCOMPARE(window.Db.ItemAt(2)->Title, QStringLiteral("old b"));
    }

    void rereadHandsOverToTheRebuild()
    {
        const QString a = makeFile(QStringLiteral("rebuild/a.mp3"));
        makeFile(QStringLiteral("rebuild/later.mp3"));
        writeData(QStringLiteral("Db.txt"), ("DBVersion=2\r\n" + a + "|g|b|b|al|y|01|old a|01|1\r\n").toUtf8());
        MainWindow window(dataFolder_, platform_.Services());
        QVERIFY(window.Startup());
        QTRY_VERIFY_WITH_TIMEOUT(window.StartupDone(), 30000);
        // Written after start-up on purpose: had the list been there earlier, the start-up scan
        // would have added later.mp3 and the rebuild would have nothing to show.
        writeData(QStringLiteral("MediaFolders.txt"), (media(QStringLiteral("rebuild")) + "\r\n").toUtf8());
        const ScanWindow *scan = window.findChild<ScanWindow *>();
        QStringList captions;
        // Every change of the window's text, however quickly the next one follows.
        const auto watch = connect(scan, &ScanWindow::textChanged, [&] {
            const QString caption = scan->captionLabel->text() + " / " + scan->detailLabel->text();
            // Texts set while the window is hidden are skipped, and so is a repeat of the last
            // one, because the first and last items are compared below.
            if (scan->isVisible() && (captions.isEmpty() || captions.last() != caption))
                captions << caption;
        });
        PanelControls::command(window, "&Db", "&Re-read ID3 Data")->trigger();
        // This relies on the window being visible once trigger has returned; if it were still
        // hidden, the wait would end at once.
        QTRY_VERIFY_WITH_TIMEOUT(!scan->isVisible(), 30000);
        // The handler refers to captions, which is destroyed before the window, so it must not
        // stay connected until the window goes.
        disconnect(watch);
        // The re-read's caption first; its count stays on as the rebuild takes the window.
        QVERIFY(!captions.isEmpty());
        QVERIFY(captions.first().startsWith(QStringLiteral("ReScanning ID3... / ")));
        // The library held one entry when the re-read began, hence 1 / 1, even though the rebuild
        // then adds a second.
        QCOMPARE(captions.last(), QStringLiteral("Rebuilding Library DB.\nPlease Wait... / File: 1 / 1"));
        QVERIFY(!scan->isVisible());
        QCOMPARE(window.Db.ItemAt(1)->Title, QStringLiteral("a.mp3"));
        QCOMPARE(names(window), (QStringList{"a.mp3", "later.mp3"}));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the slots in their declared order.
// The .moc is included because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(MainDiscoveryTest)
#include "MainDiscoveryTest.moc"
