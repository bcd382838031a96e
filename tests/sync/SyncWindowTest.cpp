/*
 * Drives the mobile-sync controller and its progress window through real Qt widgets, with a fake
 * mount table and volume over a real temporary folder and a scripted copier. Each test gets a
 * fresh fixture from init, fills db_ and the view model, clicks buttons or calls SyncIt, then
 * checks the remote list, the recorded messages and the files on disk. A sync runs to its end
 * inside the click or call that starts it, so mid-sync states are reached through the copier's
 * hooks. Those hooks set local flags that are checked once the sync has returned.
 */
#include "support/SyncRecorders.h"
#include "support/SyncTestSupport.h"
#include "sync/CardQuestion.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "sync/SyncWindow.h"
#include "sync/SyncEngine.h"
#include "sync/SyncTarget.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// The main window's mobile frame, rebuilt from plain widgets, over a fake player.
class SyncWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test slot, on one shared SyncWindowTest
    // object, so any member init doesn't reset carries over to the next test.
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
    void fullSyncMenuWithoutPlayerOnlySaysSo();
    void cardQuestionAnswersYesAndNo();
    void planIsShownAndALargeDeletionAsksFirst();
    void aSelectionThatCannotBeSavedIsSaid();
    void quittingMidSyncStopsItThenCloses();
    void quittingMidSyncAnsweredNoLetsItFinish();

private:
    // Puts a track into the view only; the test must already have added it to db_.
    void addRow(const TrackInfo &track);
    QPushButton *button(const QString &caption);

    // Root of the real files: "player" below it is the mount point, "data" holds the saved
    // selection.
    std::unique_ptr<QTemporaryDir> base_;
    ActiveProfile profile_;
    std::unique_ptr<Tracks> db_;
    std::unique_ptr<FakePlayer> player_;
    std::unique_ptr<ScriptedCopier> copier_;
    std::unique_ptr<QWidget> window_;
    // Owned by TrackView, so it dies with window_ and is rebuilt in init.
    QStandardItemModel *model_ = nullptr;
    MobileControls controls_;
    // Not deleted here: window_ is passed as its parent and takes it down in cleanup.
    MobileController *mobile_ = nullptr;
    // Texts from the controller's own message hook; the sync window's messages go to syncMessages_
    // instead, so a test can tell which of the two spoke.
    QStringList messages_;
    std::vector<SyncMessage> syncMessages_;
    QString point_;
};

