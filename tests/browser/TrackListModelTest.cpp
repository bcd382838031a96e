/*
 * Tests the table model behind the track list: filling, sorting, searching, adding, updating and
 * removing rows. Entries are made in a store, turned into rows and handed to the model, which
 * keeps answering for keys and row numbers as the rows move. For sorting and searching the
 * expected answer is computed a second, simpler way and compared. A Qt model tester is attached
 * throughout and checks that the model's signals and indexes stay consistent.
 */
#include "TestLibrary.h"
#include "browser/TextOrder.h"
#include "browser/TrackListModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

#include <numeric>

namespace {

// The keys from top to bottom, which is how the tests check the order of rows.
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
        db_ = std::make_unique<LibraryStore>();
        model_ = std::make_unique<TrackListModel>(*db_);
        // Attached while the model is still empty, so it follows every later change; a broken
        // model rule is reported as a failure of the running test.
        tester_ = std::make_unique<QAbstractItemModelTester>(
            model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // Reverse order of creation: the tester watches the model, and the model refers to the store.
    void cleanup()
    {
        tester_.reset();
        model_.reset();
        db_.reset();
    }

    void fillKeepsLibraryOrderAndRefusesRepeatedKeys()
    {
        const TrackInfo &first = entry("t1", "A", "x", "2");
        const TrackInfo &second = entry("t2", "B", "x", "1");
        // The second entry is given twice; the repeat is dropped and its first place kept.
        model_->Fill(rowsOf({&second, &first, &second}));
        QCOMPARE(keysOf(*model_), (QStringList{"t2", "t1"}));
        QCOMPARE(model_->index(0, TrackRow::Artist).data().toString(), QStringLiteral("B (performer)"));
        // The sort key joins album artist, album and two-digit track number with dots.
        QCOMPARE(model_->index(0, TrackRow::TrkSort).data().toString(), QStringLiteral("B.x.01"));
        QCOMPARE(model_->index(1, TrackRow::Trk).data().toString(), QStringLiteral("02"));
        QVERIFY(!model_->IsSorted());
        QCOMPARE(model_->RowOf("t1"), 1);
        QCOMPARE(model_->RowOf("t9"), -1);
        QCOMPARE(model_->headerData(8, Qt::Horizontal).toString(), QStringLiteral("File Size"));

        // A row whose entry left the library keeps its key and sort key.
        db_->Remove(TrackKey(1));
        QCOMPARE(model_->index(1, TrackRow::Key).data().toString(), QStringLiteral("t1"));
        // The title is read from the entry, which is gone, so it shows empty, while the key stays
        // with the row.
        QCOMPARE(model_->index(1, TrackRow::Title).data().toString(), QString());
    }

    void sortOrdersBySortKeyIgnoringCaseAndKeepsEqualKeysInOrder()
    {
        // The elements of a braced list are evaluated from left to right, so the entries are made
        // in key order as entry() demands.
        model_->Fill(rowsOf({&entry("t1", "beta", "x", "2"), &entry("t2", "Alpha", "x", "12"),
                             &entry("t3", "alpha", "x", "3"), &entry("t4", "Beta", "x", "1"),
                             &entry("t5", "beta", "x", "2"), &entry("t6", "gamma", "x", "1"),
                             &entry("t7", "Gamma", "x", "1")}));
        model_->SortTracks();
        QVERIFY(model_->IsSorted());
        // Case only breaks ties of otherwise equal keys; fully equal keys keep library order.
        QCOMPARE(keysOf(*model_), (QStringList{"t3", "t2", "t4", "t1", "t5", "t7", "t6"}));
        QCOMPARE(model_->RowOf("t4"), 2);
    }

    // The sort by ranks of the key's parts gives the order of the joined key texts: case and
    // characters before "." in names, heads that start other heads, mixed edit keys.
    void sortFollowsTheJoinedKeyTexts_data()
    {
        // Each row lists the names to draw from. With edited at 3, every third track row gets a
        // disc-and-track key; 0 means none does.
        QTest::addColumn<QStringList>("artists");
        QTest::addColumn<QStringList>("albums");
        QTest::addColumn<QStringList>("trackNos");
        QTest::addColumn<int>("edited");
        QTest::newRow("case of head and tail") << QStringList{"a", "A", "b", "B"} << QStringList{"x", "X"}
                                               << QStringList{"2", "1", "1a", "1A"} << 0;
        // Space and "-" have lower character codes than ".", so by code "AC DC.x" comes before
        // "AC.x", although "AC" alone comes before "AC DC". Comparing part by part would get this
        // wrong.
        QTest::newRow("characters before the dot") << QStringList{"AC DC", "AC", "AC-DC", "ac"}
                                                   << QStringList{"x", "", " "} << QStringList{"1", "12"} << 0;
        // Different parts can join to the same text: artist "A" with album "B.1" and artist "A.B"
        // with album "1" both begin "A.B.1".
        QTest::newRow("a head starts another") << QStringList{"A", "A.B", "a.b.", "Mr"} << QStringList{"B", "B.1", "1", ""}
                                               << QStringList{"12", "05", "1.", "7"} << 0;
        // Keys such as "01.03" from edited rows have two parts and must mix correctly with
        // three-part keys such as "01.x.03".
        QTest::newRow("edit keys among fill keys") << QStringList{"01", "1", "A"} << QStringList{"x", "01"}
                                                   << QStringList{"3", "10", "2"} << 3;
    }

    void sortFollowsTheJoinedKeyTexts()
    {
        QFETCH(QStringList, artists);
        QFETCH(QStringList, albums);
        QFETCH(QStringList, trackNos);
        QFETCH(int, edited);
        // Every name picked in turn by a fixed scramble, so that rows start out of order.
        std::vector<const TrackInfo *> tracks;
        // The seed is fixed, so every run builds the same 200 rows and a failure can be repeated.
        // The unsigned arithmetic wraps around by design of the language.
        quint32 seed = 7;
        for (int i = 1; i <= 200; ++i) {
            seed = seed * 1103515245U + 12345U;
            // Takes the seed's bits from the given shift upwards, modulo the number of names. The
            // different shifts keep artist, album and track number from moving in step.
            const auto pick = [&](const QStringList &names, int shift) {
                return names.at(static_cast<int>((seed >> shift) % static_cast<quint32>(names.size())));
            };
            // A disc number is set as well, because the keys of the edited rows are built from it.
            tracks.push_back(&entry(QStringLiteral("t%1").arg(i), pick(artists, 8), pick(albums, 12),
                                    pick(trackNos, 16), QString(), pick(trackNos, 20)));
        }
        model_->Fill(rowsOf(tracks));
        // Every edited-th row takes the disc-and-track key.
        for (int i = 0; edited > 0 && i < static_cast<int>(tracks.size()); i += edited)
            model_->UpdateRow(*tracks[static_cast<size_t>(i)]);
        // Keys and shown sort texts are read before the model sorts, so the expected order starts
        // from the same rows.
        QStringList keys;
        QStringList texts;
        for (int row = 0; row < model_->rowCount(); ++row) {
            keys << model_->KeyAt(row);
            texts << model_->index(row, TrackRow::TrkSort).data().toString();
        }
        // Row numbers are sorted instead of the texts, so that each text can still be traced to
        // its key. The stable sort keeps rows with equal texts in fill order, as the model must.
        std::vector<int> order(static_cast<size_t>(keys.size()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return TextOrder::LessFolding(texts.at(a), texts.at(b)); });
        QStringList expected;
        for (const int row : order)
            expected << keys.at(row);

        model_->SortTracks();
        QCOMPARE(keysOf(*model_), expected);
        // After the move, looking up a row by key must still be the inverse of reading the key of
        // a row.
        for (int row = 0; row < model_->rowCount(); ++row)
            QCOMPARE(model_->RowOf(model_->KeyAt(row)), row);
        // Sorted again, nothing moves.
        QSignalSpy moved(model_.get(), &QAbstractItemModel::layoutChanged);
        // The spy was created after the first sort, so it counts only what this second one does.
        model_->SortTracks();
        QCOMPARE(moved.count(), 0);
    }

    // The keyboard search's answers are those of Qt's own search over the shown texts, in
    // every column, from any row, past the rows it reads in place and after an edit.
    void keyboardSearchFindsWhatQtsSearchFinds()
    {
        // Holds near-equal prefixes, accented letters in both cases, an empty title, and an upper
        // and lower case pair beyond U+FFFF, which takes two UTF-16 units per letter.
        const QStringList titles{"Symphony No. 1", "Symphony No. 12", "symphony no. 2", "Éclair", "éclair",
                                 QStringLiteral("\U00010400bc"), QStringLiteral("\U00010428bc"),
                                 "", "Z"};
        std::vector<const TrackInfo *> tracks;
        for (int i = 1; i <= 5000; ++i) {
            // Artists repeat every 7 rows, track numbers every 13 and titles every 9, so matches
            // are spread over the whole list.
            tracks.push_back(&entry(QStringLiteral("t%1").arg(i), QStringLiteral("Artist %1").arg(i % 7), "x",
                                    QString::number(i % 13), titles.at(i % titles.size())));
        }
        model_->Fill(rowsOf(tracks));
        db_->Remove(TrackKey(4990));   // its row shows no title
        const QStringList searches{"s", "symphony no. 1", "SYMPHONY NO. 12", QString::fromUtf8("é"),
                                   QStringLiteral("\U00010428"), "zz", "t49", "artist 3", "Z"};
        // Kept as a lambda because the whole comparison runs twice, before and after the edit.
        const auto compareAll = [&] {
            for (const int column : {int(TrackRow::Key), int(TrackRow::Artist), int(TrackRow::TrkSort),
                                     int(TrackRow::Trk), int(TrackRow::Title)}) {
                // From row 4500 the wrapping search has to continue at the top, while the one
                // without wrap sees only the last rows.
                for (const int start : {0, 4500}) {
                    for (const QString &search : searches) {
                        const QModelIndex from = model_->index(start, column);
                        // A count of 1 asks for the first match and -1 for all of them.
                        for (const auto &[hits, flags] :
                             {std::pair{1, Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)},
                              std::pair{1, Qt::MatchFlags(Qt::MatchStartsWith)},
                              std::pair{-1, Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchCaseSensitive)}}) {
                            // The qualified name bypasses the model's own search and runs Qt's
                            // generic one on the same data. Equal lists mean the same rows in the
                            // same order.
                            QCOMPARE(model_->match(from, Qt::DisplayRole, search, hits, flags),
                                     model_->QAbstractItemModel::match(from, Qt::DisplayRole, search, hits, flags));
                        }
                    }
                }
            }
        };
        compareAll();
        // An edit changes what the search finds.
        db_->Change(TrackKey(4999), [](TrackInfo &edited) {
            // Before this no text began with "zz", so that search now has to turn from no match to
            // finding t4999.
            edited.Title = QStringLiteral("zzz");
            edited.Artist = QStringLiteral("zzz");
        });
        model_->UpdateRow(*db_->Item("t4999"));
        compareAll();
    }

    void addRowJoinsItsSortedPlaceOnlyWhileSorted()
    {
        model_->Fill(rowsOf({&entry("t1", "B", "x", "1"), &entry("t2", "D", "x", "1")}));
        // The model is not sorted yet, so the row goes to the end although "A" would sort first.
        QVERIFY(model_->AddRow(entry("t3", "A", "x", "1")));
        QCOMPARE(keysOf(*model_), (QStringList{"t1", "t2", "t3"}));

        model_->SortTracks();
        // Sorted, the rows are A, B, D, and the new C goes between B and D. Adding the same key
        // again is refused.
        QVERIFY(model_->AddRow(entry("t4", "C", "x", "1")));
        QVERIFY(!model_->AddRow(*db_->Item("t4")));
        QCOMPARE(keysOf(*model_), (QStringList{"t3", "t1", "t4", "t2"}));
        // The insertion pushed t2 from row 2 to row 3, and the lookup by key must follow.
        QCOMPARE(model_->RowOf("t2"), 3);

        // Clearing also ends the sorted state.
        model_->Clear();
        QVERIFY(!model_->IsSorted());
        QCOMPARE(model_->rowCount(), 0);
        QVERIFY(!model_->Contains("t1"));
    }

    void selectionFollowsItsRowsThroughASort()
    {
        model_->Fill(rowsOf({&entry("t1", "C", "x", "1"), &entry("t2", "A", "x", "1"),
                             &entry("t3", "B", "x", "1")}));
        QItemSelectionModel selection(model_.get());
        selection.select(model_->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index alone, so the selected row and the current row are two
        // different tracks.
        selection.setCurrentIndex(model_->index(2, 0), QItemSelectionModel::NoUpdate);
        // The order becomes t2, t3, t1: the selection must go from row 0 to row 2 and the current
        // index from row 2 to row 1.
        model_->SortTracks();
        const QModelIndexList selected = selection.selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(model_->KeyAt(selected.first().row()), QStringLiteral("t1"));
        QCOMPARE(model_->KeyAt(selection.currentIndex().row()), QStringLiteral("t3"));
    }

    void updateRefreshesOneRowWithoutMovingIt()
    {
        model_->Fill(rowsOf({&entry("t1", "A", "x", "1"), &entry("t2", "B", "x", "7")}));
        model_->SortTracks();

        db_->Change(TrackKey(2), [](TrackInfo &edited) {
            // Setting the disc number turns the sort key from "B.x.07" into "01.07". That would
            // now sort before "A.x.01", yet the row must stay at 1.
            edited.Title = QStringLiteral("Renamed");
            edited.SetDiscNo(QStringLiteral("1"));
        });
        QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(model_->UpdateRow(*db_->Item("t2")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model_->index(1, TrackRow::Title).data().toString(), QStringLiteral("Renamed"));
        QCOMPARE(model_->index(1, TrackRow::TrkSort).data().toString(), QStringLiteral("01.07"));
        QCOMPARE(model_->KeyAt(1), QStringLiteral("t2"));

        // An entry with a key that is not in the model is refused.
        TrackInfo stranger;
        stranger.Key = TrackKey(9);
        QVERIFY(!model_->UpdateRow(stranger));
    }

    void removeDropsTheRowAndKeepsLookupsRight()
    {
        std::vector<const TrackInfo *> tracks;
        for (int i = 1; i <= 4; ++i)
            tracks.push_back(&entry(QStringLiteral("t%1").arg(i), "A", "x", QString::number(i)));
        model_->Fill(rowsOf(tracks));
        QVERIFY(model_->RemoveRow("t2"));
        QVERIFY(!model_->RemoveRow("t2"));
        QVERIFY(!model_->Contains("t2"));
        // t4 moved up from row 3 to row 2 when t2 left.
        QCOMPARE(model_->RowOf("t4"), 2);
        QCOMPARE(keysOf(*model_), (QStringList{"t1", "t3", "t4"}));
    }

    void headingsChangeWithSignal()
    {
        QSignalSpy spy(model_.get(), &QAbstractItemModel::headerDataChanged);
        QStringList headings = model_->Headings();
        headings[1] = QStringLiteral("Vid Type");
        model_->SetHeadings(headings);
        // One signal for the whole set of headings, of which only one differs.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model_->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vid Type"));
        // The headings have sections 0 to 8, so 9 is the first one out of range; vertical headers
        // have no text.
        QVERIFY(!model_->headerData(9, Qt::Horizontal).isValid());
        QVERIFY(!model_->headerData(1, Qt::Vertical).isValid());
    }

private:
    // A new library entry "tN" (entries must be made in key order t1, t2, ...).
    const TrackInfo &entry(const QString &key, const QString &albumArtist, const QString &album,
                           const QString &trackNo, const QString &title = QString(),
                           const QString &discNo = QString())
    {
        TrackInfo track;
        track.AlbumArtist = albumArtist;
        track.Album = album;
        // Differs from the album artist, so a test can tell which of the two a column shows.
        track.Artist = albumArtist + QStringLiteral(" (performer)");
        track.SetTrackNo(trackNo);
        track.Title = title;
        if (!discNo.isEmpty())
            track.SetDiscNo(discNo);
        const TrackKey added = db_->Add(std::move(track));
        // The store hands out the keys itself. Stopping at once is better than letting a test
        // speak of "t3" while it holds another entry.
        if (added != key)
            qFatal("entries out of key order");
        // Refers to the entry inside the store, so it is valid only while the entry stays there.
        return *db_->Item(added);
    }

    // The rows a fill makes of the entries, in the order given.
    static TrackRows rowsOf(const std::vector<const TrackInfo *> &tracks)
    {
        // Repeats are passed on as given; dropping them is left to Fill.
        TrackRows rows;
        for (const TrackInfo *track : tracks)
            rows.Rows().push_back(rows.Make(*track));
        return rows;
    }

    // Declared in order of dependence, so that even without cleanup the tester would be destroyed
    // first and the store last.
    std::unique_ptr<LibraryStore> db_;
    std::unique_ptr<TrackListModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

// The model needs no widgets, so a core application without a window system is enough.
QTEST_GUILESS_MAIN(TrackListModelTest)
#include "TrackListModelTest.moc"
