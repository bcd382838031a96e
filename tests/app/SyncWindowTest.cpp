/*
 * Checks the sync window alone, then the panel, controller and sync engine working together. Each
 * test gets a new MobileFixture, adds tracks, presses the panel's buttons or calls the controller,
 * and looks at the list, the messages and the files in the player's folder. Message and question
 * boxes are mostly replaced by callbacks that note the text or give an answer. To act in the
 * middle of a sync, a test names a file to hold, starts the sync, waits until the copier is held
 * at that file, acts, and then releases it. The release must come before the end of the sync is
 * awaited.
 */
#include "support/MobileFixture.h"
#include "support/PanelControls.h"
#include "support/SyncTestSupport.h"
#include "sync/CardQuestion.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "app/SyncWindow.h"
#include "sync/SyncEngine.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// The sync window, and the mobile library's panel and controller over a fake player.
class SyncWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void syncWindowStartsAsDesigned();
    void cancelButtonAsksOnceAndGreysItself();
    void progressOutsideTheRangeLeavesTheBar();
    void addTakesSelectedRowsInViewOrder();
    void addAllSkipsWhatIsAlreadyThereAndRemoveTakesSelection();
    void tooLargeSelectionShowsTheMessageOncePerAdd();
    void syncLocksTheControlsAndSelectsTheItemBeingCopied();
    void cancelDuringASyncKeepsNothingOfTheFile();
    void fullSyncWithoutPlayerOnlySaysSo();
    void cardQuestionAnswersYesAndNo();
    void planIsShownAndALargeDeletionAsksFirst();
    void aSelectionThatCannotBeSavedIsSaid();
    void quittingMidSyncStopsItThenCloses();
    void quittingMidSyncAnsweredNoLetsItFinish();
    void aSyncEndingWhileTheQuitQuestionIsOpen_data();
    void aSyncEndingWhileTheQuitQuestionIsOpen();

private:
    const TrackInfo &addTrackRow(const QTemporaryDir &media, const QString &name, qint64 size,
                                 const QString &artist, const QString &title);
    QPushButton *button(const QString &name) const { return fixture_->button(name); }
    QTreeWidget *list() const { return fixture_->list(); }

    std::unique_ptr<MobileFixture> fixture_;
    // Points into fixture_, which owns the controller, and is valid only while the fixture lives.
    MobileController *mobile_ = nullptr;
    // Messages from the controller; those of the sync window go to syncMessages_, so a test can
    // tell who spoke.
    QStringList messages_;
    std::vector<SyncMessage> syncMessages_;
    QString point_;
};

void SyncWindowTest::init()
{
    // Sizes such as "63.98 Mb" are compared as text and need a fixed decimal point.
    QLocale::setDefault(QLocale::c());
    fixture_ = std::make_unique<MobileFixture>();
    mobile_ = fixture_->mobile.get();
    point_ = fixture_->point;
    // The space used on the player is counted in whole clusters. With 4096 bytes each, a file of
    // 5000 bytes takes two clusters, or 8 Kb.
    mobile_->library().SetClusterSize(4096);
    // QtTest runs every test on the same object, so the lists would otherwise still hold the
    // messages of the test before.
    messages_.clear();
    syncMessages_.clear();
    // Set again for each test, since the callbacks belong to the fixture that was just built.
    mobile_->showMessage = [this](const QString &text) { messages_.append(text); };
    fixture_->syncWindow.showMessage = [this](QWidget *, const SyncMessage &message) {
        syncMessages_.push_back(message);
    };
}

void SyncWindowTest::cleanup()
{
    // The controller goes with the fixture, so mobile_ must not be used again until init() has set
    // it.
    fixture_.reset();
}

// Adds the track to the database and also shows it as a row of the view, which is where Add and
// Add All take tracks from. Callers keep the returned reference while they add more tracks, so the
// database must not move the tracks it already holds.
const TrackInfo &SyncWindowTest::addTrackRow(const QTemporaryDir &media, const QString &name,
                                             qint64 size, const QString &artist,
                                             const QString &title)
{
    const TrackInfo &track = addTrack(fixture_->db, media.path(), name, size, artist, title);
    fixture_->addRow(track);
    return track;
}