void SyncWindowTest::init()
{
    // The expected texts contain figures such as "63.98 Mb", so the default locale is fixed to one
    // with a decimal point whatever the machine uses.
    QLocale::setDefault(QLocale::c());
    base_ = std::make_unique<QTemporaryDir>();
    db_ = std::make_unique<Tracks>();
    point_ = base_->filePath(QStringLiteral("player"));
    // These folders match AudioPath and VideoPath in makeProfile, which are resolved below the
    // mount point.
    QDir().mkpath(point_ + QStringLiteral("/MUSIC"));
    QDir().mkpath(point_ + QStringLiteral("/VIDEO"));
    QDir().mkpath(base_->filePath(QStringLiteral("data")));
    // Only the mounting is faked: the mount point is a real folder, so copies and deletions can be
    // checked on disk.
    player_ = std::make_unique<FakePlayer>(point_);
    copier_ = std::make_unique<ScriptedCopier>();
    // With the audio pattern %TRACK% a file is named after its title alone: title "One" arrives as
    // /MUSIC/One.mp3.
    profile_ = activeProfile(makeProfile(QStringLiteral("%TRACK%")), point_);

    window_ = std::make_unique<QWidget>();
    // Drops the pointers of the previous test, whose widgets went away with its window_.
    controls_ = MobileControls{};
    controls_.TrackView = new QTreeView(window_.get());
    controls_.TrackView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    controls_.TrackView->setSelectionBehavior(QAbstractItemView::SelectRows);
    model_ = new QStandardItemModel(0, 2, controls_.TrackView);
    controls_.TrackView->setModel(model_);
    controls_.RemoteLib = new QTreeWidget(window_.get());
    controls_.RemoteLib->setSelectionMode(QAbstractItemView::ExtendedSelection);
    controls_.spaceLabel = new QLabel(window_.get());
    controls_.Add = button(QStringLiteral("&Add >>"));
    controls_.AddAll = button(QStringLiteral("Add All >>"));
    controls_.Remove = button(QStringLiteral("<< &Remove"));
    controls_.RemoveAll = button(QStringLiteral("<< Remove All"));
    controls_.SyncBtn = button(QStringLiteral("&Sync It"));
    controls_.MediaFolders = button(QStringLiteral("&Media Folders"));
    controls_.Import = button(QStringLiteral("&Import Media"));
    controls_.mnuMedia = new QMenu(QStringLiteral("&Media"), window_.get());
    controls_.mnuSync = controls_.mnuMedia->addAction(QStringLiteral("&Sync Media"));
    controls_.mnuMediaFullSync = controls_.mnuMedia->addAction(QStringLiteral("&Full Sync Media"));
    controls_.mnuFileImport = new QAction(QStringLiteral("&Import"), window_.get());

    // The controller works on db_, the player's volumes and the copier without owning them, so all
    // of these must outlive it. The callback lets pending events run while a sync keeps the thread
    // busy.
    mobile_ = new MobileController(*db_, profile_, base_->filePath(QStringLiteral("data")), controls_,
                                   SyncTarget{player_->volume(), player_->volumes, *copier_},
                                   [] { QCoreApplication::processEvents(); }, window_.get());
    // Same cluster size as the fake card reports, so a 5000-byte file counts as two clusters, 8192
    // bytes.
    mobile_->library().SetClusterSize(4096);
    messages_.clear();
    syncMessages_.clear();
    // Messages are recorded rather than shown, because a modal box would block the run with nobody
    // to close it.
    mobile_->showMessage = [this](const QString &text) { messages_.append(text); };
    mobile_->syncWindow().showMessage = [this](QWidget *, const SyncMessage &message) {
        syncMessages_.push_back(message);
    };
    // Answers no by default, so no test stops at a real card question.
    mobile_->setCardQuestion([] { return false; });
}

void SyncWindowTest::cleanup()
{
    // The window goes first because it takes the controller with it, and the controller refers to
    // the copier, player and library released after it. The temporary folder goes last, once
    // nothing uses its files.
    window_.reset();
    copier_.reset();
    player_.reset();
    db_.reset();
    base_.reset();
}

QPushButton *SyncWindowTest::button(const QString &caption)
{
    return new QPushButton(caption, window_.get());
}

void SyncWindowTest::addRow(const TrackInfo &track)
{
    // Key and title are all the view says about a row, so the controller has to find the track in
    // db_ from these. The model takes ownership of both items.
    model_->appendRow({new QStandardItem(track.Key), new QStandardItem(track.Title)});
}

void SyncWindowTest::syncWindowStartsAsDesigned()
{
    SyncWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Sync Media"));
    QCOMPARE(window.headingLabel->text(), QStringLiteral("Now Syncing media to mobile library..."));
    QCOMPARE(window.rateLabel->text(), QString());
    QCOMPARE(window.Perc->text(), QStringLiteral("0%"));
    QCOMPARE(window.Cancel->text(), QStringLiteral("&Cancel"));
    QCOMPARE(window.SyncProgress->maximum(), 1000);
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
}

void SyncWindowTest::cancelButtonAsksOnceAndGreysItself()
{
    SyncWindow window;
    // Showing the window also re-arms Cancel, which the second call below relies on.
    window.ShowWindow();
    QSignalSpy spy(&window, &SyncWindow::cancelRequested);
    QTest::mouseClick(window.Cancel, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!window.Cancel->isEnabled());
    // A new sync offers Cancel again.
    window.ShowWindow();
    QVERIFY(window.Cancel->isEnabled());
}

