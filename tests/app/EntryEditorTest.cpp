/*
 * Drives the entry editor the way a user does: select rows in the track list, click "Edit db",
 * change the boxes, then save or close. The results are then read back from the places a save
 * reaches: the record in memory, the database text, the tags in the files and the rows of the
 * list. Each test gets a library of its own from init, so it may rename, retag or delete files
 * without touching the next one. The database text is read after DatabaseWriting() turns false,
 * because that write can outlast the click on Save.
 */
#include "support/AudioKit.h"
#include "support/StartedLibrary.h"
#include "support/ViewTestKit.h"
#include "app/EntryEditor.h"
#include "browser/TrackRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ViewTestKit;

namespace {

// What a label showed each time it was painted, and its text when its window closed.
class LabelRecorder : public QObject {
public:
    // One filter sits on both the label and its window, and eventFilter tells them apart by the
    // watched object. Create it once the window has been exposed, or the first paint of the
    // label's opening text is recorded too.
    LabelRecorder(QLabel *label, QWidget *window) : label_(label)
    {
        label->installEventFilter(this);
        window->installEventFilter(this);
    }
    const QStringList &painted() const { return painted_; }
    const QString &atClose() const { return atClose_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the label draws, so text() is what this paint is about to show.
        // Empty texts are left out, and repeated paints of one text count once: A, A, B is
        // recorded as A, B.
        if (watched == label_ && event->type() == QEvent::Paint && !label_->text().isEmpty()
            && (painted_.isEmpty() || painted_.last() != label_->text()))
            painted_.append(label_->text());
        // Just two objects are watched, so what is not the label is the window. The text is taken
        // here because a last text may be set and the window closed before a paint shows it.
        if (watched != label_ && event->type() == QEvent::Close)
            atClose_ = label_->text();
        // False passes the event on, so the label still paints and the window still closes.
        return false;
    }

private:
    QLabel *label_;
    QStringList painted_;
    // Stays empty while the window has not been closed.
    QString atClose_;
};

} // namespace

class EntryEditorTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and cleanup after it.
    void init()
    {
        library_ = std::make_unique<StartedLibrary>();
        // A skip here also skips the test function that was to follow, so a machine without the
        // encoder reports skips and not failures.
        if (!library_->ready())
            QSKIP("lame could not make the test files");
        QVERIFY(library_->start());
        window_ = library_->window();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    // Ends the library before the next init builds another. window_ is not cleared, so it must not
    // be used between here and that init.
    void cleanup() { library_.reset(); }

    void nothingSelectedOpensNothing()
    {
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        // editor() finds visible editors alone, so null means that none is open on the screen.
        QVERIFY(!editor());
        QVERIFY(trackList(window_)->isEnabled());
    }

    void oneAudioEntryShowsItsFieldsAndTheMpegLinesOfTheFile()
    {
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
        QVERIFY(edit->isVisible());
        // The editor does not block its parent window as a modal one would; the disabled track
        // list is what keeps the selection still while it is open.
        QVERIFY(!edit->isModal());
        QVERIFY(!trackList(window_)->isEnabled());
        QCOMPARE(edit->windowTitle(), QStringLiteral("Edit DB Entry"));
        QCOMPARE(edit->mode, EntryEditor::Mode::Single);
        QCOMPARE(edit->fileLabel->text(), library_->mp3(1));
        QCOMPARE(edit->AlbumArtist->text(), QStringLiteral("ABBA"));
        QCOMPARE(edit->Artist->text(), QStringLiteral("ABBA"));
        QCOMPARE(edit->Album->text(), QStringLiteral("Arrival"));
        // Track and disc numbers show with two digits, here 02 and 01.
        QCOMPARE(edit->TrackNo->text(), QStringLiteral("02"));
        QCOMPARE(edit->DiscNo->currentText(), QStringLiteral("01"));
        QCOMPARE(edit->Year->text(), QStringLiteral("1976"));
        QCOMPARE(edit->Genre->currentText(), QStringLiteral("Pop"));
        QCOMPARE(edit->Title->text(), QStringLiteral("Dancing Queen"));
        QCOMPARE(edit->artistLabel->text(), QStringLiteral("Artist:"));
        QVERIFY(edit->Genre->isVisible() && edit->DiscNo->isVisible() && edit->AlbumArtist->isVisible());
        // 1.5 seconds of a 128 kbit/s joint-stereo lame encoding.
        QCOMPARE(edit->mpegInfoLabel->text(),
                 QStringLiteral("Length: 1 seconds\nMPEG-1 Layer 3\n128kbit\n44100Hz Joint Stereo"));
        QVERIFY(edit->mpegFrame->isVisible());
        QVERIFY(edit->UpdateID3->isVisible());
        QVERIFY(edit->UpdateID3->isChecked());
        // Counting starts at 0, so the last of 126 genres is item 125, and the last of the 9 discs
        // below is item 8.
        QCOMPARE(edit->Genre->count(), 126);
        QCOMPARE(edit->Genre->itemText(0), QStringLiteral("Blues"));
        QCOMPARE(edit->Genre->itemText(125), QStringLiteral("Dance Hall"));
        QCOMPARE(edit->DiscNo->count(), 9);
        QCOMPARE(edit->DiscNo->itemText(8), QStringLiteral("09"));
    }

    // Follows one save through each place it must reach. Artist and Album are left alone, so the
    // checks also show that untouched boxes keep their values.
    void savingOneAudioEntryWritesTheRecordTheDatabaseAndTheTags()
    {
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
        // The first paint, with the MPEG lines, has to be over before the recorder starts, since
        // the list of painted texts is compared exactly.
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        LabelRecorder progress(edit->mpegInfoLabel, edit);
        edit->AlbumArtist->setText(QStringLiteral("ABBA Group"));
        edit->Title->setText(QStringLiteral("Dancing Queen (Live)"));
        // One digit is typed on purpose: the save must pad track 3 to 03 and disc 2 to 02, in the
        // record, the database and the tags alike.
        edit->TrackNo->setText(QStringLiteral("3"));
        edit->DiscNo->setEditText(QStringLiteral("2"));
        edit->Genre->setEditText(QStringLiteral("Disco"));
        edit->Year->setText(QStringLiteral("1977"));
        // Must exist before the click, because the save has run to its end when mouseClick
        // returns.
        MessageCatcher messages;
        QTest::mouseClick(edit->Save, Qt::LeftButton);
        QCOMPARE(messages.seen().size(), 0);
        // The progress text has to be painted while the save keeps the program busy; setting it
        // without a repaint would leave this list empty. "Done!" is set last and is seen at the
        // close, not in a recorded paint.
        QCOMPARE(progress.painted(), QStringList{"Writing ID3..."});
        QCOMPARE(progress.atClose(), QStringLiteral("Done!"));
        QVERIFY(trackList(window_)->isEnabled());

        const TrackInfo *queen = window_->Db.ByFile(library_->mp3(1));
        QVERIFY(queen);
        QCOMPARE(queen->AlbumArtist, QStringLiteral("ABBA Group"));
        QCOMPARE(queen->TrackNo(), QStringLiteral("03"));
        // The record in memory is already new here, but the file is written apart from the click,
        // so the test waits before it reads the text.
        QTRY_VERIFY(!window_->DatabaseWriting());
        QVERIFY(library_->dbText().contains(
            library_->mp3(1) + "|Disco|ABBA Group|ABBA|Arrival|1977|03|Dancing Queen (Live)|02|1"));
        const int row = rowOf("Dancing Queen (Live)");
        QVERIFY(row >= 0);
        // The sort key is disc, dot, track: disc 02 and track 03 give 02.03. It changes with the
        // edit, so the row may have moved, which is why its number was looked up by the new title.
        QCOMPARE(trackList(window_)->model()->index(row, TrackRow::TrkSort).data().toString(),
                 QStringLiteral("02.03"));
        // The track's Artist is still ABBA; the new name is in AlbumArtist alone, so finding it
        // here shows that the artist panel was filled again from the saved data.
        QVERIFY(texts(artistList(window_)).contains("ABBA Group"));

        // Reads the tags back from the file itself, apart from what the program holds in memory.
        // TPE1 takes the artist and TPE2 the album artist.
        const QMap<QString, QString> frames = AudioKit::dump(library_->mp3(1));
        QCOMPARE(frames.value("TIT2"), QStringLiteral("Dancing Queen (Live)"));
        QCOMPARE(frames.value("TPE1"), QStringLiteral("ABBA"));
        QCOMPARE(frames.value("TPE2"), QStringLiteral("ABBA Group"));
        QCOMPARE(frames.value("TALB"), QStringLiteral("Arrival"));
        QCOMPARE(frames.value("TRCK"), QStringLiteral("03"));
        QCOMPARE(frames.value("TPOS"), QStringLiteral("02"));
        QCOMPARE(frames.value("TCON"), QStringLiteral("Disco"));
        QCOMPARE(frames.value("YEAR"), QStringLiteral("1977"));
        // The audio is still there: the editor reads the same frames from it.
        clickRow(trackList(window_), row);
        // A second editor opens on the rewritten file. Had the new tags damaged the audio after
        // them, the MPEG lines could not be read again.
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        QVERIFY(editor());
        QVERIFY(editor()->mpegInfoLabel->text().startsWith("Length: 1 seconds\nMPEG-1 Layer 3"));
    }

    // The tag write and the database save are separate outcomes: a file that cannot be written
    // costs one message, and the edited entry is kept all the same.
    void aFailedTagWriteNamesTheFileAndStillSavesTheEntry()
    {
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        LabelRecorder progress(edit->mpegInfoLabel, edit);
        edit->Title->setText(QStringLiteral("Renamed"));
        // The file goes away while the editor is open: the writer must not create it again.
        QVERIFY(QFile::remove(library_->mp3(1)));
        MessageCatcher messages;
        QTest::mouseClick(edit->Save, Qt::LeftButton);
        // One failed file gives one message, and its text holds the path so the user knows which
        // file kept its old tags.
        QCOMPARE(messages.seen().size(), 1);
        QVERIFY(messages.seen().first().text.contains(library_->mp3(1)));
        QCOMPARE(progress.atClose(), QStringLiteral("Could not write ID3 tags:\n") + library_->mp3(1));
        QVERIFY(!QFile::exists(library_->mp3(1)));
        // The entry is still found by the path of the removed file, with the new title.
        QCOMPARE(window_->Db.ByFile(library_->mp3(1))->Title, QStringLiteral("Renamed"));
        QTRY_VERIFY(!window_->DatabaseWriting());
        QVERIFY(library_->dbText().contains("|Renamed|"));
    }

    // The rows are clicked in the order files 2, 1, 3. Only Genre is changed, so each file must
    // get the new genre and keep its own title, artist and track number.
    void groupTagWritingShowsEachFileAndKeepsTheirOwnTitles()
    {
        clickRow(trackList(window_), rowOf("When I Kissed the Teacher"));
        clickRow(trackList(window_), rowOf("Dancing Queen"), Qt::ControlModifier);
        clickRow(trackList(window_), rowOf("Dry the Rain"), Qt::ControlModifier);
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
        QVERIFY(edit->UpdateID3->isVisible());
        // For a group the box starts unchecked, unlike for a single entry, so tag writing has to
        // be asked for.
        edit->UpdateID3->setChecked(true);
        edit->Genre->setEditText(QStringLiteral("Jazz"));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        // The recorder collects one text per file. Were the label not repainted between two files,
        // a step would be missing from the list.
        LabelRecorder progress(edit->mpegInfoLabel, edit);
        QTest::mouseClick(edit->Save, Qt::LeftButton);
        // In the row order the editor opened on.
        QCOMPARE(progress.painted(),
                 (QStringList{"Writing ID3... 1 of 3\n" + library_->mp3(2),
                              "Writing ID3... 2 of 3\n" + library_->mp3(1),
                              "Writing ID3... 3 of 3\n" + library_->mp3(3)}));
        // Ordered by file number, not by row: mp3(1) is "Dancing Queen", so file n has title n -
        // 1.
        const QStringList titles{"Dancing Queen", "When I Kissed the Teacher", "Dry the Rain"};
        for (int n = 1; n <= 3; ++n) {
            const QMap<QString, QString> frames = AudioKit::dump(library_->mp3(n));
            QCOMPARE(frames.value("TCON"), QStringLiteral("Jazz"));
            QCOMPARE(frames.value("TIT2"), titles.at(n - 1));
        }
        QCOMPARE(AudioKit::dump(library_->mp3(3)).value("TPE1"), QStringLiteral("Steve Mason"));
        // The boxes were filled from the row clicked last, whose track is 01. File 1 still having
        // 02 shows that the disabled track box was not written to the group.
        QCOMPARE(AudioKit::dump(library_->mp3(1)).value("TRCK"), QStringLiteral("02"));
    }

    // Covers both ways into a box, the mouse and the Tab key, and both kinds of box, a line edit
    // and an editable combo box.
    void enteringABoxSelectsItsWholeText()
    {
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
        edit->activateWindow();
        // Focus events reach a window only while it is active, so without this wait the click
        // could select nothing.
        QVERIFY(QTest::qWaitForWindowActive(edit));
        QTest::mouseClick(edit->Title, Qt::LeftButton);
        // Retried, because the selection may be made by an event that is handled after the click
        // returns.
        QTRY_COMPARE(edit->Title->selectedText(), QStringLiteral("Dancing Queen"));
        edit->Genre->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(edit->Genre->lineEdit()->selectedText(), QStringLiteral("Pop"));
    }

    // The focus chain is a ring that also holds widgets outside the design, such as inner parts of
    // the combo boxes. The loop goes round once from AlbumArtist and keeps the designed ones, so a
    // box out of place or missing makes the lists differ.
    void tabGoesThroughTheBoxesInTheDesignedOrder()
    {
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
        const QList<QWidget *> designed{edit->AlbumArtist, edit->Artist, edit->Album, edit->DiscNo,
                                        edit->Year, edit->Genre, edit->TrackNo, edit->Title,
                                        edit->Save, edit->UpdateID3};
        QList<QWidget *> chain{edit->AlbumArtist};
        for (QWidget *widget = edit->AlbumArtist->nextInFocusChain(); widget != edit->AlbumArtist;
             widget = widget->nextInFocusChain()) {
            if (designed.contains(widget))
                chain << widget;
        }
        QCOMPARE(chain, designed);
    }

    // Escape must act as a close without a save: the list is unlocked again, and neither a row nor
    // the database text has the typed title.
    void closingWithoutSaveDiscardsTheEdits()
    {
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
        edit->Title->setText(QStringLiteral("Never saved"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(trackList(window_)->isEnabled());
        // rowOf gives a negative number when no row has the title.
        QVERIFY(rowOf("Never saved") < 0);
        QTRY_VERIFY(!window_->DatabaseWriting());
        QVERIFY(!library_->dbText().contains("Never saved"));
    }

    // A video reuses the audio editor's boxes under other captions: Artist holds the type, Album
    // the show and TrackNo the episode. What has no meaning for a video is hidden.
    void oneVideoEntryUsesTheVideoFields()
    {
        clickRow(trackList(window_), rowOf("clip.avi"));
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
        QCOMPARE(edit->artistLabel->text(), QStringLiteral("Vid Type:"));
        QCOMPARE(edit->albumLabel->text(), QStringLiteral("Show:"));
        QCOMPARE(edit->trackNoLabel->text(), QStringLiteral("Episode:"));
        QCOMPARE(edit->titleLabel->text(), QStringLiteral("Title:"));
        // The casts give the braced list one element type, which the loop needs to deduce it from
        // different widget classes.
        for (QWidget *hidden : {static_cast<QWidget *>(edit->Genre), static_cast<QWidget *>(edit->DiscNo),
                                static_cast<QWidget *>(edit->AlbumArtist), static_cast<QWidget *>(edit->genreLabel),
                                static_cast<QWidget *>(edit->mpegFrame), static_cast<QWidget *>(edit->UpdateID3)})
            QVERIFY(!hidden->isVisible());
        // "(Video)" is a placeholder: it shows empty and comes back on Save.
        QCOMPARE(edit->Album->text(), QString());
        edit->Artist->setText(QStringLiteral("Documentary"));
        QTest::mouseClick(edit->Save, Qt::LeftButton);
        // Album was left empty in its box, yet the record must hold "(Video)" again. In the
        // database line that follows, genre, album artist and year stay empty and the track is 00.
        const TrackInfo *clip = window_->Db.ByFile(library_->video());
        QVERIFY(clip);
        QCOMPARE(clip->Artist, QStringLiteral("Documentary"));
        QCOMPARE(clip->Album, QStringLiteral("(Video)"));
        QTRY_VERIFY(!window_->DatabaseWriting());
        QVERIFY(library_->dbText().contains(library_->video() + "|||Documentary|(Video)||00|clip.avi|01|4"));
    }

    // The two tracks share neither album nor artist, so those boxes are locked while Genre, DiscNo
    // and Year stay open. A locked box still shows the focused row's text, which must not reach
    // the other track.
    void groupEditWithDifferentAlbumsSavesGenreAndDiscToAll()
    {
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        clickRow(trackList(window_), rowOf("Dry the Rain"), Qt::ControlModifier);
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
        QCOMPARE(edit->mode, EntryEditor::Mode::Group);
        QCOMPARE(edit->selectedCount, 2);
        QCOMPARE(edit->fileLabel->text(), QStringLiteral("Multiple Files Selected!"));
        QVERIFY(!edit->AlbumUnique && !edit->Album->isEnabled() && !edit->albumLabel->isEnabled());
        QVERIFY(!edit->AlbumArtistUnique && !edit->AlbumArtist->isEnabled());
        QVERIFY(!edit->ArtistUnique && !edit->Artist->isEnabled());
        QVERIFY(!edit->TrackNo->isEnabled() && !edit->Title->isEnabled());
        QVERIFY(edit->Genre->isEnabled() && edit->DiscNo->isEnabled() && edit->Year->isEnabled());
        // The focused row (the last one clicked) fills the boxes.
        QCOMPARE(edit->Album->text(), QStringLiteral("Three EPs"));
        QVERIFY(edit->UpdateID3->isVisible());
        QVERIFY(!edit->UpdateID3->isChecked());

        edit->Genre->setEditText(QStringLiteral("Jazz"));
        edit->DiscNo->setEditText(QStringLiteral("02"));
        QTest::mouseClick(edit->Save, Qt::LeftButton);
        QVERIFY(trackList(window_)->isEnabled());

        const TrackInfo *queen = window_->Db.ByFile(library_->mp3(1));
        const TrackInfo *rain = window_->Db.ByFile(library_->mp3(3));
        QVERIFY(queen && rain);
        // Genre and disc go to both tracks, since neither box was left as it opened.
        for (const TrackInfo *track : {queen, rain}) {
            QCOMPARE(track->Genre, QStringLiteral("Jazz"));
            QCOMPARE(track->DiscNo(), QStringLiteral("02"));
        }
        QCOMPARE(queen->Album, QStringLiteral("Arrival"));
        QCOMPARE(rain->Album, QStringLiteral("Three EPs"));
        QCOMPARE(queen->AlbumArtist, QStringLiteral("ABBA"));
        QCOMPARE(queen->TrackNo(), QStringLiteral("02"));
        QCOMPARE(queen->Title, QStringLiteral("Dancing Queen"));
        // The year box was open and showed 1998 from the focused row. It was not edited, so each
        // track keeps its own year, 1976 and 1998.
        QCOMPARE(queen->Year, QStringLiteral("1976"));
        QCOMPARE(rain->Year, QStringLiteral("1998"));
        QTRY_VERIFY(!window_->DatabaseWriting());
        QVERIFY(library_->dbText().contains(library_->mp3(1) + "|Jazz|ABBA|ABBA|Arrival|1976|02|Dancing Queen|02|1"));
        QVERIFY(library_->dbText().contains(library_->mp3(3) + "|Jazz|Beta Band|Steve Mason|Three EPs|1998|01|Dry the Rain|02|3"));
        // The refreshed rows carry the disc-and-track key.
        QCOMPARE(trackList(window_)->model()->index(rowOf("Dry the Rain"), TrackRow::TrkSort).data().toString(),
                 QStringLiteral("02.01"));
    }

    // Two groups in turn: first two tracks of one album, where the album name can be edited for
    // both, then two tracks of different albums, where an untouched year must stay out of the
    // save.
    void groupEditAppliesAChangedYearAndSharedNames()
    {
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        clickRow(trackList(window_), rowOf("When I Kissed the Teacher"), Qt::ControlModifier);
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        EntryEditor *edit = editor();
        QVERIFY(edit);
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
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        clickRow(trackList(window_), rowOf("Dry the Rain"), Qt::ControlModifier);
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        QVERIFY(editor());
        // The box shows the year of the row clicked last, while "Dancing Queen" has 2001 from the
        // first save. Writing the shown year to the group would turn that into 1998.
        QCOMPARE(editor()->Year->text(), QStringLiteral("1998"));
        QTest::mouseClick(editor()->Save, Qt::LeftButton);
        QCOMPARE(window_->Db.ByFile(library_->mp3(1))->Year, QStringLiteral("2001"));
    }

    // The refusal comes before an editor opens, so the track list must not be left locked behind
    // the message.
    void mixedTypesGiveTheMessageAndNoEditor()
    {
        clickRow(trackList(window_), rowOf("Dancing Queen"));
        clickRow(trackList(window_), rowOf("clip.avi"), Qt::ControlModifier);
        MessageCatcher messages;
        QTest::mouseClick(button(window_, "Edit db"), Qt::LeftButton);
        QCOMPARE(messages.seen().size(), 1);
        QCOMPARE(messages.seen().first().title, QStringLiteral("Multiple types selected!"));
        QCOMPARE(messages.seen().first().text, QStringLiteral("Please select either only video or music types!"));
        QCOMPARE(messages.seen().first().icon, QMessageBox::Critical);
        QVERIFY(!editor() || !editor()->isVisible());
        QVERIFY(trackList(window_)->isEnabled());
    }

private:
    // Closed editors may still be children of the window, so the search goes by visibility and not
    // by existence. Tests call it again after each opening, because an earlier pointer may belong
    // to a closed editor.
    EntryEditor *editor() const
    {
        for (EntryEditor *edit : window_->findChildren<EntryEditor *>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }

    // Looked up anew for each use: a save can change the sort keys and so the row numbers.
    int rowOf(const QString &title) const { return rowWithTitle(trackList(window_), title); }

    std::unique_ptr<StartedLibrary> library_;
    MainWindow *window_ = nullptr;
};

// Makes the application object and runs the private slots in their order. The moc output is
// included below because a Q_OBJECT class defined in a source file needs it in the same unit.
QTEST_MAIN(EntryEditorTest)
#include "EntryEditorTest.moc"