void SyncWindowTest::syncWindowStartsAsDesigned()
{
    SyncWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Sync Media"));
    QCOMPARE(window.headingLabel->text(), QStringLiteral("Now Syncing media to mobile library..."));
    QCOMPARE(window.rateLabel->text(), QString());
    QCOMPARE(window.percentLabel->text(), QStringLiteral("0%"));
    QCOMPARE(window.Cancel->text(), QStringLiteral("&Cancel"));
    // The bar counts in tenths of a percent: 420 stands for 42%.
    QCOMPARE(window.progressBar->maximum(), 1000);
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void SyncWindowTest::cancelButtonAsksOnceAndGreysItself()
{
    SyncWindow window;
    window.ShowWindow();
    QSignalSpy spy(&window, &SyncWindow::cancelRequested);
    QTest::mouseClick(window.Cancel, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // Greyed after the first click, so one sync cannot be asked twice to cancel.
    QVERIFY(!window.Cancel->isEnabled());
    // A new sync offers Cancel again.
    window.ShowWindow();
    QVERIFY(window.Cancel->isEnabled());
}

void SyncWindowTest::progressOutsideTheRangeLeavesTheBar()
{
    SyncWindow window;
    window.SetProgress(420, QStringLiteral("42%"));
    // An empty value means there is no usable position: the bar stays at 420 while the text still
    // changes.
    window.SetProgress(std::nullopt, QStringLiteral("105%"));
    QCOMPARE(window.progressBar->value(), 420);
    QCOMPARE(window.percentLabel->text(), QStringLiteral("105%"));
    // Clears the text as well as hiding the window, so the next sync does not open with an old
    // percentage.
    window.Unload();
    QCOMPARE(window.percentLabel->text(), QString());
    QVERIFY(!window.isVisible());
}

void SyncWindowTest::addTakesSelectedRowsInViewOrder()
{
    QTemporaryDir media;
    const TrackInfo &a = addTrackRow(media, QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    addTrackRow(media, QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    const TrackInfo &c = addTrackRow(media, QStringLiteral("c.mp3"), 5000, QStringLiteral("Cy"), QStringLiteral("Three"));
    // Row 2 is selected before row 0, yet Ann's track must come first in the list: the order of
    // the view counts, not that of the clicks.
    fixture_->selectRow(2);
    fixture_->selectRow(0);
    QVERIFY(fixture_->add());

    QCOMPARE(list()->topLevelItemCount(), 2);
    QCOMPARE(list()->topLevelItem(0)->text(0), a.Desc());
    QCOMPARE(list()->topLevelItem(1)->text(0), c.Desc());
    // Each file of 5000 bytes takes two clusters of 4096, so two files make 16384 bytes, or 16 Kb.
    // The space left is what 64 Mb less 16 Kb comes to, 63.984, shown with two decimals.
    QCOMPARE(PanelControls::spaceLabel(fixture_->panel.get())->text(),
             QStringLiteral("Total Selected: 16 Kb.\nAvailable Space: 63.98 Mb."));
}

void SyncWindowTest::addAllSkipsWhatIsAlreadyThereAndRemoveTakesSelection()
{
    QTemporaryDir media;
    // Added to the database only. The view has no rows yet, which is what the first Add All needs.
    const TrackInfo &a = addTrack(fixture_->db, media.path(), QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    const TrackInfo &b = addTrack(fixture_->db, media.path(), QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    // An empty view: Add All does nothing.
    QVERIFY(fixture_->addAll());
    QCOMPARE(list()->topLevelItemCount(), 0);

    fixture_->addRow(a);
    fixture_->addRow(b);
    // Bob's track goes in first by itself. Add All then skips it and puts Ann's behind it, so the
    // list does not follow the view here.
    fixture_->selectRow(1);
    QVERIFY(fixture_->add());
    QVERIFY(fixture_->addAll());
    QCOMPARE(list()->topLevelItemCount(), 2);
    QCOMPARE(list()->topLevelItem(0)->text(0), b.Desc());

    // Row 1 is now Ann's track, so Bob's must be the one left.
    list()->topLevelItem(1)->setSelected(true);
    QTest::mouseClick(button(QStringLiteral("<< Remove")), Qt::LeftButton);
    QCOMPARE(list()->topLevelItemCount(), 1);
    // Each row keeps the track's file name in its user data, apart from the text shown.
    QCOMPARE(list()->topLevelItem(0)->data(0, Qt::UserRole).toString(), b.FileName());
    QTest::mouseClick(button(QStringLiteral("<< Remove All")), Qt::LeftButton);
    QCOMPARE(list()->topLevelItemCount(), 0);
    // An emptied selection is still saved: the file stays and holds just its header line.
    QCOMPARE(readBytes(fixture_->dataFile(QStringLiteral("RemoteDb.txt"))), QByteArray("#V.0.2\r\n"));
}

void SyncWindowTest::tooLargeSelectionShowsTheMessageOncePerAdd()
{
    QTemporaryDir media;
    addTrackRow(media, QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    // Room for a single cluster, while the track of 5000 bytes needs two.
    fixture_->player.card().stats.totalBytes = 4096;
    QVERIFY(fixture_->addAll());
    QVERIFY(fixture_->addAll());
    // Add All ran twice but one message came, so repeating it over the same view does not report
    // again.
    QCOMPARE(messages_, QStringList{SelectionCheck::Message});
}

void SyncWindowTest::syncLocksTheControlsAndSelectsTheItemBeingCopied()
{
    QTemporaryDir media;
    const TrackInfo &a = addTrackRow(media, QStringLiteral("a.mp3"), 50000, QStringLiteral("Ann"), QStringLiteral("One"));
    QVERIFY(fixture_->addAll());
    QSignalSpy locks(mobile_, &MobileController::syncLockChanged);
    // Both spies exist before the sync starts, so no signal can be missed.
    QSignalSpy ended(mobile_, &MobileController::syncEnded);
    // The name on the player, which comes from the title One and not from the source file a.mp3.
    fixture_->copier.holdName = QStringLiteral("One.mp3");
    QTest::mouseClick(button(QStringLiteral("Sync It")), Qt::LeftButton);
    QVERIFY(fixture_->copier.hold.WaitHeld());
    // The state is noted while the copier is held and checked after the release. A failing QVERIFY
    // leaves the test at once, which here would leave the copier held in the middle of the sync.
    const bool lockedDuringCopy = mobile_->Locked() && !button(QStringLiteral("Sync It"))->isEnabled()
                                  && !button(QStringLiteral("<< Remove"))->isEnabled()
                                  && !button(QStringLiteral("<< Remove All"))->isEnabled();
    const bool itemSelected = list()->topLevelItem(0)->isSelected();
    const bool windowShown = fixture_->syncWindow.isVisible();
    fixture_->copier.hold.Release();
    QVERIFY(ended.wait(60000));

    QVERIFY(lockedDuringCopy);
    QVERIFY(itemSelected);
    QVERIFY(windowShown);
    QVERIFY(button(QStringLiteral("Sync It"))->isEnabled());
    // Locked once and freed once: the window's other controls and menus follow these.
    QCOMPARE(locks.count(), 2);
    QCOMPARE(locks.at(0).at(0).toBool(), true);
    QCOMPARE(locks.at(1).at(0).toBool(), false);
    QVERIFY(!fixture_->syncWindow.isVisible());
    // QCOMPARE wants the same type on both sides, hence the size_t.
    QCOMPARE(syncMessages_.size(), size_t(1));
    QCOMPARE(syncMessages_[0].Text, QStringLiteral("Sync Complete! It is now safe to remove media."));
    QCOMPARE(readBytes(point_ + QStringLiteral("/MUSIC/One.mp3")), readBytes(a.FileName()));
}

void SyncWindowTest::cancelDuringASyncKeepsNothingOfTheFile()
{
    QTemporaryDir media;
    addTrackRow(media, QStringLiteral("a.mp3"), 50000, QStringLiteral("Ann"), QStringLiteral("One"));
    addTrackRow(media, QStringLiteral("b.mp3"), 50000, QStringLiteral("Bob"), QStringLiteral("Two"));
    QVERIFY(fixture_->addAll());
    // Cancelled once the first copy has gone out whole: it is not kept either.
    fixture_->copier.holdName = QStringLiteral("One.mp3");
    // Holds the copier after the last byte instead of before the first, so the cancel arrives when
    // the file is already complete.
    fixture_->copier.holdAfterCopy = true;
    QSignalSpy ended(mobile_, &MobileController::syncEnded);
    mobile_->SyncIt();
    QVERIFY(fixture_->copier.hold.WaitHeld());
    // Pressed while the copier is held, so the request is already there when the copier goes on.
    QTest::mouseClick(fixture_->syncWindow.Cancel, Qt::LeftButton);
    fixture_->copier.hold.Release();
    QVERIFY(ended.wait(60000));
    QCOMPARE(syncMessages_.size(), size_t(1));
    QCOMPARE(syncMessages_[0].Text, QStringLiteral("Sync Canceled by user!"));
    // The first file is taken away again, and the second was not left behind either.
    QVERIFY(QDir(point_ + QStringLiteral("/MUSIC")).isEmpty());
    QVERIFY(button(QStringLiteral("Sync It"))->isEnabled());
}

void SyncWindowTest::fullSyncWithoutPlayerOnlySaysSo()
{
    // Nothing is selected, so this file is not part of the selection; it must survive because the
    // player is absent.
    writeBytes(point_ + QStringLiteral("/MUSIC/keep.mp3"), "keep");
    fixture_->player.setPresent(false);
    syncToEnd(*mobile_, true);
    QCOMPARE(syncMessages_.size(), size_t(1));
    QCOMPARE(syncMessages_[0].Text, QStringLiteral("Remote media not detected!"));
    QVERIFY(QFileInfo::exists(point_ + QStringLiteral("/MUSIC/keep.mp3")));
    // The full sync must not stay switched on after the refusal, or it would carry over to the
    // next sync.
    QVERIFY(!mobile_->engine().FullSync());
}

void SyncWindowTest::cardQuestionAnswersYesAndNo()
{
    for (const auto &[button, expected] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        QString text;
        // Queued before Ask(), which blocks in the box's event loop; the timer fires in there. The
        // button is copied by an init capture, as a structured binding cannot be captured by name
        // before C++20.
        QTimer::singleShot(0, [&text, button = button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            box->button(button)->click();
        });
        // Ask() returns the answer only after the click above has closed the box.
        QCOMPARE(CardQuestion::Ask(nullptr), expected);
        QCOMPARE(text, QString::fromLatin1(CardQuestion::Text()));
    }
}

void SyncWindowTest::planIsShownAndALargeDeletionAsksFirst()
{
    // With an empty selection, every file on the player is up for deletion. Three files of 2048
    // bytes make 6144 bytes, the 6 Kb of the question: it adds up file sizes, not clusters, which
    // would give 12 Kb.
    for (int i = 0; i < 3; ++i)
        writeBytes(point_ + QStringLiteral("/MUSIC/stale%1.mp3").arg(i), QByteArray(2048, 's'));
    QStringList questions;
    QString planShown;
    // Captured by reference, so the second sync below gets a different answer from the same
    // callback.
    bool answer = false;
    fixture_->syncWindow.askQuestion = [&](QWidget *, const QString &text) {
        questions.append(text);
        // Read while the question is being asked, which shows that the plan is on screen before
        // the user has to decide.
        planShown = fixture_->syncWindow.planLabel->text();
        return answer;
    };
    syncToEnd(*mobile_);
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].startsWith(QStringLiteral("This sync would delete 3 files of the 3 files on the player (6 Kb).")));
    QCOMPARE(planShown, QStringLiteral("Delete: 3 files (6 Kb)   Copy: 0 files (0 Kb)\nReplace: 0 files (0 Kb)"));
    QCOMPARE(syncMessages_.size(), size_t(1));
    QCOMPARE(syncMessages_[0].Text, QStringLiteral("Sync canceled: nothing was deleted or copied."));
    // After a no, all three files are still there.
    QCOMPARE(QDir(point_ + QStringLiteral("/MUSIC")).entryList(QDir::Files).size(), 3);
    QVERIFY(button(QStringLiteral("Sync It"))->isEnabled());

    answer = true;
    syncToEnd(*mobile_);
    // The second sync asks again: the first answer is not remembered.
    QCOMPARE(questions.size(), 2);
    QVERIFY(QDir(point_ + QStringLiteral("/MUSIC")).entryList(QDir::Files).isEmpty());
    // Looks at the last message, since the one from the cancelled sync is still in the list.
    QCOMPARE(syncMessages_.back().Text, QStringLiteral("Sync Complete!"));
}

void SyncWindowTest::aSelectionThatCannotBeSavedIsSaid()
{
    QTemporaryDir media;
    addTrackRow(media, QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    // The file cannot be replaced: a folder holds its name.
    QVERIFY(QDir().mkpath(fixture_->dataFile(QStringLiteral("RemoteDb.txt/x"))));
    // Add All saves the selection straight away, so the failure is reported here and not at the
    // next sync.
    QVERIFY(fixture_->addAll());
    QCOMPARE(messages_, QStringList{QStringLiteral("The mobile library could not be saved to %1.")
                                        .arg(fixture_->dataFile(QStringLiteral("RemoteDb.txt")))});
    QTest::mouseClick(button(QStringLiteral("<< Remove All")), Qt::LeftButton);
    // Remove All saves as well, and its failure is reported again with a message of its own.
    QCOMPARE(messages_.size(), 2);
}

void SyncWindowTest::quittingMidSyncStopsItThenCloses()
{
    QTemporaryDir media;
    addTrackRow(media, QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    // Several chunks long, so that there is still something to copy when the sync is told to stop.
    addTrackRow(media, QStringLiteral("big.mp3"), 4 * FileCopier::kChunkSize, QStringLiteral("Big"), QStringLiteral("Two"));
    QVERIFY(fixture_->addAll());
    int asked = 0;
    mobile_->askStopSync = [&] {
        ++asked;
        return true;
    };
    int closes = 0;
    // One.mp3 is copied whole before the copier is held at this second file.
    fixture_->copier.holdName = QStringLiteral("Two.mp3");
    QSignalSpy ended(mobile_, &MobileController::syncEnded);
    mobile_->SyncIt();
    QVERIFY(fixture_->copier.hold.WaitHeld());
    const bool runningWhenAsked = mobile_->SyncRunning();
    // The window is closed twice, as an impatient user would.
    mobile_->StopSyncAndThen([&] { ++closes; });
    // The second request joins the first: the question is not asked again, and of the two
    // callbacks just one is run.
    mobile_->StopSyncAndThen([&] { ++closes; });
    fixture_->copier.hold.Release();
    QVERIFY(ended.wait(60000));
    const SyncResult &result = mobile_->LastSync();

    QVERIFY(runningWhenAsked);
    QCOMPARE(asked, 1);
    QCOMPARE(result.Ending, SyncResult::End::Canceled);
    QCOMPARE(ended.count(), 1);
    // Quitting shows no message; the partial file is gone, the player flushed.
    QVERIFY(syncMessages_.empty());
    // The file copied before the stop is kept. Hidden files are listed too, so a partial copy
    // under a hidden name would be noticed.
    QCOMPARE(QDir(point_ + QStringLiteral("/MUSIC")).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("One.mp3")});
    QVERIFY(fixture_->copier.flushes >= 1);
    // The close comes once the sync has unwound.
    QCOMPARE(closes, 0);
    // The callback comes from a later pass of the event loop, after syncEnded, so the test has to
    // keep events running to see it.
    QTRY_COMPARE(closes, 1);
    QVERIFY(!mobile_->SyncRunning());
    // With no sync left to stop, the call returns false.
    QVERIFY(!mobile_->StopSyncAndThen([&] { ++closes; }));
}

void SyncWindowTest::quittingMidSyncAnsweredNoLetsItFinish()
{
    QTemporaryDir media;
    const TrackInfo &big = addTrackRow(media, QStringLiteral("big.mp3"), 2 * FileCopier::kChunkSize,
                                       QStringLiteral("Big"), QStringLiteral("Two"));
    QVERIFY(fixture_->addAll());
    mobile_->askStopSync = [] { return false; };
    fixture_->copier.holdName = QStringLiteral("Two.mp3");
    QSignalSpy ended(mobile_, &MobileController::syncEnded);
    mobile_->SyncIt();
    QVERIFY(fixture_->copier.hold.WaitHeld());
    // A no makes the call return false and leaves the sync alone. The result is kept in a variable
    // so that the copier is released before anything is checked.
    const bool stopped = mobile_->StopSyncAndThen([] {});
    fixture_->copier.hold.Release();
    QVERIFY(ended.wait(60000));
    // Complete and not Canceled: merely asking has no effect on the sync.
    QCOMPARE(mobile_->LastSync().Ending, SyncResult::End::Complete);
    QVERIFY(!stopped);
    QCOMPARE(readBytes(point_ + QStringLiteral("/MUSIC/Two.mp3")), readBytes(big.FileName()));
}

void SyncWindowTest::aSyncEndingWhileTheQuitQuestionIsOpen_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("answered yes") << true;
    QTest::newRow("answered no") << false;
}

// The sync ends on its own while the quit question is open: its message waits for the
// answer, and shows only if the program goes on; a yes still quits.
void SyncWindowTest::aSyncEndingWhileTheQuitQuestionIsOpen()
{
    // Both answers go through the same steps, and only the checks at the end differ.
    QFETCH(bool, quit);
    QTemporaryDir media;
    const TrackInfo &a = addTrackRow(media, QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    QVERIFY(fixture_->addAll());
    QSignalSpy ended(mobile_, &MobileController::syncEnded);
    bool endedWhileAsked = false;
    // The question's box runs the window's events: the sync goes on and ends meanwhile.
    mobile_->askStopSync = [&] {
        // Released inside the question, so the sync runs to its end while StopSyncAndThen() is
        // still waiting for the answer.
        fixture_->copier.hold.Release();
        // Waiting on the spy runs an event loop, just as an open box would.
        endedWhileAsked = ended.wait(60000);
        return quit;
    };
    fixture_->copier.holdName = QStringLiteral("One.mp3");
    mobile_->SyncIt();
    QVERIFY(fixture_->copier.hold.WaitHeld());
    int closes = 0;
    // Returns the user's answer even though the sync ended in the meantime.
    QCOMPARE(mobile_->StopSyncAndThen([&] { ++closes; }), quit);
    QVERIFY(endedWhileAsked);
    // Holds for both answers: a yes comes too late to cancel anything, and the whole file is on
    // the player.
    QCOMPARE(mobile_->LastSync().Ending, SyncResult::End::Complete);
    QCOMPARE(readBytes(point_ + QStringLiteral("/MUSIC/One.mp3")), readBytes(a.FileName()));
    if (quit) {
        QVERIFY(syncMessages_.empty());
        // The close may come from a later event, so it is waited for and not checked at once.
        QTRY_COMPARE(closes, 1);
    } else {
        QCOMPARE(syncMessages_.size(), size_t(1));
        QCOMPARE(syncMessages_[0].Text, QStringLiteral("Sync Complete! It is now safe to remove media."));
        QCOMPARE(closes, 0);
    }
}

QTEST_MAIN(SyncWindowTest)
#include "SyncWindowTest.moc"
