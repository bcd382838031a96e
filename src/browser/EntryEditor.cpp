/*
 * Runs the editor dialog for one library entry or a group. EditSelection picks the mode, and the
 * edit method fills the boxes from the focused entry and locks the track list. SaveClicked looks
 * the records up again by key, puts the box values into them, writes file tags if asked, has the
 * database written and closes. In group mode, flags found at opening decide both which boxes are
 * enabled and which fields are saved. Closing and ending the dialog both lead to finish, which
 * unlocks the track list once.
 */
#include "EntryEditor.h"

#include "EditorFieldSet.h"
#include "EditorTexts.h"
#include "LibraryBrowser.h"
#include "MultiEditScan.h"
#include "widgets/Twips.h"
#include "device/ActiveProfile.h"
#include "library/Tracks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

constexpr int kWidth = 4680;
constexpr int kLoadedHeight = 3930;
// The MPEG frame starts at 3960, below the loaded height of 3930, so the window must grow before
// the frame can be seen.
constexpr int kMpegHeight = 5655;

QLabel *makeLabel(QWidget *parent, const QString &caption, int l, int t, int w, int h,
                  Qt::Alignment alignment = Qt::AlignRight | Qt::AlignTop)
{
    auto *label = new QLabel(caption, parent);
    label->setAlignment(alignment);
    placeTwips(label, l, t, w, h);
    return label;
}

QLineEdit *makeTextBox(QWidget *parent, int l, int t, int w, int h)
{
    auto *box = new QLineEdit(parent);
    placeTwips(box, l, t, w, h);
    return box;
}

QComboBox *makeCombo(QWidget *parent, const QStringList &items, int l, int t, int w, int h)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    placeTwips(combo, l, t, w, h);
    return combo;
}

QStringList discNumbers()
{
    QStringList numbers;
    for (int disc = 1; disc <= 9; ++disc)
        numbers.append(QStringLiteral("0%1").arg(disc));
    return numbers;
}

void setHeight(QWidget *window, int heightTwips)
{
    // The heights include the title bar, but setFixedSize counts only the area inside the window
    // frame, hence the subtraction.
    window->setFixedSize(twips(kWidth) - 6, twips(heightTwips) - kTitleBarPx);
}

} // namespace

