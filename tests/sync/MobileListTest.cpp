#include "support/SyncRecorders.h"
#include "support/SyncTestSupport.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "sync/SyncTarget.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// The mobile library's list as Add and Add All fill it: which rows they take, and a long
// fill that lets events run.
class MobileListTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addTakesWholeRowsOfTheSelectionInViewOrder();
    void longAddAllLetsEventsRunWithTheControlsLocked();
    void aVeryLongSelectionIsTakenWithEventsRunning();
    void aChangeWhileTheListFillsLeavesTheNewEntries();

private:
    // Library entries and their track view rows (Add reads no file).
    void addRows(int count);
    QStringList listedKeys() const;
    QStringList libraryKeys() const;

    std::unique_ptr<QTemporaryDir> base_;
    ActiveProfile profile_;
    std::unique_ptr<Tracks> db_;
    std::unique_ptr<FakePlayer> player_;
    std::unique_ptr<ScriptedCopier> copier_;
    std::unique_ptr<QWidget> window_;
    QStandardItemModel *model_ = nullptr;
    MobileControls controls_;
    MobileController *mobile_ = nullptr;
};

void MobileListTest::init()
{
    base_ = std::make_unique<QTemporaryDir>();
    db_ = std::make_unique<Tracks>();
    const QString point = base_->filePath(QStringLiteral("player"));
    QDir().mkpath(point + QStringLiteral("/MUSIC"));
    QDir().mkpath(base_->filePath(QStringLiteral("data")));
    player_ = std::make_unique<FakePlayer>(point);
    copier_ = std::make_unique<ScriptedCopier>();
    profile_ = activeProfile(makeProfile(QStringLiteral("%TRACK%")), point);

    window_ = std::make_unique<QWidget>();
    controls_ = MobileControls{};
    controls_.TrackView = new QTreeView(window_.get());
    controls_.TrackView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    model_ = new QStandardItemModel(0, 2, controls_.TrackView);
    controls_.TrackView->setModel(model_);
    controls_.RemoteLib = new QTreeWidget(window_.get());
    controls_.Add = new QPushButton(QStringLiteral("&Add >>"), window_.get());
    controls_.AddAll = new QPushButton(QStringLiteral("Add All >>"), window_.get());
    controls_.RemoveAll = new QPushButton(QStringLiteral("<< Remove All"), window_.get());
    mobile_ = new MobileController(*db_, profile_, base_->filePath(QStringLiteral("data")), controls_,
                                   SyncTarget{player_->volume(), player_->volumes, *copier_},
                                   [] { QCoreApplication::processEvents(); }, window_.get());
    mobile_->showMessage = [](const QString &) {};
    mobile_->setCardQuestion([] { return false; });
    // The card is known from the start, as after start-up.
    mobile_->LoadMobileLibrary();
}

void MobileListTest::cleanup()
{
    window_.reset();
    copier_.reset();
    player_.reset();
    db_.reset();
    base_.reset();
}

void MobileListTest::addRows(int count)
{
    for (int i = 0; i < count; ++i) {
        TrackInfo &track = db_->Add();
        track.setFileName(QStringLiteral("/music/%1.mp3").arg(db_->Count()));
        track.Artist = QStringLiteral("Artist");
        track.Title = QStringLiteral("Title %1").arg(db_->Count());
        model_->appendRow({new QStandardItem(track.Key), new QStandardItem(track.Title)});
    }
}

QStringList MobileListTest::listedKeys() const
{
    QStringList keys;
    for (int i = 0; i < controls_.RemoteLib->topLevelItemCount(); ++i)
        keys << controls_.RemoteLib->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return keys;
}

QStringList MobileListTest::libraryKeys() const
{
    return mobile_->library().RemoteLib().Keys();
}

void MobileListTest::addTakesWholeRowsOfTheSelectionInViewOrder()
{
    addRows(4);
    QItemSelectionModel *selection = controls_.TrackView->selectionModel();
    // Row 3 whole, row 0 cell by cell, row 1 only partly (not a selected row).
    selection->select(model_->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(model_->index(0, 1), QItemSelectionModel::Select);
    selection->select(model_->index(1, 0), QItemSelectionModel::Select);
    selection->select(model_->index(0, 0), QItemSelectionModel::Select);
    mobile_->Add();
    const QStringList expected{QStringLiteral("/music/1.mp3"), QStringLiteral("/music/4.mp3")};
    QCOMPARE(libraryKeys(), expected);
    QCOMPARE(listedKeys(), expected);
}

void MobileListTest::longAddAllLetsEventsRunWithTheControlsLocked()
{
    addRows(1500);
    mobile_->AddAll();
    QCOMPARE(controls_.RemoteLib->topLevelItemCount(), 1500);

    // More rows: Add All appends only the new entries, while events run.
    addRows(1500);
    bool ran = false;
    bool locked = false;
    QTimer::singleShot(0, mobile_, [&] {
        ran = true;
        locked = !controls_.Add->isEnabled() && !controls_.AddAll->isEnabled()
                 && !controls_.RemoveAll->isEnabled();
    });
    mobile_->AddAll();
    QVERIFY(ran);
    QVERIFY(locked);
    QVERIFY(controls_.Add->isEnabled());
    QCOMPARE(listedKeys(), libraryKeys());
    QCOMPARE(listedKeys().size(), 3000);
    QCOMPARE(controls_.RemoteLib->topLevelItem(2999)->text(0), db_->Item("t3000")->Desc());
}

// A million rows took seconds in the library before the list filled: events run from the
// first entry on, with the controls locked.
void MobileListTest::aVeryLongSelectionIsTakenWithEventsRunning()
{
    addRows(5000);
    qsizetype takenWhenEventsRan = -1;
    bool locked = false;
    QTimer::singleShot(0, mobile_, [&] {
        takenWhenEventsRan = mobile_->library().RemoteLib().Count();
        locked = !controls_.Add->isEnabled() && !controls_.AddAll->isEnabled() && !controls_.RemoveAll->isEnabled();
    });
    mobile_->AddAll();
    QVERIFY(takenWhenEventsRan >= 0);
    QVERIFY(takenWhenEventsRan < 5000);
    QVERIFY(locked);
    QVERIFY(controls_.AddAll->isEnabled());
    QCOMPARE(listedKeys(), libraryKeys());
    QCOMPARE(listedKeys().size(), 5000);
}

void MobileListTest::aChangeWhileTheListFillsLeavesTheNewEntries()
{
    addRows(1500);
    QTimer::singleShot(0, mobile_, [&] { mobile_->RemoveAll(); });
    mobile_->AddAll();
    QCOMPARE(libraryKeys(), QStringList());
    QCOMPARE(controls_.RemoteLib->topLevelItemCount(), 0);
    QVERIFY(controls_.Add->isEnabled());
}

QTEST_MAIN(MobileListTest)
#include "MobileListTest.moc"
