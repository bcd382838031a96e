/*
 * Checks how the artist, album and track lists of a real main window follow its library store.
 * Test functions fill the store with a small fixed set of entries or start from a prepared
 * library, choose items by click or key, and compare the texts, row keys, headings and column
 * widths that result. Choosing an artist refills both the album list and the track list, so an
 * album is chosen only after its artist. Audio entries added later reach the track list through
 * posted events, which a test has to run before it looks for the rows. The start-up fill is tested
 * both at once and in steps, where clicks and library changes can arrive while it is still
 * running.
 */
#include "support/StartedLibrary.h"
#include "TestLibrary.h"
#include "support/ViewTestKit.h"
#include "app/LibraryPanel.h"
#include "browser/TrackRow.h"
#include "library/NumberFormat.h"
#include "platform/LinuxPlatform.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ViewTestKit;

namespace {
// The whole list is compared, hidden columns included, so a heading's place matters as much as its
// text. The video set below reuses the same nine places: counted from zero, place 1 turns from
// Artist to Vid Type, 2 from Album to Show and 5 from Trk to Episode.
const QStringList kMusicHeadings{"Key", "Artist", "Album", "TrkSort", "Cd", "Trk", "Genre", "Title", "File Size"};
const QStringList kVideoHeadings{"Key", "Vid Type", "Show", "TrkSort", "Cd", "Episode", "Genre", "Title", "File Size"};
} // namespace