EntryEditor::EntryEditor(LibraryBrowser &browser, std::function<void()> writeDatabase, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      browser_(browser), browserAlive_(&browser), writeDatabase_(std::move(writeDatabase))
{
    setWindowTitle(QStringLiteral("Edit DB Entry"));
    // The library can change while a dialog that is not modal is open, so Save finds the records
    // by key.
    setModal(false);
    buildControls();
    setHeight(this, kLoadedHeight);
    move(twips(4995), twips(4125));
}

void EntryEditor::buildControls()
{
    fileLabel = makeLabel(this, QStringLiteral("(File)"), 120, 120, 4335, 735, Qt::AlignCenter);
    fileLabel->setWordWrap(true);
    albumArtistLabel = makeLabel(this, QStringLiteral("Album Artist:"), 120, 960, 975, 255);
    AlbumArtist = makeTextBox(this, 1200, 960, 3255, 285);
    artistLabel = makeLabel(this, QStringLiteral("Artist:"), 360, 1320, 735, 255);
    Artist = makeTextBox(this, 1200, 1320, 3255, 285);
    albumLabel = makeLabel(this, QStringLiteral("Album:"), 240, 1680, 855, 255);
    Album = makeTextBox(this, 1200, 1680, 1815, 285);
    discLabel = makeLabel(this, QStringLiteral("Disc:"), 3120, 1680, 375, 255);
    DiscNo = makeCombo(this, discNumbers(), 3600, 1680, 855, 315);
    yearLabel = makeLabel(this, QStringLiteral("Year:"), 240, 2040, 855, 255);
    Year = makeTextBox(this, 1200, 2040, 735, 285);
    genreLabel = makeLabel(this, QStringLiteral("Genre:"), 1920, 2040, 615, 255);
    Genre = makeCombo(this, EntryTags::GenreNames(), 2640, 2040, 1815, 315);
    trackNoLabel = makeLabel(this, QStringLiteral("Track No:"), 240, 2400, 855, 255);
    TrackNo = makeTextBox(this, 1200, 2400, 615, 285);
    titleLabel = makeLabel(this, QStringLiteral("Title:"), 240, 2760, 855, 255);
    Title = makeTextBox(this, 1200, 2760, 3255, 285);
    Save = new QPushButton(QStringLiteral("&Save"), this);
    placeTwips(Save, 1440, 3120, 1815, 375);
    UpdateID3 = new QCheckBox(QStringLiteral("Update ID3"), this);
    placeTwips(UpdateID3, 120, 3600, 1455, 255);
    // Shown by showMpegSection. While hidden it stays unchecked, so Save changes the library
    // records alone.
    UpdateID3->hide();
    mpegFrame = new QGroupBox(QStringLiteral("MPEG Info"), this);
    placeTwips(mpegFrame, 120, 3960, 4335, 1215);
    mpegFrame->hide();
    mpegInfoLabel = makeLabel(mpegFrame, QString(), 120, 240, 4095, 855, Qt::AlignLeft | Qt::AlignTop);
    mpegInfoLabel->setWordWrap(true);

    // Entering a box selects its whole text, so typing replaces it.
    for (QWidget *box : std::initializer_list<QWidget *>{AlbumArtist, Artist, Album, DiscNo, Year,
                                                         Genre, TrackNo, Title})
        box->installEventFilter(this);
    if (DiscNo->lineEdit())
        DiscNo->lineEdit()->installEventFilter(this);
    if (Genre->lineEdit())
        Genre->lineEdit()->installEventFilter(this);

    connect(Save, &QPushButton::clicked, this, &EntryEditor::SaveClicked);
}

// Focus on a combo box becomes a selection in its line edit. The event is passed on in each case,
// because the widget still needs it.
bool EntryEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        QLineEdit *edit = qobject_cast<QLineEdit *>(watched);
        if (auto *combo = qobject_cast<QComboBox *>(watched))
            edit = combo->lineEdit();
        // Queued, so that the mouse press that gave the focus does not undo the selection.
        if (edit)
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Returns null when nothing is selected, the focused entry is not in the library or the group
// mixes media types. Otherwise it returns the open editor, which deletes itself on close, so the
// pointer must not be used after that.
EntryEditor *EntryEditor::EditSelection(LibraryBrowser &browser, std::function<void()> writeDatabase,
                              QWidget *parent)
{
    const QStringList keys = browser.SelectedKeys();
    TrackInfo *entry = browser.Db().Item(browser.FocusedSelectedKey());
    if (keys.isEmpty() || !entry)
        return nullptr;
    auto *editor = new EntryEditor(browser, std::move(writeDatabase), parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (keys.size() == 1) {
        editor->EditEntry(*entry);
        return editor;
    }
    // On a mixed group EditMultiple has already closed the editor, which schedules its deletion.
    return editor->EditMultiple(*entry, keys.size()) ? editor : nullptr;
}

void EntryEditor::applyFieldSet(const EditorFieldSet &set)
{
    artistLabel->setText(set.ArtistLabel);
    albumLabel->setText(set.AlbumLabel);
    trackNoLabel->setText(set.TrackNoLabel);
    titleLabel->setText(set.TitleLabel);
    Album->resize(twips(set.AlbumWidth), Album->height());
    // Hidden boxes are still filled and read, so saving a single video entry puts its genre and
    // disc back as they were.
    for (QWidget *widget : std::initializer_list<QWidget *>{genreLabel, Genre, discLabel, DiscNo, albumArtistLabel,
                                                            AlbumArtist})
        widget->setVisible(set.MusicFieldsVisible);
}

void EntryEditor::showMpegSection()
{
    setHeight(this, kMpegHeight);
    mpegFrame->show();
    UpdateID3->show();
}

void EntryEditor::showFields(const EntryEdit &shown)
{
    AlbumArtist->setText(shown.AlbumArtist);
    Artist->setText(shown.Artist);
    Album->setText(shown.Album);
    TrackNo->setText(shown.TrackNo);
    DiscNo->setEditText(shown.DiscNo);
    Title->setText(shown.Title);
    Genre->setEditText(shown.Genre);
    Year->setText(shown.Year);
    // Lets saveMultiple tell an edited year from one left as shown.
    shownYear_ = shown.Year;
}

void EntryEditor::EditEntry(TrackInfo &dbEntry)
{
    mode = Mode::Single;
    browser_.SetTrackListEnabled(false);
    editedKey_ = dbEntry.Key;
    selectedKeys_ = {dbEntry.Key};
    const MediaType type = browser_.Profile().TypeOf(dbEntry);
    applyFieldSet(EditorFieldSet::For(type));
    mpegInfoLabel->clear();

    bool measured = false;
    if (type == MediaType::Audio) {
        entryTags_.SetFileName(dbEntry.FileName());
        // A length above 0 is taken as the sign that the file could be read. Without it the MPEG
        // section stays hidden and Save writes no tags.
        if (entryTags_.Length() > 0) {
            measured = true;
            mpegInfoLabel->setText(entryTags_.InfoText());
            showMpegSection();
        }
    }
    fileLabel->setText(dbEntry.FileName());
    showFields(EntryEdit::ShownFor(dbEntry));
    UpdateID3->setChecked(measured);
    show();
}

bool EntryEditor::EditMultiple(TrackInfo &dbEntry, qint64 selCount)
{
    mode = Mode::Group;
    browser_.SetTrackListEnabled(false);
    editedKey_ = dbEntry.Key;
    SelCount = selCount;
    selectedKeys_ = browser_.SelectedKeys();
    // A group save does not store track number and title; while tags are written, these boxes show
    // the current file's values instead.
    for (QWidget *widget : std::initializer_list<QWidget *>{TrackNo, Title, titleLabel, trackNoLabel})
        widget->setEnabled(false);
    fileLabel->setText(EditorTexts::MultipleFiles());
    mpegInfoLabel->clear();

    QList<const TrackInfo *> selected;
    for (const QString &key : std::as_const(selectedKeys_))
        if (const TrackInfo *track = browser_.Db().Item(key))
            selected.append(track);
    const MultiEditScan scan = MultiEditScan::Of(dbEntry, selected, browser_.Profile());
    // The flags are used twice: below to enable boxes, and in saveMultiple to choose the fields
    // that are written.
    ArtistUnique = scan.ArtistUnique;
    AlbumUnique = scan.AlbumUnique;
    AlbumArtistUnique = scan.AlbumArtistUnique;
    if (scan.AudioCount > 0) {
        showMpegSection();
        // Unlike for a single file, tag writing starts switched off, so a group's files change
        // only if the user ticks the box.
        UpdateID3->setChecked(false);
    }
    if (scan.kind == MultiEditScan::Mixed) {
        QMessageBox::critical(this, EditorTexts::MixedTypesTitle(), EditorTexts::MixedTypesText());
        // The dialog was not shown yet, but close still runs closeEvent, so finish unlocks the
        // track list.
        close();
        return false;
    }
    applyFieldSet(EditorFieldSet::For(scan.kind == MultiEditScan::Video ? MediaType::Video : MediaType::Audio));
    albumArtistLabel->setEnabled(AlbumArtistUnique);
    AlbumArtist->setEnabled(AlbumArtistUnique);
    albumLabel->setEnabled(AlbumUnique);
    Album->setEnabled(AlbumUnique);
    artistLabel->setEnabled(ArtistUnique);
    Artist->setEnabled(ArtistUnique);
    // Disabled boxes take the focused entry's values too; the flags keep those from overwriting
    // entries that differ.
    showFields(EntryEdit::ShownFor(dbEntry));
    show();
    return true;
}

EntryEdit EntryEditor::boxValues() const
{
    EntryEdit values;
    values.AlbumArtist = AlbumArtist->text();
    values.Artist = Artist->text();
    values.Album = Album->text();
    values.TrackNo = TrackNo->text();
    values.Title = Title->text();
    values.Genre = Genre->currentText();
    values.DiscNo = DiscNo->currentText();
    values.Year = Year->text();
    return values;
}

void EntryEditor::SaveClicked()
{
    // Stops a second click from saving again. It is not enabled later because both paths below end
    // in close.
    Save->setEnabled(false);
    TrackInfo *edited = browser_.Db().Item(editedKey_);
    if (!edited) {
        // The entry left the library while the editor was open: nothing to save it into.
        close();
        return;
    }
    EntryEdit values = boxValues();
    // An emptied artist becomes "(Video)" for a video entry and "(Unknown)" for music, by the type
    // the record has now.
    values.FillPlaceholders(*edited, browser_.Profile().TypeOf(*edited));
    Artist->setText(values.Artist);
    Album->setText(values.Album);
    TrackNo->setText(values.TrackNo);
    Title->setText(values.Title);

    if (mode == Mode::Single)
        saveSingle(*edited, values);
    else
        saveMultiple(values);

    // Calling an empty function would throw. The call follows the record changes, so that the
    // database written includes them.
    if (writeDatabase_)
        writeDatabase_();
    browser_.UpdateTrackView(*edited);
    // One message names the failed files together, after the database is written, so a tag failure
    // does not hold back the library's changes.
    if (!failedWrites_.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Velmora"),
                             EditorTexts::WriteFailedMessage(failedWrites_));
    close();
}

void EntryEditor::saveSingle(TrackInfo &edited, const EntryEdit &values)
{
    // The record changes first because writeTags takes its values from it; entryTags_ still has
    // the file set by EditEntry.
    values.ApplyTo(edited);
    if (UpdateID3->isChecked())
        writeTags(edited, EditorTexts::WritingOne());
}

void EntryEditor::saveMultiple(const EntryEdit &values)
{
    EntryEdit::GroupFields fields;
    fields.AlbumArtist = AlbumArtistUnique;
    fields.Artist = ArtistUnique;
    fields.Album = AlbumUnique;
    // If the box showed 1999 and still does, members keep their own years; changed to 2001, or
    // emptied, it applies to the whole group.
    fields.Year = Year->text() != shownYear_;
    for (const QString &key : std::as_const(selectedKeys_)) {
        if (TrackInfo *track = browser_.Db().Item(key)) {
            values.ApplyToGroupMember(*track, fields);
            browser_.UpdateTrackView(*track);
        }
    }
    // Sorting waits until the loop is done, so the list is ordered once by the final values.
    browser_.SortTracks();

    if (!UpdateID3->isChecked())
        return;
    qint64 counter = 0;
    for (const QString &key : std::as_const(selectedKeys_)) {
        TrackInfo *track = browser_.Db().Item(key);
        if (!track)
            continue;
        // Counts files without a length too: if the second of three has none, the progress reads
        // "1 of 3", then "3 of 3".
        ++counter;
        TrackNo->setText(track->TrackNo());
        Title->setText(track->Title);
        Album->setText(track->Album);
        entryTags_.SetFileName(track->FileName());
        if (entryTags_.Length() > 0)
            writeTags(*track, EditorTexts::WritingOf(counter, SelCount, entryTags_.FileName()));
    }
}

// entryTags_ must already be set to the track's file. A failure is noted in failedWrites_ and does
// not stop the files that follow.
void EntryEditor::writeTags(TrackInfo &track, const QString &progress)
{
    entryTags_.SetValues(track);
    mpegInfoLabel->setText(progress);
    // Paints at once: the write runs before control returns to the event loop, so the progress
    // text would otherwise not appear.
    repaint();
    if (entryTags_.UpdateID3Tags()) {
        mpegInfoLabel->setText(EditorTexts::Done());
    } else {
        mpegInfoLabel->setText(EditorTexts::WriteFailed(track.FileName()));
        const QString reason = entryTags_.LastError();
        failedWrites_.append(reason.isEmpty() ? track.FileName()
                                              : track.FileName() + QStringLiteral(" (") + reason
                                                    + QLatin1Char(')'));
    }
}

void EntryEditor::closeEvent(QCloseEvent *event)
{
    // For a visible dialog, QDialog::closeEvent goes on to done, so finish runs twice; finished_
    // makes the second call do nothing.
    finish();
    QDialog::closeEvent(event);
}

void EntryEditor::done(int result)
{
    // Escape and every other way a dialog ends come through here.
    finish();
    QDialog::done(result);
}

void EntryEditor::finish()
{
    if (finished_)
        return;
    finished_ = true;
    // A reference cannot tell whether the browser still exists, so browserAlive_ is tested before
    // browser_ is used.
    if (browserAlive_)
        browser_.SetTrackListEnabled(true);
}
