// Every window at its default size shows each caption whole: with the default font, with a
// font 1.5 times as large, and in a locale that writes a comma for the decimal point. The
// suite also runs under QT_SCALE_FACTOR=1.5 (see CMakeLists.txt).
#include "support/StartedLibrary.h"
#include "TextFit.h"
#include "support/ViewTestKit.h"
#include "app/EntryEditor.h"
#include "browser/TrackRow.h"
#include "app/ProfileChooser.h"
#include "discovery/MediaFoldersFile.h"
#include "app/MediaFoldersWindow.h"
#include "app/ScanWindow.h"
#include "playback/PlaybackRules.h"
#include "session/AboutInfo.h"
#include "app/SyncWindow.h"
#include "sync/TransferRate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace ViewTestKit;

namespace {

// Shows the window at its default size and returns what does not fit.
QStringList problemsShown(QWidget *window)
{
    // Shown first because TextFit::Problems reads real widget geometry, and layouts give widgets
    // their final places only once the window is up.
    window->show();
    // A window that never appears yields a one-entry list, so the caller's check for an empty list
    // fails with that message instead of passing on unmeasured widgets.
    if (!QTest::qWaitForWindowExposed(window))
        return {QStringLiteral("%1 was never shown").arg(window->windowTitle())};
    // Lets pending layout and resize events run, so the sizes read next are the settled ones.
    QApplication::processEvents();
    return TextFit::Problems(window);
}

QString joined(const QStringList &problems)
{
    return problems.join(QStringLiteral("; "));
}

} // namespace

// Each case runs between init, which sets the font and locale and then starts a fresh library and
// main window, and cleanup, which undoes both. A case puts one window into the state with its
// longest or rarest captions, hands it to problemsShown and expects an empty list.
class WindowTextFitTest : public QObject {
    Q_OBJECT
private:
    // The unscaled font, saved once before any case. Scaling always starts from it, so the factor
    // 1.5 does not pile up from case to case.
    QFont defaultFont_;
    std::unique_ptr<StartedLibrary> library_;
    // Not deleted here. It comes from library_->start(), so use it only between init and cleanup.
    MainWindow *window_ = nullptr;

    // Goes the way a user does: it clicks the row with that title, then the "Edit db" button, and
    // looks for the editor among the main window's children. The result is null when no editor
    // opened, so callers verify it first.
    EntryEditor *editorOn(const QString &title)
    {
        clickRow(trackList(window_), rowWithTitle(trackList(window_), title));
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        return window_->findChild<EntryEditor *>();
    }

private slots:
    // Each case runs with the default font and one 1.5 times as large, in a dot-decimal and
    // a comma-decimal locale.
    void initTestCase_data()
    {
        // Global data: the four rows below multiply every test function, so each case runs four
        // times. The column names and types must match those fetched in init.
        QTest::addColumn<double>("fontScale");
        QTest::addColumn<QString>("locale");
        QTest::newRow("1x C") << 1.0 << QStringLiteral("C");
        QTest::newRow("1x de_DE") << 1.0 << QStringLiteral("de_DE");
        QTest::newRow("1.5x C") << 1.5 << QStringLiteral("C");
        QTest::newRow("1.5x de_DE") << 1.5 << QStringLiteral("de_DE");
    }
    void initTestCase() { defaultFont_ = QApplication::font(); }

    void init()
    {
        QFETCH_GLOBAL(double, fontScale);
        QFETCH_GLOBAL(QString, locale);
        QFont font = defaultFont_;
        font.setPointSizeF(defaultFont_.pointSizeF() * fontScale);
        // Font and locale must be in place before the library starts, so that the main window is
        // built and laid out with them.
        QApplication::setFont(font);
        QLocale::setDefault(QLocale(locale));

        library_ = std::make_unique<StartedLibrary>();
        if (!library_->ready())
            QSKIP("lame could not make the test files");
        window_ = library_->start();
        QVERIFY(window_);
    }

    void cleanup()
    {
        // The library goes first, while the font and locale it was started with still apply.
        library_.reset();
        QApplication::setFont(defaultFont_);
        QLocale::setDefault(QLocale::c());
    }

    // The measure itself: fixed sizes as the windows had them before layouts cut these.
    void clippedCaptionsAreFound()
    {
        // The children are placed by hand without a layout, so nothing can grow them to fit.
        // Findings come in the order the children are created, which the indexed checks below rely
        // on.
        QWidget window;
        auto *label = new QLabel(QStringLiteral("Available Space: 699.88 Mb."), &window);
        label->setGeometry(0, 0, 60, 16);
        auto *button = new QPushButton(QStringLiteral("<< Remove All"), &window);
        button->setGeometry(0, 20, 50, 25);
        auto *check = new QCheckBox(QStringLiteral("Update ID3"), &window);
        check->setGeometry(0, 50, 40, 20);
        auto *fits = new QLabel(QStringLiteral("Ok"), &window);
        fits->setGeometry(0, 75, 100, 30);
        auto *outside = new QLabel(QStringLiteral("x"), &window);
        // The text fits its 40x40 box, so only the edge check can report it: it starts at 180 and
        // is 40 wide, reaching 220 in a window 200 wide.
        outside->setGeometry(180, 0, 40, 40);
        window.resize(200, 120);
        const QStringList problems = problemsShown(&window);
        // Five children give four findings, because "Ok" fits its box.
        QCOMPARE(problems.size(), 4);
        QVERIFY(problems.at(0).startsWith(QStringLiteral("QLabel \"Available Space")));
        QVERIFY(problems.at(1).startsWith(QStringLiteral("QPushButton \"<< Remove All\"")));
        QVERIFY(problems.at(2).startsWith(QStringLiteral("QCheckBox")));
        QVERIFY(problems.at(3).startsWith(QStringLiteral("QLabel reaches past the window")));
    }

