/*
 * Drives the edit dialog through the real main window, the way a user would. A test clicks rows in
 * the track list, presses Edit, reads or fills the dialog's boxes and, where it saves, checks both
 * the entry in memory and the database text. QtTest runs init and cleanup around each test, so
 * edits in one cannot reach the next. Rows are looked up by title and the dialog by visibility, so
 * the tests depend on neither row numbers nor a stored dialog pointer.
 */
#include "MediaKit.h"
#include "StartedLibrary.h"
#include "ViewTestKit.h"
#include "browser/DBEdit.h"
#include "browser/TrackRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ViewTestKit;

class DBEditTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function. A missing encoder skips the test instead of
    // failing it, and this is checked before start() because the library is built on those files.
    void init()
    {
        library_ = std::make_unique<StartedLibrary>();
        if (!library_->ready())
            QSKIP("lame could not make the test files");
        QVERIFY(library_->start());
        // Borrowed pointer, fetched again for each test because library_ is replaced every time.
        window_ = library_->window();
        // The simulated clicks and the isVisible() checks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    // Runs after a failed test too, so a dialog left open by an early return does not carry over
    // into the next test.
    void cleanup() { library_.reset(); }

    // The list is disabled while an editor is open, so a press on Edit that opens nothing must
    // leave it enabled.
    void nothingSelectedOpensNothing()
    {
        QTest::mouseClick(window_->Edit, Qt::LeftButton);
        QVERIFY(!editor());
        QVERIFY(window_->TrackView->isEnabled());
    }

    void oneAudioEntryShowsItsFieldsAndTheMpegLinesOfTheFile()
    {
        clickRow(window_->TrackView, rowOf("Dancing Queen"));
        QTest::mouseClick(window_->Edit, Qt::LeftButton);
        DBEdit *edit = editor();
        QVERIFY(edit);
        QVERIFY(edit->isVisible());
        // A non-modal dialog leaves the main window open to input. The disabled list checked next
        // is what keeps the selection from changing under the editor.
        QVERIFY(!edit->isModal());
        QVERIFY(!window_->TrackView->isEnabled());
        QCOMPARE(edit->windowTitle(), QStringLiteral("Edit DB Entry"));
        // Mode 0 is the edit of a single entry; the group test below sees 1.
        QCOMPARE(edit->eMode, 0);
        QCOMPARE(edit->Label5->text(), library_->mp3(1));
        QCOMPARE(edit->AlbumArtist->text(), QStringLiteral("ABBA"));
        QCOMPARE(edit->Artist->text(), QStringLiteral("ABBA"));
        QCOMPARE(edit->Album->text(), QStringLiteral("Arrival"));
        // Track and disc numbers are shown as two digits, so track 2 reads "02".
        QCOMPARE(edit->TrackNo->text(), QStringLiteral("02"));
        QCOMPARE(edit->DiscNo->currentText(), QStringLiteral("01"));
        QCOMPARE(edit->Year->text(), QStringLiteral("1976"));
        QCOMPARE(edit->Genre->currentText(), QStringLiteral("Pop"));
        QCOMPARE(edit->Title->text(), QStringLiteral("Dancing Queen"));
        QCOMPARE(edit->Label1->text(), QStringLiteral("Artist:"));
        // isVisible() is true only when the parents are shown as well, so this also proves that
        // the dialog itself is up.
        QVERIFY(edit->Genre->isVisible() && edit->DiscNo->isVisible() && edit->AlbumArtist->isVisible());
        // 1.5 seconds of a 128 kbit/s joint-stereo lame encoding.
        QCOMPARE(edit->Label6->text(),
                 QStringLiteral("Length: 1 seconds\r\nMPEG-1 Layer 3\r\n128kbit\r\n44100Hz Joint Stereo"));
        QVERIFY(edit->Frame1->isVisible());
        QVERIFY(edit->UpdateID3->isVisible());
        QVERIFY(edit->UpdateID3->isChecked());
        // Checking the count and both ends catches a list that is cut short or shifted: 126 genres
        // put the last one at index 125, and nine discs put "09" at index 8.
        QCOMPARE(edit->Genre->count(), 126);
        QCOMPARE(edit->Genre->itemText(0), QStringLiteral("Blues"));
        QCOMPARE(edit->Genre->itemText(125), QStringLiteral("Dance Hall"));
        QCOMPARE(edit->DiscNo->count(), 9);
        QCOMPARE(edit->DiscNo->itemText(8), QStringLiteral("09"));
    }

    void closingWithoutSaveDiscardsTheEdits()
    {
        clickRow(window_->TrackView, rowOf("Dancing Queen"));
        QTest::mouseClick(window_->Edit, Qt::LeftButton);
        DBEdit *edit = editor();
        QVERIFY(edit);
        edit->Title->setText(QStringLiteral("Never saved"));
        // Escape leaves the dialog without Save. The edit must then be absent from the list as
        // well as from the database text.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(window_->TrackView->isEnabled());
        // rowOf gives -1 when no row has the title.
        QVERIFY(rowOf("Never saved") < 0);
        QVERIFY(!library_->dbText().contains("Never saved"));
    }

    void oneVideoEntryUsesTheVideoFields()
    {
        clickRow(window_->TrackView, rowOf("clip.avi"));
        QTest::mouseClick(window_->Edit, Qt::LeftButton);
        DBEdit *edit = editor();
        QVERIFY(edit);
        QCOMPARE(edit->Label1->text(), QStringLiteral("Vid Type:"));
        QCOMPARE(edit->Label2->text(), QStringLiteral("Show:"));
        QCOMPARE(edit->Label4->text(), QStringLiteral("Episode:"));
        QCOMPARE(edit->Label3->text(), QStringLiteral("Title:"));
        // The widgets are of different classes, and a braced list in a range-for needs one element
        // type, hence the casts to QWidget.
        for (QWidget *hidden : {static_cast<QWidget *>(edit->Genre), static_cast<QWidget *>(edit->DiscNo),
                                static_cast<QWidget *>(edit->AlbumArtist), static_cast<QWidget *>(edit->Label7),
                                static_cast<QWidget *>(edit->Frame1), static_cast<QWidget *>(edit->UpdateID3)})
            QVERIFY(!hidden->isVisible());
        // "(Video)" is a placeholder: it shows empty and comes back on Save.
        QCOMPARE(edit->Album->text(), QString());
        // Only this box is filled. Album stays empty, so the save has to put "(Video)" back by
        // itself.
        edit->Artist->setText(QStringLiteral("Documentary"));
        QTest::mouseClick(edit->Save, Qt::LeftButton);
        const TrackInfo *clip = window_->Db.ByFile(library_->video());
        QVERIFY(clip);
        QCOMPARE(clip->Artist, QStringLiteral("Documentary"));
        QCOMPARE(clip->Album, QStringLiteral("(Video)"));
        // After the path come genre, album artist, artist, album, year, track number, title and
        // disc number. Genre, album artist and year are empty here, which is why bars stand side
        // by side.
        QVERIFY(library_->dbText().contains(library_->video() + "|||Documentary|(Video)||00|clip.avi|01|4"));
    }

    void groupEditWithDifferentAlbumsSavesGenreAndDiscToAll()
    {
        clickRow(window_->TrackView, rowOf("Dancing Queen"));
        // A control-click adds the row to the selection instead of replacing it, and makes it the
        // focused row.
        clickRow(window_->TrackView, rowOf("Dry the Rain"), Qt::ControlModifier);
        QTest::mouseClick(window_->Edit, Qt::LeftButton);
        DBEdit *edit = editor();
        QVERIFY(edit);
        QCOMPARE(edit->eMode, 1);
        QCOMPARE(edit->SelCount, 2);
        QCOMPARE(edit->Label5->text(), QStringLiteral("Multiple Files Selected!"));
        // The two tracks differ in album (Arrival, Three EPs), album artist (ABBA, Beta Band) and
        // artist (ABBA, Steve Mason), so none of these boxes may be edited for the group.
        QVERIFY(!edit->AlbumUnique && !edit->Album->isEnabled() && !edit->Label2->isEnabled());
        QVERIFY(!edit->AlbumArtistUnique && !edit->AlbumArtist->isEnabled());
        QVERIFY(!edit->ArtistUnique && !edit->Artist->isEnabled());
        QVERIFY(!edit->TrackNo->isEnabled() && !edit->Title->isEnabled());
        QVERIFY(edit->Genre->isEnabled() && edit->DiscNo->isEnabled() && edit->Year->isEnabled());
        // The focused row (the last one clicked) fills the boxes.
        QCOMPARE(edit->Album->text(), QStringLiteral("Three EPs"));
        QVERIFY(edit->UpdateID3->isVisible());
        // Unlike the edit of one audio entry, a group edit starts with the tag update switched
        // off.
        QVERIFY(!edit->UpdateID3->isChecked());

        edit->Genre->setEditText(QStringLiteral("Jazz"));
        edit->DiscNo->setEditText(QStringLiteral("02"));
        QTest::mouseClick(edit->Save, Qt::LeftButton);
        QVERIFY(window_->TrackView->isEnabled());

        // Looked up after the save, so that the pointers show the stored result.
        const TrackInfo *queen = window_->Db.ByFile(library_->mp3(1));
        const TrackInfo *rain = window_->Db.ByFile(library_->mp3(3));
        QVERIFY(queen && rain);
        for (const TrackInfo *track : {queen, rain}) {
            QCOMPARE(track->Genre, QStringLiteral("Jazz"));
            QCOMPARE(track->DiscNo(), QStringLiteral("02"));
        }
        // From here on the fields that must survive: only genre and disc number were changed,
        // although the disabled boxes held the values of the focused row.
        QCOMPARE(queen->Album, QStringLiteral("Arrival"));
        QCOMPARE(rain->Album, QStringLiteral("Three EPs"));
        QCOMPARE(queen->AlbumArtist, QStringLiteral("ABBA"));
        QCOMPARE(queen->TrackNo(), QStringLiteral("02"));
        QCOMPARE(queen->Title, QStringLiteral("Dancing Queen"));
        QCOMPARE(queen->Year, QStringLiteral("1976"));
        QCOMPARE(rain->Year, QStringLiteral("1998"));
        // The first "02" in this line is the track number and the second the new disc number; the
        // next line tells them apart with track "01" and disc "02".
        QVERIFY(library_->dbText().contains(library_->mp3(1) + "|Jazz|ABBA|ABBA|Arrival|1976|02|Dancing Queen|02|1"));
        QVERIFY(library_->dbText().contains(library_->mp3(3) + "|Jazz|Beta Band|Steve Mason|Three EPs|1998|01|Dry the Rain|02|3"));
        // The refreshed rows carry the disc-and-track key.
        QCOMPARE(window_->TrackView->model()->index(rowOf("Dry the Rain"), TrackRow::TrkSort).data().toString(),
                 QStringLiteral("02.01"));
    }

    void groupEditAppliesAChangedYearAndSharedNames()
    {
        clickRow(window_->TrackView, rowOf("Dancing Queen"));
        clickRow(window_->TrackView, rowOf("When I Kissed the Teacher"), Qt::ControlModifier);
        QTest::mouseClick(window_->Edit, Qt::LeftButton);
        DBEdit *edit = editor();
        QVERIFY(edit);
        // Both tracks are on Arrival, so the album box stays open and its text goes to both.
        QVERIFY(edit->AlbumUnique && edit->Album->isEnabled());
        edit->Album->setText(QStringLiteral("Arrival (Remaster)"));
        edit->Year->setText(QStringLiteral("2001"));
        QTest::mouseClick(edit->Save, Qt::LeftButton);
        for (int n : {1, 2}) {
            const TrackInfo *track = window_->Db.ByFile(library_->mp3(n));
            QVERIFY(track);
            QCOMPARE(track->Album, QStringLiteral("Arrival (Remaster)"));
            QCOMPARE(track->Year, QStringLiteral("2001"));
        }
        // A year left as shown is not spread over the group.
        clickRow(window_->TrackView, rowOf("Dancing Queen"));
        // Dancing Queen now has the year 2001, while the focused Dry the Rain still has 1998.
        clickRow(window_->TrackView, rowOf("Dry the Rain"), Qt::ControlModifier);
        QTest::mouseClick(window_->Edit, Qt::LeftButton);
        QVERIFY(editor());
        QCOMPARE(editor()->Year->text(), QStringLiteral("1998"));
        // Saved with the year box untouched: the 1998 shown in it must not overwrite the 2001 of
        // the other track.
        QTest::mouseClick(editor()->Save, Qt::LeftButton);
        QCOMPARE(window_->Db.ByFile(library_->mp3(1))->Year, QStringLiteral("2001"));
    }

    void mixedTypesGiveTheMessageAndNoEditor()
    {
        clickRow(window_->TrackView, rowOf("Dancing Queen"));
        clickRow(window_->TrackView, rowOf("clip.avi"), Qt::ControlModifier);
        // Must exist before the click, because the message comes up while the click is being
        // handled.
        MessageCatcher messages;
        QTest::mouseClick(window_->Edit, Qt::LeftButton);
        // QCOMPARE leaves the test on failure, so first() below is not reached with an empty list.
        QCOMPARE(messages.seen().size(), 1);
        QCOMPARE(messages.seen().first().title, QStringLiteral("Multiple types selected!"));
        QCOMPARE(messages.seen().first().text, QStringLiteral("Please select either only video or music types!"));
        QCOMPARE(messages.seen().first().icon, QMessageBox::Critical);
        QVERIFY(!editor() || !editor()->isVisible());
        QVERIFY(window_->TrackView->isEnabled());
    }

private:
    // Searches the window's children on every call and skips hidden dialogs, so an editor that was
    // closed but not yet deleted is not taken for an open one. Returns null when none is visible.
    DBEdit *editor() const
    {
        for (DBEdit *edit : window_->findChildren<DBEdit *>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }

    // Finds the first row whose shown title equals the text exactly, case included, or -1. Look
    // the row up again after a save or a sort, since the number holds only for the current list.
    int rowOf(const QString &title) const
    {
        const QAbstractItemModel *model = window_->TrackView->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, TrackRow::Title).data().toString() == title)
                return row;
        return -1;
    }

    std::unique_ptr<StartedLibrary> library_;
    Main *window_ = nullptr;
};

// The dialog tests need a full QApplication, which this macro creates. The moc file is included
// below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(DBEditTest)
#include "DBEditTest.moc"
