#include "TestLibrary.h"
#include "browser/TrackListModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList keysOf(const TrackListModel &model)
{
    QStringList keys;
    for (int r = 0; r < model.rowCount(); ++r)
        keys << model.KeyAt(r);
    return keys;
}

} // namespace

class TrackListModelTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        db_ = std::make_unique<Tracks>();
        model_ = std::make_unique<TrackListModel>(*db_);
        tester_ = std::make_unique<QAbstractItemModelTester>(
            model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        tester_.reset();
        model_.reset();
        db_.reset();
    }

    void fillKeepsLibraryOrderAndRefusesRepeatedKeys()
    {
        const TrackRow first = row("t1", "A", "x", "2");
        const TrackRow second = row("t2", "B", "x", "1");
        model_->Fill({second, first, second});
        QCOMPARE(keysOf(*model_), (QStringList{"t2", "t1"}));
        QCOMPARE(model_->index(0, TrackRow::Artist).data().toString(), QStringLiteral("B (performer)"));
        QCOMPARE(model_->index(0, TrackRow::TrkSort).data().toString(), QStringLiteral("B.x.01"));
        QCOMPARE(model_->index(1, TrackRow::Trk).data().toString(), QStringLiteral("02"));
        QVERIFY(!model_->IsSorted());
        QCOMPARE(model_->RowOf("t1"), 1);
        QCOMPARE(model_->RowOf("t9"), -1);
        QCOMPARE(model_->headerData(8, Qt::Horizontal).toString(), QStringLiteral("File Size"));

        // A row whose entry left the library keeps its key and sort key.
        db_->Remove("t1");
        QCOMPARE(model_->index(1, TrackRow::Key).data().toString(), QStringLiteral("t1"));
        QCOMPARE(model_->index(1, TrackRow::Title).data().toString(), QString());
    }

    void sortOrdersBySortKeyIgnoringCaseAndKeepsEqualKeysInOrder()
    {
        std::vector<TrackRow> rows;
        rows.push_back(row("t1", "beta", "x", "2"));
        rows.push_back(row("t2", "Alpha", "x", "12"));
        rows.push_back(row("t3", "alpha", "x", "3"));
        rows.push_back(row("t4", "Beta", "x", "1"));
        rows.push_back(row("t5", "beta", "x", "2"));
        rows.push_back(row("t6", "gamma", "x", "1"));
        rows.push_back(row("t7", "Gamma", "x", "1"));
        model_->Fill(std::move(rows));
        model_->SortTracks();
        QVERIFY(model_->IsSorted());
        // Case only breaks ties of otherwise equal keys; fully equal keys keep library order.
        QCOMPARE(keysOf(*model_), (QStringList{"t3", "t2", "t4", "t1", "t5", "t7", "t6"}));
        QCOMPARE(model_->RowOf("t4"), 2);
    }

    void addRowJoinsItsSortedPlaceOnlyWhileSorted()
    {
        std::vector<TrackRow> rows;
        rows.push_back(row("t1", "B", "x", "1"));
        rows.push_back(row("t2", "D", "x", "1"));
        model_->Fill(std::move(rows));
        QVERIFY(model_->AddRow(row("t3", "A", "x", "1")));
        QCOMPARE(keysOf(*model_), (QStringList{"t1", "t2", "t3"}));

        model_->SortTracks();
        QVERIFY(model_->AddRow(row("t4", "C", "x", "1")));
        QVERIFY(!model_->AddRow(TrackRow::FromTrack(*db_->Item("t4"))));
        QCOMPARE(keysOf(*model_), (QStringList{"t3", "t1", "t4", "t2"}));
        QCOMPARE(model_->RowOf("t2"), 3);

        model_->Clear();
        QVERIFY(!model_->IsSorted());
        QCOMPARE(model_->rowCount(), 0);
        QVERIFY(!model_->Contains("t1"));
    }

    void selectionFollowsItsRowsThroughASort()
    {
        std::vector<TrackRow> rows;
        rows.push_back(row("t1", "C", "x", "1"));
        rows.push_back(row("t2", "A", "x", "1"));
        rows.push_back(row("t3", "B", "x", "1"));
        model_->Fill(std::move(rows));
        QItemSelectionModel selection(model_.get());
        selection.select(model_->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection.setCurrentIndex(model_->index(2, 0), QItemSelectionModel::NoUpdate);
        model_->SortTracks();
        const QModelIndexList selected = selection.selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(model_->KeyAt(selected.first().row()), QStringLiteral("t1"));
        QCOMPARE(model_->KeyAt(selection.currentIndex().row()), QStringLiteral("t3"));
    }

    void updateRefreshesOneRowWithoutMovingIt()
    {
        std::vector<TrackRow> rows;
        rows.push_back(row("t1", "A", "x", "1"));
        rows.push_back(row("t2", "B", "x", "7"));
        model_->Fill(std::move(rows));
        model_->SortTracks();

        TrackInfo &edited = *db_->Item("t2");
        edited.Title = QStringLiteral("Renamed");
        edited.setDiscNo(QStringLiteral("1"));
        QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(model_->UpdateRow(edited));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model_->index(1, TrackRow::Title).data().toString(), QStringLiteral("Renamed"));
        QCOMPARE(model_->index(1, TrackRow::TrkSort).data().toString(), QStringLiteral("01.07"));
        QCOMPARE(model_->KeyAt(1), QStringLiteral("t2"));

        TrackInfo stranger;
        stranger.Key = TrackKey(9);
        QVERIFY(!model_->UpdateRow(stranger));
    }

    void removeDropsTheRowAndKeepsLookupsRight()
    {
        std::vector<TrackRow> rows;
        for (int i = 1; i <= 4; ++i)
            rows.push_back(row(QStringLiteral("t%1").arg(i), "A", "x", QString::number(i)));
        model_->Fill(std::move(rows));
        QVERIFY(model_->RemoveRow("t2"));
        QVERIFY(!model_->RemoveRow("t2"));
        QVERIFY(!model_->Contains("t2"));
        QCOMPARE(model_->RowOf("t4"), 2);
        QCOMPARE(keysOf(*model_), (QStringList{"t1", "t3", "t4"}));
    }

    void headingsChangeWithSignal()
    {
        QSignalSpy spy(model_.get(), &QAbstractItemModel::headerDataChanged);
        QStringList headings = model_->Headings();
        headings[1] = QStringLiteral("Vid Type");
        model_->SetHeadings(headings);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model_->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vid Type"));
        QVERIFY(!model_->headerData(9, Qt::Horizontal).isValid());
        QVERIFY(!model_->headerData(1, Qt::Vertical).isValid());
    }

private:
    // The row of a new library entry "tN" (entries must be made in key order t1, t2, ...).
    TrackRow row(const QString &key, const QString &albumArtist, const QString &album,
                 const QString &trackNo)
    {
        TrackInfo &track = db_->Add();
        if (track.Key != key)
            qFatal("entries out of key order");
        track.AlbumArtist = albumArtist;
        track.Album = album;
        track.Artist = albumArtist + QStringLiteral(" (performer)");
        track.setTrackNo(trackNo);
        return TrackRow::FromTrack(track);
    }

    std::unique_ptr<Tracks> db_;
    std::unique_ptr<TrackListModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

QTEST_GUILESS_MAIN(TrackListModelTest)
#include "TrackListModelTest.moc"
