#include "support/MobileFixture.h"
#include "support/WaitUntil.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"

#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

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
    void aLongFillJoinsTheListInSlices();
    void aChangeWhileTheListFillsLeavesTheNewEntries();

private:
    // Library entries and their track list rows (Add reads no file).
    void addRows(int count);
    // Locked as a sync locks them: the controller says so and the panel's buttons follow.
    bool controlsLocked() const;

    std::unique_ptr<MobileFixture> fixture_;
    MobileController *mobile_ = nullptr;
};

void MobileListTest::init()
{
    fixture_ = std::make_unique<MobileFixture>();
    mobile_ = fixture_->mobile.get();
    mobile_->showMessage = [](const QString &) {};
    // The card is known from the start, as after start-up.
    mobile_->LoadMobileLibrary();
}

void MobileListTest::cleanup()
{
    fixture_.reset();
}

void MobileListTest::addRows(int count)
{
    LibraryStore &db = fixture_->db;
    for (int i = 0; i < count; ++i) {
        TrackInfo track;
        track.SetFileName(QStringLiteral("/music/%1.mp3").arg(db.Count() + 1));
        track.Artist = QStringLiteral("Artist");
        track.Title = QStringLiteral("Title %1").arg(db.Count() + 1);
        fixture_->addRow(*db.Item(db.Add(std::move(track))));
    }
}

bool MobileListTest::controlsLocked() const
{
    return mobile_->Locked() && !fixture_->button(QStringLiteral("<< Remove All"))->isEnabled()
           && !fixture_->button(QStringLiteral("Sync It"))->isEnabled();
}

void MobileListTest::addTakesWholeRowsOfTheSelectionInViewOrder()
{
    addRows(4);
    QItemSelectionModel &selection = fixture_->selection;
    const QStandardItemModel &tracks = fixture_->tracks;
    // Row 3 whole, row 0 cell by cell, row 1 only partly (not a selected row).
    selection.select(tracks.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.select(tracks.index(0, 1), QItemSelectionModel::Select);
    selection.select(tracks.index(1, 0), QItemSelectionModel::Select);
    selection.select(tracks.index(0, 0), QItemSelectionModel::Select);
    QVERIFY(fixture_->add());
    const QStringList expected{QStringLiteral("/music/1.mp3"), QStringLiteral("/music/4.mp3")};
    QCOMPARE(fixture_->libraryKeys(), expected);
    QCOMPARE(fixture_->listedKeys(), expected);
}

void MobileListTest::longAddAllLetsEventsRunWithTheControlsLocked()
{
    addRows(1500);
    QVERIFY(fixture_->addAll());
    QCOMPARE(fixture_->list()->topLevelItemCount(), 1500);

    // More rows: Add All appends only the new entries, while events run.
    addRows(1500);
    bool ran = false;
    bool locked = false;
    QTimer::singleShot(0, mobile_, [&] {
        ran = true;
        locked = controlsLocked();
    });
    mobile_->AddAll();
    QVERIFY(controlsLocked());
    QVERIFY(waitUntil([this] { return fixture_->settled(); }, 60000));
    QVERIFY(ran);
    QVERIFY(locked);
    QVERIFY(!mobile_->Locked());
    QVERIFY(fixture_->button(QStringLiteral("<< Remove All"))->isEnabled());
    QCOMPARE(fixture_->listedKeys(), fixture_->libraryKeys());
    QCOMPARE(fixture_->listedKeys().size(), 3000);
    QCOMPARE(fixture_->list()->topLevelItem(2999)->text(0), fixture_->db.Item("t3000")->Desc());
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
        locked = controlsLocked();
    });
    mobile_->AddAll();
    QVERIFY(waitUntil([this] { return fixture_->settled(); }, 60000));
    QVERIFY(takenWhenEventsRan >= 0);
    QVERIFY(takenWhenEventsRan < 5000);
    QVERIFY(locked);
    QVERIFY(!mobile_->Locked());
    QCOMPARE(fixture_->listedKeys(), fixture_->libraryKeys());
    QCOMPARE(fixture_->listedKeys().size(), 5000);
}

// The list takes a long fill a slice per turn of the event loop, not all at once when the fill
// ends: it is seen partly filled, and ends with every entry in order.
void MobileListTest::aLongFillJoinsTheListInSlices()
{
    addRows(10000);
    std::vector<int> seen;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] { seen.push_back(fixture_->list()->topLevelItemCount()); });
    watch.start();
    mobile_->AddAll();
    QVERIFY(waitUntil([this] { return fixture_->settled(); }, 60000));
    watch.stop();
    QVERIFY(std::any_of(seen.begin(), seen.end(), [](int count) { return count > 0 && count < 10000; }));
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(!mobile_->Locked());
    QCOMPARE(fixture_->listedKeys(), fixture_->libraryKeys());
    QCOMPARE(fixture_->listedKeys().size(), 10000);
    QCOMPARE(fixture_->list()->topLevelItem(9999)->text(0), fixture_->db.Item("t10000")->Desc());
}

void MobileListTest::aChangeWhileTheListFillsLeavesTheNewEntries()
{
    addRows(1500);
    QTimer::singleShot(0, mobile_, [&] { mobile_->RemoveAll(); });
    mobile_->AddAll();
    QVERIFY(waitUntil([this] { return fixture_->settled(); }, 60000));
    QCOMPARE(fixture_->libraryKeys(), QStringList());
    QCOMPARE(fixture_->list()->topLevelItemCount(), 0);
    QVERIFY(!mobile_->Locked());
}

QTEST_MAIN(MobileListTest)
#include "MobileListTest.moc"