void SyncWindowTest::progressOutsideTheRangeLeavesTheBar()
{
    SyncWindow window;
    window.SetProgress(420, QStringLiteral("42%"));
    // No value means the bar stays at 420 while the text still changes to 105%.
    window.SetProgress(std::nullopt, QStringLiteral("105%"));
    QCOMPARE(window.SyncProgress->value(), 420);
    QCOMPARE(window.Perc->text(), QStringLiteral("105%"));
    // Unload both hides the window and clears the percentage, so an old figure can't show up in
    // the next sync.
    window.Unload();
    QCOMPARE(window.Perc->text(), QString());
    QVERIFY(!window.isVisible());
}

void SyncWindowTest::addTakesSelectedRowsInViewOrder()
{
    QTemporaryDir media;
    TrackInfo &a = addTrack(*db_, media.path(), QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    TrackInfo &b = addTrack(*db_, media.path(), QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    TrackInfo &c = addTrack(*db_, media.path(), QStringLiteral("c.mp3"), 5000, QStringLiteral("Cy"), QStringLiteral("Three"));
    addRow(a);
    addRow(b);
    addRow(c);
    auto *selection = controls_.TrackView->selectionModel();
    // The last row is selected before the first, so a result in click order would be c, a; the
    // checks below demand a, c.
    selection->select(model_->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(model_->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(controls_.Add, Qt::LeftButton);

    QCOMPARE(controls_.RemoteLib->topLevelItemCount(), 2);
    QCOMPARE(controls_.RemoteLib->topLevelItem(0)->text(0), a.Desc());
    QCOMPARE(controls_.RemoteLib->topLevelItem(1)->text(0), c.Desc());
    // Each 5000-byte file fills two 4096-byte clusters, so two files take 16 Kb. The 64 Mb card
    // then has 65536 - 16 = 65520 Kb left, which is 63.98 Mb.
    QCOMPARE(controls_.spaceLabel->text(),
             QStringLiteral("Total Selected: 16 Kb.\nAvailable Space: 63.98 Mb."));
}

void SyncWindowTest::addAllSkipsWhatIsAlreadyThereAndRemoveTakesSelection()
{
    QTemporaryDir media;
    TrackInfo &a = addTrack(*db_, media.path(), QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    TrackInfo &b = addTrack(*db_, media.path(), QStringLiteral("b.mp3"), 5000, QStringLiteral("Bob"), QStringLiteral("Two"));
    // An empty view: Add All does nothing.
    QTest::mouseClick(controls_.AddAll, Qt::LeftButton);
    QCOMPARE(controls_.RemoteLib->topLevelItemCount(), 0);

    addRow(a);
    addRow(b);
    controls_.TrackView->selectionModel()->select(model_->index(1, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // b is added alone first, so Add All may only append a. Two entries with b still on top show
    // that nothing was duplicated or reordered.
    QTest::mouseClick(controls_.Add, Qt::LeftButton);
    QTest::mouseClick(controls_.AddAll, Qt::LeftButton);
    QCOMPARE(controls_.RemoteLib->topLevelItemCount(), 2);
    QCOMPARE(controls_.RemoteLib->topLevelItem(0)->text(0), b.Desc());

    // Entry 1 is a, so removing it must leave b.
    controls_.RemoteLib->topLevelItem(1)->setSelected(true);
    QTest::mouseClick(controls_.Remove, Qt::LeftButton);
    QCOMPARE(controls_.RemoteLib->topLevelItemCount(), 1);
    // The entry keeps the local file's full path in its user role, apart from the description it
    // shows.
    QCOMPARE(controls_.RemoteLib->topLevelItem(0)->data(0, Qt::UserRole).toString(), b.FileName());
    QTest::mouseClick(controls_.RemoveAll, Qt::LeftButton);
    QCOMPARE(controls_.RemoteLib->topLevelItemCount(), 0);
    // The list is saved on each change; emptied, the file holds just its version line.
    QCOMPARE(readBytes(base_->filePath(QStringLiteral("data/RemoteDb.txt"))), QByteArray("#V.0.2\r\n"));
}

void SyncWindowTest::tooLargeSelectionShowsTheMessageOncePerAdd()
{
    QTemporaryDir media;
    TrackInfo &a = addTrack(*db_, media.path(), QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    addRow(a);
    // The file needs 8192 bytes in clusters, twice what the card now holds. card() returns a
    // reference, so the change takes effect at once.
    player_->card().stats.totalBytes = 4096;
    QTest::mouseClick(controls_.AddAll, Qt::LeftButton);
    QTest::mouseClick(controls_.AddAll, Qt::LeftButton);
    // Two clicks on the same row, yet a single message in all.
    QCOMPARE(messages_, QStringList{SelectionCheck::Message});
}

void SyncWindowTest::syncLocksTheControlsAndSelectsTheItemBeingCopied()
{
    QTemporaryDir media;
    TrackInfo &a = addTrack(*db_, media.path(), QStringLiteral("a.mp3"), 50000, QStringLiteral("Ann"), QStringLiteral("One"));
    addRow(a);
    QTest::mouseClick(controls_.AddAll, Qt::LeftButton);
    // These start as false, so the test also fails if the hook never runs.
    bool lockedDuringCopy = false;
    bool itemSelected = false;
    bool windowShown = false;
    // Runs inside the sync, the one moment when the controls are locked. The states are stored and
    // checked later, since a failing QVERIFY in here would leave only the lambda.
    copier_->afterCopy = [&](const QString &) {
        lockedDuringCopy = !controls_.SyncBtn->isEnabled() && !controls_.Add->isEnabled()
                           && !controls_.Import->isEnabled() && !controls_.MediaFolders->isEnabled()
                           && !controls_.mnuMedia->menuAction()->isEnabled()
                           && !controls_.mnuFileImport->isEnabled();
        itemSelected = controls_.RemoteLib->topLevelItem(0)->isSelected();
        windowShown = mobile_->syncWindow().isVisible();
    };
    QTest::mouseClick(controls_.SyncBtn, Qt::LeftButton);

    QVERIFY(lockedDuringCopy);
    QVERIFY(itemSelected);
    QVERIFY(windowShown);
    // The click returns after the sync has ended, so the controls must be unlocked again by now.
    QVERIFY(controls_.SyncBtn->isEnabled());
    QVERIFY(controls_.mnuMedia->menuAction()->isEnabled());
    QVERIFY(!mobile_->syncWindow().isVisible());
    QCOMPARE(syncMessages_.size(), size_t(1));
    QCOMPARE(syncMessages_[0].Text, QStringLiteral("Sync Complete! It is now safe to remove media."));
    QCOMPARE(readBytes(point_ + QStringLiteral("/MUSIC/One.mp3")), readBytes(a.FileName()));
}

void SyncWindowTest::cancelDuringASyncKeepsNothingOfTheFile()
{
    QTemporaryDir media;
    TrackInfo &a = addTrack(*db_, media.path(), QStringLiteral("a.mp3"), 50000, QStringLiteral("Ann"), QStringLiteral("One"));
    TrackInfo &b = addTrack(*db_, media.path(), QStringLiteral("b.mp3"), 50000, QStringLiteral("Bob"), QStringLiteral("Two"));
    addRow(a);
    addRow(b);
    QTest::mouseClick(controls_.AddAll, Qt::LeftButton);
    // Cancel is pressed when the first file has just been copied, the latest point at which that
    // file can still be given up.
    copier_->afterCopy = [&](const QString &) {
        QTest::mouseClick(mobile_->syncWindow().Cancel, Qt::LeftButton);
    };
    mobile_->SyncIt();
    QCOMPARE(syncMessages_.size(), size_t(1));
    QCOMPARE(syncMessages_[0].Text, QStringLiteral("Sync Canceled by user!"));
    // Not even the first track stays, although its bytes had already been written.
    QVERIFY(QDir(point_ + QStringLiteral("/MUSIC")).isEmpty());
    QVERIFY(controls_.SyncBtn->isEnabled());
}

void SyncWindowTest::fullSyncMenuWithoutPlayerOnlySaysSo()
{
    // Pulling the player changes the fake mount table only; this file stays reachable on disk. A
    // full sync that trusted the path instead of the mount would delete it.
    writeBytes(point_ + QStringLiteral("/MUSIC/keep.mp3"), "keep");
    player_->setPresent(false);
    controls_.mnuMediaFullSync->trigger();
    QCOMPARE(syncMessages_.size(), size_t(1));
    QCOMPARE(syncMessages_[0].Text, QStringLiteral("Remote media not detected!"));
    QVERIFY(QFileInfo::exists(point_ + QStringLiteral("/MUSIC/keep.mp3")));
    // The refused request must not leave full sync switched on for the next ordinary one.
    QVERIFY(!mobile_->engine().FullSync());
}

void SyncWindowTest::cardQuestionAnswersYesAndNo()
{
    for (const auto &[button, expected] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
        QString text;
        // Ask blocks in its own event loop, so the answer is queued beforehand and fires once the
        // box is open. The init-capture copies button because a structured binding can't be
        // captured directly before C++20.
        QTimer::singleShot(0, [&text, button = button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The text is read before the click, which closes the box.
            text = box->text();
            box->button(button)->click();
        });
        QCOMPARE(CardQuestion::Ask(nullptr), expected);
        QCOMPARE(text, QString::fromLatin1(CardQuestion::Text()));
    }
}

void SyncWindowTest::planIsShownAndALargeDeletionAsksFirst()
{
    // The library is empty, so all three files count as stale: 3 x 2048 bytes is 6 Kb. The plan
    // counts file sizes here; whole clusters would give 12 Kb.
    for (int i = 0; i < 3; ++i)
        writeBytes(point_ + QStringLiteral("/MUSIC/stale%1.mp3").arg(i), QByteArray(2048, 's'));
    QStringList questions;
    QString planShown;
    bool answer = false;
    // Reading the plan label inside the question proves that the plan is on screen before the user
    // has to answer. answer is captured by reference, so the second run below can change it.
    mobile_->syncWindow().askQuestion = [&](QWidget *, const QString &text) {
        questions.append(text);
        planShown = mobile_->syncWindow().planLabel->text();
        return answer;
    };
    mobile_->SyncIt();
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].startsWith(QStringLiteral("This sync would delete 3 files of the 3 files on the player (6 Kb).")));
    QCOMPARE(planShown, QStringLiteral("Delete: 3 files (6 Kb)   Copy: 0 files (0 Kb)\nReplace: 0 files (0 Kb)"));
    QCOMPARE(syncMessages_.size(), size_t(1));
    QCOMPARE(syncMessages_[0].Text, QStringLiteral("Sync canceled: nothing was deleted or copied."));
    // A no leaves all files in place and unlocks the controls, so the sync can be started again.
    QCOMPARE(QDir(point_ + QStringLiteral("/MUSIC")).entryList(QDir::Files).size(), 3);
    QVERIFY(controls_.SyncBtn->isEnabled());

    answer = true;
    mobile_->SyncIt();
    QCOMPARE(questions.size(), 2);
    QVERIFY(QDir(point_ + QStringLiteral("/MUSIC")).entryList(QDir::Files).isEmpty());
    QCOMPARE(syncMessages_.back().Text, QStringLiteral("Sync Complete!"));
}

void SyncWindowTest::aSelectionThatCannotBeSavedIsSaid()
{
    QTemporaryDir media;
    TrackInfo &a = addTrack(*db_, media.path(), QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    addRow(a);
    // The file cannot be replaced: a folder holds its name.
    QVERIFY(QDir().mkpath(base_->filePath(QStringLiteral("data/RemoteDb.txt/x"))));
    // Adding saves the selection, and the failed save is reported with its path.
    QTest::mouseClick(controls_.AddAll, Qt::LeftButton);
    QCOMPARE(messages_, QStringList{QStringLiteral("The mobile library could not be saved to %1.")
                                        .arg(base_->filePath(QStringLiteral("data/RemoteDb.txt")))});
    QTest::mouseClick(controls_.RemoveAll, Qt::LeftButton);
    // Removing saves too, and a second failure is reported again rather than being swallowed as a
    // repeat.
    QCOMPARE(messages_.size(), 2);
}

void SyncWindowTest::quittingMidSyncStopsItThenCloses()
{
    QTemporaryDir media;
    TrackInfo &a = addTrack(*db_, media.path(), QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"), QStringLiteral("One"));
    // Several chunks long, so the copy can be interrupted partway through the file.
    TrackInfo &big = addTrack(*db_, media.path(), QStringLiteral("big.mp3"), 4 * FileCopier::kChunkSize,
                              QStringLiteral("Big"), QStringLiteral("Two"));
    addRow(a);
    addRow(big);
    QTest::mouseClick(controls_.AddAll, Qt::LeftButton);
    int asked = 0;
    mobile_->askStopSync = [&] {
        ++asked;
        return true;
    };
    int closes = 0;
    bool runningWhenAsked = false;
    // The first track is let through untouched; quitting starts only during the second, so one
    // finished and one partial file exist at that moment.
    copier_->duringCopy = [&](const QString &destination) {
        if (!destination.endsWith(QStringLiteral("Two.mp3")))
            return;
        runningWhenAsked = mobile_->SyncRunning();
        // The window is closed twice, as an impatient user would.
        mobile_->StopSyncAndThen([&] { ++closes; });
        // The second request joins the stop already under way: the user is asked once and closes
        // ends at 1, not 2.
        mobile_->StopSyncAndThen([&] { ++closes; });
    };
    QSignalSpy ended(mobile_, &MobileController::syncEnded);
    const SyncResult result = mobile_->SyncIt();

    QVERIFY(runningWhenAsked);
    QCOMPARE(asked, 1);
    QCOMPARE(result.Ending, SyncResult::End::Canceled);
    QCOMPARE(ended.count(), 1);
    // Quitting shows no message; the partial file is gone, the player flushed.
    QVERIFY(syncMessages_.empty());
    // One.mp3 was complete before the stop and stays. Hidden files are listed as well, so a
    // leftover under a dot name would also show up.
    QCOMPARE(QDir(point_ + QStringLiteral("/MUSIC")).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("One.mp3")});
    QVERIFY(copier_->flushes >= 1);
    // The close comes once the sync has unwound.
    QCOMPARE(closes, 0);
    // The close is delivered through the event loop, which QTRY_COMPARE keeps running until the
    // count matches or it times out. Closing earlier could destroy the controller while SyncIt is
    // still on the stack.
    QTRY_COMPARE(closes, 1);
    QVERIFY(!mobile_->SyncRunning());
    // With no sync running it returns false: there is nothing to wait for.
    QVERIFY(!mobile_->StopSyncAndThen([&] { ++closes; }));
}

void SyncWindowTest::quittingMidSyncAnsweredNoLetsItFinish()
{
    QTemporaryDir media;
    TrackInfo &big = addTrack(*db_, media.path(), QStringLiteral("big.mp3"), 2 * FileCopier::kChunkSize,
                              QStringLiteral("Big"), QStringLiteral("Two"));
    addRow(big);
    QTest::mouseClick(controls_.AddAll, Qt::LeftButton);
    mobile_->askStopSync = [] { return false; };
    // Starts as true, so the check below fails if the hook never runs, not just if the stop is
    // accepted.
    bool stopped = true;
    // Declining the question makes StopSyncAndThen return false, and the copy carries on to a
    // complete file.
    copier_->duringCopy = [&](const QString &) { stopped = mobile_->StopSyncAndThen([] {}); };
    QCOMPARE(mobile_->SyncIt().Ending, SyncResult::End::Complete);
    QVERIFY(!stopped);
    QCOMPARE(readBytes(point_ + QStringLiteral("/MUSIC/Two.mp3")), readBytes(big.FileName()));
}

// Supplies main with the application object that widgets need. The moc file below is included
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(SyncWindowTest)
#include "SyncWindowTest.moc"