// Qt Test runs the private slots as test functions, with init() before and cleanup() after each
// run. The plain private functions further down are helpers and would run as tests themselves if
// they moved into the slots section.
class BrowserViewsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The window is new for each run, but the data directory and the platform object are
        // shared by the whole class. The profile is set before any entry is added, because it
        // decides which entries count as supported.
        window_ = std::make_unique<MainWindow>(data_.path(), platform_.Services());
        window_->session().profile.SetProfile(TestProfile::Make());
    }
    void cleanup()
    {
        // Destroys the window now, so that two windows never exist at once on the same directory
        // while init() builds the next one.
        window_.reset();
    }

    void startUpOnARealLibraryShowsEverySupportedEntry()
    {
        // Unlike the tests below, this one does not use window_ for its checks: the helper starts
        // its own main window on real files. Without the encoder there are no files to list, so
        // the test is skipped, not failed.
        StartedLibrary library;
        if (!library.ready())
            QSKIP("lame could not make the test files");
        MainWindow *started = library.start();
        QVERIFY(started);
        QVERIFY(started->isVisible());
        QCOMPARE(selectedText(artistList(started)), QStringLiteral("(ALL MEDIA)"));
        QCOMPARE(selectedText(albumList(started)), QStringLiteral("(ALL)"));
        for (const char *name : {"(ALL MEDIA)", "(All Video)", "(All Music)", "ABBA", "Beta Band", "Unplayable"})
            QVERIFY2(texts(artistList(started)).contains(QString::fromUtf8(name)), name);
        // The prune pass that drops the missing file's entry comes after the fill.
        QCOMPARE(texts(albumList(started)), (QStringList{"(ALL)", "(Video)", "Arrival", "Gone", "Three EPs"}));

        // Every supported entry whose file is there, sorted; the .ogg is not supported and the
        // missing file's row went with the prune pass.
        QStringList files;
        // Keys are turned into file names, so the expected order can be written with the library's
        // own files.
        const QStringList keys = rowKeys(*started->Browser, trackList(started));
        for (const QString &key : keys)
            files << started->Db.Item(key)->FileName();
        QCOMPARE(files, (QStringList{library.video(), library.mp3(2), library.mp3(1), library.mp3(3)}));
        // Four listed files plus the unsupported .ogg, which stays in the store although it has no
        // row.
        QCOMPARE(started->Db.Count(), 5);
        // Row 1 is mp3(2), straight after the video, so the size shown must match that file's size
        // on disk.
        const QModelIndex size = trackList(started)->model()->index(1, TrackRow::FileSize);
        QCOMPARE(size.data().toString(), NumberFormat::FileSize(QFileInfo(library.mp3(2)).size()));
        QCOMPARE(headings(trackList(started)), kMusicHeadings);
    }

    void startUpSelectsAllMediaAndShowsEverySupportedEntry()
    {
        fillLibrary();
        showWindow();
        QCOMPARE(texts(artistList(window_.get())), (QStringList{"(ALL MEDIA)", "(All Video)", "(All Music)",
                                                      "ABBA", "Beta Band", "Unplayable"}));
        // Also covers the album list, the rows and the headings, so only the hidden columns and
        // cell texts remain to be checked here.
        showsAllMedia();
        QVERIFY(trackList(window_.get())->isColumnHidden(TrackRow::Key));
        QVERIFY(trackList(window_.get())->isColumnHidden(TrackRow::TrkSort));
        // The rows run t5, t6, t2 and so on, so row 2 is t2: its track "1" shows as "01" and its
        // size was given as 3500.
        const QModelIndex first = trackList(window_.get())->model()->index(2, TrackRow::Trk);
        QCOMPARE(first.data().toString(), QStringLiteral("01"));
        QCOMPARE(first.siblingAtColumn(TrackRow::FileSize).data().toString(),
                 NumberFormat::FileSize(3500));
    }

    void clickingAnAlbumArtistShowsItsAlbumsAndTracks()
    {
        fillLibrary();
        showWindow();
        // Created after showWindow(), so the resets of the first fill are not counted and the
        // click alone has to give the one expected.
        QSignalSpy fills(trackList(window_.get())->model(), &QAbstractItemModel::modelReset);
        QVERIFY(clickItem(artistList(window_.get()), "ABBA"));
        QCOMPARE(fills.count(), 1);   // one click, one fill
        QCOMPARE(texts(albumList(window_.get())), (QStringList{"(ALL)", "Arrival", "Gold"}));
        QCOMPARE(selectedText(albumList(window_.get())), QStringLiteral("(ALL)"));
        // Arrival comes before Gold, and within Arrival t2 is track 1 and t1 track 2, so the order
        // differs from the order of adding.
        QCOMPARE(rows(), (QStringList{"t2", "t1", "t3"}));

        QVERIFY(clickItem(albumList(window_.get()), "Gold"));
        QCOMPARE(rows(), (QStringList{"t3"}));

        // Grouped by album artist: the track artist differs.
        QVERIFY(clickItem(artistList(window_.get()), "Beta Band"));
        QCOMPARE(texts(albumList(window_.get())), (QStringList{"(ALL)", "Three EPs"}));
        QCOMPARE(rows(), (QStringList{"t4"}));
        QCOMPARE(trackList(window_.get())->model()->index(0, TrackRow::Artist).data().toString(),
                 QStringLiteral("Steve Mason"));

        // Clicking the selected artist again refills (a scan may have added entries since).
        addEntry(window_->Db, "/m/beta/2.mp3", "Beta Band", "Hot Shots", "Steve Mason");
        QVERIFY(clickItem(artistList(window_.get()), "Beta Band"));
        QCOMPARE(texts(albumList(window_.get())), (QStringList{"(ALL)", "Hot Shots", "Three EPs"}));
        QCOMPARE(rows().size(), 2);

        // Moving through the list with the keyboard chooses as a click does.
        artistList(window_.get())->setFocus();
        // Beta Band is selected and ABBA stands directly above it, so one step up must select ABBA
        // and refill the other lists.
        QTest::keyClick(artistList(window_.get()), Qt::Key_Up);
        QCOMPARE(selectedText(artistList(window_.get())), QStringLiteral("ABBA"));
        QCOMPARE(rows(), (QStringList{"t2", "t1", "t3"}));
    }

    void videoOnlySelectionsSwitchTheHeadings()
    {
        fillLibrary();
        showWindow();
        QTreeView *view = trackList(window_.get());
        // A width the user set in the music set survives a video list.
        view->setColumnWidth(TrackRow::Genre, 100);
        // Only the rows shown decide the headings: both entries here are videos, while "(ALL
        // MEDIA)", which mixes both kinds, keeps the music headings.
        QVERIFY(clickItem(artistList(window_.get()), "(All Video)"));
        QCOMPARE(rows(), (QStringList{"t5", "t6"}));
        QCOMPARE(headings(view), kVideoHeadings);
        QVERIFY(view->isColumnHidden(TrackRow::Cd));
        QVERIFY(view->isColumnHidden(TrackRow::Genre));

        QVERIFY(clickItem(artistList(window_.get()), "(All Music)"));
        QCOMPARE(rows(), (QStringList{"t2", "t1", "t3", "t4"}));
        QCOMPARE(headings(view), kMusicHeadings);
        QVERIFY(!view->isColumnHidden(TrackRow::Cd));
        QCOMPARE(view->columnWidth(TrackRow::Genre), 100);
        // Columns the user left alone fit their heading and rows again.
        QVERIFY(view->columnWidth(TrackRow::Cd) >= view->header()->sectionSizeHint(TrackRow::Cd));

        // Two video lists in a row: the music set falls back to the default, fitted widths.
        QVERIFY(clickItem(artistList(window_.get()), "(All Video)"));
        // The artist click above already gave a video list, and choosing its album fills a second
        // one with no music list between them. That is the case in which the width of 100 is given
        // up.
        QVERIFY(clickItem(albumList(window_.get()), "(Video)"));
        QCOMPARE(headings(view), kVideoHeadings);
        QVERIFY(clickItem(artistList(window_.get()), "ABBA"));
        QCOMPARE(headings(view), kMusicHeadings);
        QVERIFY(view->columnWidth(TrackRow::Genre) != 100);
        QVERIFY(view->columnWidth(TrackRow::Genre) >= view->header()->sectionSizeHint(TrackRow::Genre));
        QVERIFY(view->columnWidth(TrackRow::Cd) >= view->header()->sectionSizeHint(TrackRow::Cd));
    }

    void columnsFitWhatTheyShowUntilTheUserSizesThem()
    {
        fillLibrary();
        showWindow();
        QTreeView *view = trackList(window_.get());
        // QTreeView makes sizeHintForColumn() protected, while the base class has it public, so
        // the call goes through a base pointer.
        const QAbstractItemView *rowsView = view;
        // Key and TrkSort are left out because they are hidden and have no visible width to fit.
        // Both the cells and the heading must fit, so each column is measured against the two
        // hints.
        for (int column : {TrackRow::Artist, TrackRow::Album, TrackRow::Cd, TrackRow::Trk, TrackRow::Genre,
                           TrackRow::Title, TrackRow::FileSize}) {
            QVERIFY2(view->columnWidth(column) >= rowsView->sizeHintForColumn(column), qPrintable(headings(view).at(column)));
            QVERIFY(view->columnWidth(column) >= view->header()->sectionSizeHint(column));
        }
        QVERIFY(view->isColumnHidden(TrackRow::Key) && view->isColumnHidden(TrackRow::TrkSort));
        // Sized by the user, a column keeps its width through the next fill.
        view->header()->resizeSection(TrackRow::Title, 60);
        QVERIFY(clickItem(artistList(window_.get()), "(All Music)"));
        QCOMPARE(view->columnWidth(TrackRow::Title), 60);
        const LibraryPanel *panel = window_->findChild<LibraryPanel *>();
        // The panel reports a width only for a column the user has sized: Title gives 60, while
        // the untouched Artist gives 0 although it is visible and has a fitted width.
        QCOMPARE(panel->ColumnWidths().at(TrackRow::Title), 60);
        QCOMPARE(panel->ColumnWidths().at(TrackRow::Artist), 0);
    }

    void emptyLibraryKeepsTheAllItemsSelected()
    {
        // The store is left empty on purpose. The three fixed artist items must be there anyway,
        // but "(Video)" must not, as that album is listed only when there are videos.
        showWindow();
        QCOMPARE(texts(artistList(window_.get())), (QStringList{"(ALL MEDIA)", "(All Video)", "(All Music)"}));
        QCOMPARE(selectedText(artistList(window_.get())), QStringLiteral("(ALL MEDIA)"));
        QCOMPARE(texts(albumList(window_.get())), QStringList{"(ALL)"});
        QCOMPARE(selectedText(albumList(window_.get())), QStringLiteral("(ALL)"));
        QCOMPARE(rows(), QStringList());
        QCOMPARE(headings(trackList(window_.get())), kMusicHeadings);

        // The first music found shows at once.
        const TrackInfo &found = addEntry(window_->Db, QStringLiteral("/m/first.mp3"), QStringLiteral("New"), QStringLiteral("Fresh"));
        showAdded();
        QCOMPARE(rows(), QStringList{found.Key});
        QCOMPARE(selectedText(artistList(window_.get())), QStringLiteral("(ALL MEDIA)"));
    }

    void anArtistWithOnlyUnsupportedEntriesIsDroppedWhenClicked()
    {
        fillLibrary();
        showWindow();
        // The artist list is built without regard to the profile, so this name is listed at first.
        // Its one entry is the .ogg, and the click finds nothing to show.
        QVERIFY(clickItem(artistList(window_.get()), "Unplayable"));
        QCOMPARE(rows(), QStringList());
        QVERIFY(!texts(artistList(window_.get())).contains("Unplayable"));
        QCOMPARE(texts(albumList(window_.get())), QStringList{"(ALL)"});
        // No neighbour takes the dropped item's selection behind the program's back.
        QCOMPARE(selectedText(artistList(window_.get())), QString());
    }

    void trackClicksEnablePlayForMusicOnly()
    {
        fillLibrary();
        showWindow();
        QPushButton *play = button(window_.get(), "Play");
        // With all media shown, rows 0 and 1 are the videos t5 and t6, and row 2 is the music
        // entry t2. Going back to a video at the end shows that Play is switched off again, not
        // only on.
        clickRow(trackList(window_.get()), 0);   // video
        QVERIFY(!play->isEnabled());
        clickRow(trackList(window_.get()), 2);   // music
        QVERIFY(play->isEnabled());
        clickRow(trackList(window_.get()), 1);
        QVERIFY(!play->isEnabled());
    }

    void newAudioEntriesShowWhereTheSelectionIncludesThem_data()
    {
        // The names must match those fetched in the test function, and the values in each row must
        // follow the order of these columns. The first two pick the selection, the next two
        // describe the new entry, and the flags say what should appear.
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("albumArtist");
        QTest::addColumn<QString>("newAlbum");
        QTest::addColumn<bool>("rowShown");
        QTest::addColumn<bool>("albumListed");
        QTest::newRow("all media") << "(ALL MEDIA)" << "(ALL)" << "New" << "Fresh" << true << true;
        QTest::newRow("all music") << "(All Music)" << "(ALL)" << "New" << "Fresh" << true << true;
        QTest::newRow("all video") << "(All Video)" << "(ALL)" << "New" << "Fresh" << false << false;
        QTest::newRow("its album artist") << "ABBA" << "(ALL)" << "ABBA" << "Fresh" << true << true;
        QTest::newRow("other album artist") << "ABBA" << "(ALL)" << "(Unknown)" << "Fresh" << false << false;
        QTest::newRow("its album") << "ABBA" << "Gold" << "ABBA" << "Gold" << true << true;
        // The two flags differ here: Fresh belongs to the selected artist and so joins the album
        // list, but the track list is narrowed to Gold and gets no row.
        QTest::newRow("other album") << "ABBA" << "Gold" << "ABBA" << "Fresh" << false << true;
    }

    void newAudioEntriesShowWhereTheSelectionIncludesThem()
    {
        QFETCH(QString, artist);
        QFETCH(QString, album);
        QFETCH(QString, albumArtist);
        QFETCH(QString, newAlbum);
        QFETCH(bool, rowShown);
        QFETCH(bool, albumListed);
        fillLibrary();
        showWindow();
        // The artist has to come first, since choosing one rebuilds the album list and puts its
        // selection back on "(ALL)".
        QVERIFY(clickItem(artistList(window_.get()), artist));
        QVERIFY(clickItem(albumList(window_.get()), album));
        const QStringList before = rows();

        // The track artist is "ABBA" even where the album artist is not.
        const TrackInfo &added =
            addEntry(window_->Db, "/m/new.mp3", albumArtist, newAlbum, "ABBA", "5");
        showAdded();
        QCOMPARE(rows().contains(added.Key), rowShown);
        // The count is checked as well as the key, so a doubled row or a lost older row would show
        // up too.
        QCOMPARE(rows().size(), before.size() + (rowShown ? 1 : 0));
        QCOMPARE(texts(albumList(window_.get())).contains(newAlbum), albumListed);
        // Holds for all the data rows: a new album artist is listed even when the current
        // selection leaves its track out.
        QVERIFY(texts(artistList(window_.get())).contains(albumArtist));
        if (rowShown) {
            // Sorts a copy by the hidden TrkSort text, ignoring case. If the new row was put in
            // its place, the copy comes out unchanged.
            QStringList sorted = rows();
            std::sort(sorted.begin(), sorted.end(), [this](const QString &a, const QString &b) {
                return sortKey(a).compare(sortKey(b), Qt::CaseInsensitive) < 0;
            });
            QCOMPARE(rows(), sorted);
        }
    }

    void videoEntriesWaitForTheNextFill()
    {
        fillLibrary();
        showWindow();
        // A video takes another path than new audio: running the posted events adds no row even
        // though "(ALL MEDIA)" is selected. Clicking that item again, already selected as it is,
        // makes the fill that shows it.
        const TrackInfo &video = addEntry(window_->Db, "/m/v/new.avi", "", "(Video)", "(Video)");
        showAdded();
        QVERIFY(!rows().contains(video.Key));
        QVERIFY(clickItem(artistList(window_.get()), "(ALL MEDIA)"));
        QVERIFY(rows().contains(video.Key));
    }

    void aBatchOfNewEntriesJoinsInOrderAndTheSelectionFollowsItsRow()
    {
        fillLibrary();
        showWindow();
        QVERIFY(clickItem(artistList(window_.get()), "ABBA"));
        QVERIFY(clickItem(albumList(window_.get()), "(ALL)"));
        QItemSelectionModel &selection = window_->Browser->Selection();
        const QAbstractItemModel *model = trackList(window_.get())->model();
        // Selects t3 as a whole row and makes it current. Both states are checked after the batch,
        // since rows inserted above t3 move it to another row number.
        selection.setCurrentIndex(model->index(rows().indexOf("t3"), 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

        // A scan's batch: added together, in an order that is not the list's.
        for (const char *track : {"9", "4", "7", "1", "3"})
            addEntry(window_->Db, QStringLiteral("/m/abba/new%1.mp3").arg(track), "ABBA", "Gold", "ABBA", track);
        // Nothing has run the posted events yet, so the list still holds ABBA's three rows. Once
        // they run, the five new ones join and make eight.
        QCOMPARE(rows().size(), 3);
        showAdded();
        QCOMPARE(rows().size(), 8);
        QStringList sorted = rows();
        // t3 and the new track "1" agree in album artist, album and track number, so their keys
        // can tie. A stable sort keeps tied rows as they are listed; std::sort could swap them and
        // fail the comparison for no reason.
        std::stable_sort(sorted.begin(), sorted.end(), [this](const QString &a, const QString &b) {
            return sortKey(a).compare(sortKey(b), Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(rows(), sorted);
        QCOMPARE(window_->Browser->SelectedKeys(), QStringList{"t3"});
        QCOMPARE(model->index(selection.currentIndex().row(), TrackRow::Key).data().toString(), QStringLiteral("t3"));
    }

    void anEditRefreshesTheRowAndListsTheNewNames()
    {
        fillLibrary();
        showWindow();
        QVERIFY(clickItem(artistList(window_.get()), "ABBA"));
        // TrackKey(1) is the entry listed as "t1". The row is refreshed by the change itself, so
        // unlike an added entry it needs no showAdded() before the checks.
        window_->Db.Change(TrackKey(1), [](TrackInfo &track) {
            track.AlbumArtist = QStringLiteral("Agnetha");
            track.Album = QStringLiteral("Solo");
            track.SetTrackNo(QStringLiteral("7"));
            track.Title = QStringLiteral("Changed");
        });
        QVERIFY(texts(artistList(window_.get())).contains("Agnetha"));
        const int row = rows().indexOf("t1");
        // The edit moves the entry to another album artist, yet its row stays until the next fill;
        // only the cell texts change.
        QVERIFY(row >= 0);
        const QAbstractItemModel *model = trackList(window_.get())->model();
        // The new track number 7 must reach the hidden sort column too, padded to two digits, and
        // not just the visible one.
        QCOMPARE(model->index(row, TrackRow::TrkSort).data().toString(), QStringLiteral("01.07"));
        QCOMPARE(model->index(row, TrackRow::Title).data().toString(), QStringLiteral("Changed"));
        // The entry no longer passes "ABBA", so its album does not join that artist's albums.
        QVERIFY(!texts(albumList(window_.get())).contains("Solo"));
    }

    void prunedEntriesLoseTheirRows()
    {
        fillLibrary();
        showWindow();
        QVERIFY(window_->Browser->TrackIsVisible("t3"));
        window_->Db.Remove(TrackKey(3));
        QVERIFY(!window_->Browser->TrackIsVisible("t3"));
        QVERIFY(!window_->Browser->TrackIsVisible("t7"));   // never shown (unsupported)
        window_->Db.Remove(TrackKey(7));
        // Six rows at the start, less t3, leaves five. Removing t7 must not change that, since it
        // never had a row.
        QCOMPARE(rows().size(), 5);
    }

    // The start-up's fill in steps ends as the fill at once does.
    void aFillInStepsShowsEverySupportedEntryInOrder()
    {
        fillLibrary();
        startFillInSteps();
        // Runs the event loop until the fill reports its end, and fails if that takes longer than
        // Qt Test's default timeout.
        QTRY_VERIFY(!window_->Browser->Filling());
        showsAllMedia();
    }

    void aClickDuringAFillInStepsWins()
    {
        fillLibrary();
        startFillInSteps();
        // Makes sure the click really lands in the middle of a fill; with the fill already over,
        // the test would prove nothing.
        QVERIFY(window_->Browser->Filling());
        QVERIFY(clickItem(artistList(window_.get()), "ABBA"));
        QVERIFY(!window_->Browser->Filling());
        // The dropped steps never come back over the clicked artist's rows.
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(selectedText(artistList(window_.get())), QStringLiteral("ABBA"));
        QCOMPARE(texts(albumList(window_.get())), (QStringList{"(ALL)", "Arrival", "Gold"}));
        QCOMPARE(rows(), (QStringList{"t2", "t1", "t3"}));
    }

    // Entries added, edited and removed after the fill read the library show once it ends.
    void changesDuringAFillInStepsShowWhenItEnds()
    {
        fillLibrary();
        startFillInSteps();
        // The albums come from the fill's read: from here on its rows are older than the library.
        for (int turn = 0; turn < 100 && texts(albumList(window_.get())).isEmpty(); ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The rows must still be coming in, or the changes below would be ordinary changes after a
        // fill.
        QVERIFY(window_->Browser->Filling());
        addEntry(window_->Db, "/m/abba/0.mp3", "ABBA", "Arrival", "ABBA", "0");   // t8
        window_->Db.Change(TrackKey(1), [](TrackInfo &track) { track.Title = QStringLiteral("Changed"); });
        window_->Db.Remove(TrackKey(3));
        QTRY_VERIFY(!window_->Browser->Filling());
        // The end of the fill does not by itself put in the added entry; its posted event has to
        // run as well.
        showAdded();
        // t8 has track "0" and so comes before t2 and t1 in Arrival, while t3, the one track of
        // Gold, is gone. An entry shown twice or a removed one brought back would break this list.
        QCOMPARE(rows(), (QStringList{"t5", "t6", "t8", "t2", "t1", "t4"}));
        const QAbstractItemModel *model = trackList(window_.get())->model();
        QCOMPARE(model->index(rows().indexOf("t1"), TrackRow::Title).data().toString(), QStringLiteral("Changed"));
    }

    void refreshAfterImportShowsAllMediaAgain()
    {
        fillLibrary();
        showWindow();
        QVERIFY(clickItem(artistList(window_.get()), "Beta Band"));
        addEntry(window_->Db, "/m/imported.mp3", "Imported", "Album");
        // The artist list is rebuilt before the refresh, so the new artist is there when the
        // selection returns to "(ALL MEDIA)".
        window_->Browser->PopulateArtists();
        window_->Browser->RefreshLibraryView();
        QCOMPARE(selectedText(artistList(window_.get())), QStringLiteral("(ALL MEDIA)"));
        QCOMPARE(selectedText(albumList(window_.get())), QStringLiteral("(ALL)"));
        // The six supported entries from fillLibrary() and the imported one; the .ogg is still
        // left out.
        QCOMPARE(rows().size(), 7);
        QVERIFY(texts(artistList(window_.get())).contains("Imported"));
    }

private:
    // Two ABBA albums, one album whose track artist differs from its album artist, two
    // videos and an entry the profile does not play.
    void fillLibrary()
    {
        // Keys follow the order of adding, t1 to t7, and the tests name them directly, so a new
        // entry belongs at the end and moves the key t8 used above. t1 is track 2 and t2 track 1,
        // so a list left unsorted is noticed. The videos have no album artist and therefore sort
        // first.
        LibraryStore &db = window_->Db;
        addEntry(db, "/m/abba/1.mp3", "ABBA", "Arrival", "ABBA", "2", 3500);             // t1
        addEntry(db, "/m/abba/2.mp3", "ABBA", "Arrival", "ABBA", "1", 3500);             // t2
        addEntry(db, "/m/abba/3.mp3", "ABBA", "Gold", "ABBA", "1");                      // t3
        addEntry(db, "/m/beta/1.wma", "Beta Band", "Three EPs", "Steve Mason", "1");    // t4
        addEntry(db, "/m/v/show1.avi", "", "(Video)", "(Video)", "0");                  // t5
        addEntry(db, "/m/v/show2.mp4", "", "(Video)", "(Video)", "0");                  // t6
        addEntry(db, "/m/x.ogg", "Unplayable", "U", "Nobody");                          // t7
    }

    void showWindow()
    {
        // Waits for the window to be on screen, as the tests go on to click items and measure
        // columns. Callers add their entries first, so that ShowAllMedia() finds them.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // What start-up does once the database is read.
        window_->Browser->ShowAllMedia();
    }

    // What start-up does once the database is read: the artists follow the loaded library,
    // the rest comes in steps.
    void startFillInSteps()
    {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Returns while the fill is still running: a caller either waits for Filling() to turn
        // false or acts in between.
        window_->Browser->PopulateArtists();
        window_->Browser->ShowAllMediaInSteps();
    }

    // Reads the keys from the view at each call, top to bottom, so a saved result does not follow
    // later changes.
    QStringList rows() const { return rowKeys(*window_->Browser, trackList(window_.get())); }
    // "(ALL MEDIA)" and "(ALL)" selected, every supported entry listed: sorted by album
    // artist, album and track; the unsupported .ogg is not shown.
    void showsAllMedia() const
    {
        QCOMPARE(selectedText(artistList(window_.get())), QStringLiteral("(ALL MEDIA)"));
        QCOMPARE(texts(albumList(window_.get())),
                 (QStringList{"(ALL)", "(Video)", "Arrival", "Gold", "Three EPs"}));
        QCOMPARE(selectedText(albumList(window_.get())), QStringLiteral("(ALL)"));
        // The videos come first, then ABBA's Arrival with tracks 1 and 2, then Gold, then Beta
        // Band.
        QCOMPARE(rows(), (QStringList{"t5", "t6", "t2", "t1", "t3", "t4"}));
        QCOMPARE(headings(trackList(window_.get())), kMusicHeadings);
    }

    // New entries join the track list together once the events already posted have run.
    static void showAdded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // The key must belong to a listed row, because an unknown one gives row -1 and no sort text to
    // compare.
    QString sortKey(const QString &key) const
    {
        const QAbstractItemModel *model = trackList(window_.get())->model();
        return model->index(rows().indexOf(key), TrackRow::TrkSort).data().toString();
    }

    // Members are destroyed in reverse order, so the window goes before the platform whose
    // services it was given and before the directory it works in. Keep window_ last.
    QTemporaryDir data_;
    LinuxPlatform platform_;
    std::unique_ptr<MainWindow> window_;
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(BrowserViewsTest)
#include "BrowserViewsTest.moc"