    void mainWindowWithALibrary()
    {
        // A long preview time as the position label shows it while playing.
        positionLabel(window_)->setText(PositionText(3725.4, 3725.4));
        const QStringList problems = problemsShown(window_);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
        // Proves that this long message was on screen during the measurement, so the empty list
        // covers it too.
        QVERIFY(spaceLabel(window_)->text().contains(QStringLiteral("Remote Drive is Unavailable!")));
        // Every file size shows whole in its column.
        const QAbstractItemView *view = trackList(window_);
        // An empty list would leave no cell to measure, and the width check below would prove
        // little.
        QVERIFY(view->model()->rowCount() > 0);
        // Cells and headings are painted by their views and are not widgets that TextFit visits,
        // so the column is compared with the size hints of its cells and of its heading.
        const int width = trackList(window_)->columnWidth(TrackRow::FileSize);
        QVERIFY(width >= view->sizeHintForColumn(TrackRow::FileSize));
        QVERIFY(width >= trackList(window_)->header()->sectionSizeHint(TrackRow::FileSize));
    }

    void entryEditorForMusicWithTheMpegSection()
    {
        EntryEditor *edit = editorOn(QStringLiteral("Dancing Queen"));
        QVERIFY(edit);
        // Hidden widgets are skipped by the measurement, so the section must be showing or its
        // captions would go untested.
        QVERIFY(edit->mpegFrame->isVisibleTo(edit));
        const QStringList problems = problemsShown(edit);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }

    void entryEditorForVideo()
    {
        EntryEditor *edit = editorOn(QStringLiteral("clip.avi"));
        QVERIFY(edit);
        // This caption shows that the editor is in its video form before it is measured.
        QCOMPARE(edit->artistLabel->text(), QStringLiteral("Vid Type:"));
        const QStringList problems = problemsShown(edit);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
        // The show's box takes the row the disc box leaves.
        QCOMPARE(edit->Album->geometry().right(), edit->Title->geometry().right());
    }

    void mediaFoldersWindow()
    {
        QTemporaryDir dir;
        MediaFoldersFile file(dir.filePath(QStringLiteral("MediaFolders.txt")));
        MediaFoldersWindow folders(file, {});
        const QStringList problems = problemsShown(&folders);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }

    void profileChooserWithMountedPlayers()
    {
        ProfileChooser chooser(window_->session().profile, QStringLiteral("TST"), window_->profiles, {},
                               {{QStringLiteral("/media/alice/PLAYER"), QStringLiteral("PLAYER"), 7945000000}});
        chooser.PopulateProfileList();
        // A player may be preselected only when it is the box's single entry.
        QVERIFY(chooser.playerBox->currentText().isEmpty() || chooser.playerBox->count() == 1);
        const QStringList problems = problemsShown(&chooser);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
        chooser.close();
    }

    void scanWindowWithCancel()
    {
        ScanWindow scan({});
        scan.ScanStart(true);
        scan.SetCaption(QStringLiteral("Rebuilding Library DB.\r\nPlease Wait..."));
        scan.SetCaption2(QStringLiteral("File: 12345 / 67890"));
        // isVisible also needs the window itself to be showing, so this checks that ScanStart
        // opened it.
        QVERIFY(scan.cancelButton->isVisible());
        QStringList problems = problemsShown(&scan);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
        scan.ScanStop();
        // The next start without Cancel shows the designed text and no button.
        scan.ScanStart(false);
        QVERIFY(!scan.cancelButton->isVisible());
        // Measured directly, without showing it again, to judge the window as ScanStart left it.
        problems = TextFit::Problems(&scan);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }

    void syncWindowWhileCopying()
    {
        SyncWindow sync;
        sync.ShowWindow();
        TransferRate rate;
        QString rateText;
        // Feeds growing totals, 1048000 at second 1 up to 5240000 at second 5, and keeps only the
        // last text.
        for (int second = 1; second <= 5; ++second)
            rateText = rate.Tick(qint64(second) * 1048000, second, 900000000);
        sync.SetRate(rateText);
        sync.SetProgress(999, QStringLiteral("99%"));
        sync.SetStep(QStringLiteral("An Exceptionally Long Song Title That Will Not Fit In Any Column.mp3"));
        // The rate must use the decimal mark of the locale set in init: a comma for de_DE, a point
        // for C.
        QVERIFY(rateText.contains(QLocale().decimalPoint()));
        const QStringList problems = problemsShown(&sync);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }

    void aboutBox()
    {
        QMessageBox about(QMessageBox::Information, AboutInfo::Title(), AboutInfo::Text(),
                          QMessageBox::Ok, window_);
        // problemsShown opens the box with show(), which returns at once, where exec() would wait
        // for a click.
        const QStringList problems = problemsShown(&about);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }
};

QTEST_MAIN(WindowTextFitTest)
#include "WindowTextFitTest.moc"
