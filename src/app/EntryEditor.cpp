/*
 * Edits one library entry, or several selected ones together, in a modeless dialog, and can write
 * the result into the files' tags. EditSelection creates the dialog and passes on to EditEntry or
 * EditMultiple, which switch off the browser's track list and fill the boxes. SaveClicked reads
 * the boxes back, changes the entries through the library, writes tags if that is ticked, runs the
 * database callback and closes. Entries are kept by key and looked up again on saving, since they
 * can leave the library meanwhile. Closing in any way runs finish, which switches the track list
 * back on.
 */
#include "EntryEditor.h"

#include "browser/EditorFieldSet.h"
#include "browser/EditorTexts.h"
#include "browser/LibraryBrowser.h"
#include "browser/MultiEditScan.h"
#include "device/ActiveProfile.h"
#include "library/LibraryStore.h"
#include "widgets/ShownText.h"
#include "widgets/WindowSize.h"
#include "widgets/WrappedLabel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The designed width and heights without the title bar: 4680 twips wide, 3930 high as
// loaded and 5655 with the MPEG section.
constexpr int kDesignedWidth = 312;
// Fifteen twips make a pixel, and the title bar takes 23 pixels off: 3930 / 15 = 262, less 23 is
// 239, and 5655 / 15 = 377, less 23 is 354.
constexpr int kLoadedHeight = 239;
constexpr int kMpegHeight = 354;
// The designed widths of the file label (4335 twips) and the MPEG text (4095 twips).
constexpr int kFileLabelWidth = 289;
// Both widths are where the text wraps: 4335 / 15 = 289 and 4095 / 15 = 273.
constexpr int kMpegTextWidth = 273;

QLabel *makeLabel(QWidget *parent, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QComboBox *makeCombo(QWidget *parent, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text stays in the edit box and is not added to the list when Enter is pressed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

// A short box holds `sample` whole, and no less than its designed width.
void fitShortBox(QLineEdit *box, const QString &sample, int designed)
{
    // Two average characters and 8 pixels are left for the frame and margins. With digits and an
    // average character 8 pixels wide, "0000" needs 32 + 16 + 8 = 56, so a designed width of 49
    // gives way; at 6 pixels it needs 44 and 49 stays.
    const int text = box->fontMetrics().horizontalAdvance(sample);
    box->setFixedWidth(std::max(designed, text + box->fontMetrics().averageCharWidth() * 2 + 8));
}

// Gives "01" to "09". The box is editable, so a higher disc number can still be typed.
QStringList discNumbers()
{
    QStringList numbers;
    for (int disc = 1; disc <= 9; ++disc)
        numbers.append(QStringLiteral("0%1").arg(disc));
    return numbers;
}

} // namespace

// The references must outlive the dialog, except that the browser is checked through browserAlive_
// before finish uses it. An empty writeDatabase is allowed: SaveClicked tests it before the call.
EntryEditor::EntryEditor(LibraryStore &db, LibraryBrowser &browser, std::function<void()> writeDatabase,
                         QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      db_(db), browser_(browser), browserAlive_(&browser), writeDatabase_(std::move(writeDatabase))
{
    setWindowTitle(QStringLiteral("Edit DB Entry"));
    setModal(false);
    buildControls();
    resizeToDesigned(this, QSize(kDesignedWidth, kLoadedHeight));
    move(333, 275);
}

// Every widget gets a parent, which deletes it, so the pointers kept here own nothing. The labels
// must exist before setFileText and setMpegText are called on them.
void EntryEditor::buildControls()
{
    // Created in the designed tab order; the grid keeps the designed arrangement.
    fileLabel = new QLabel(this);
    fileLabel->setAlignment(Qt::AlignCenter);
    setFileText(QStringLiteral("(File)"));
    albumArtistLabel = makeLabel(this, QStringLiteral("Album Artist:"));
    AlbumArtist = new QLineEdit(this);
    artistLabel = makeLabel(this, QStringLiteral("Artist:"));
    Artist = new QLineEdit(this);
    albumLabel = makeLabel(this, QStringLiteral("Album:"));
    Album = new QLineEdit(this);
    discLabel = makeLabel(this, QStringLiteral("Disc:"));
    DiscNo = makeCombo(this, discNumbers());
    yearLabel = makeLabel(this, QStringLiteral("Year:"));
    Year = new QLineEdit(this);
    fitShortBox(Year, QStringLiteral("0000"), 49);
    genreLabel = makeLabel(this, QStringLiteral("Genre:"));
    Genre = makeCombo(this, EntryTags::GenreNames());
    trackNoLabel = makeLabel(this, QStringLiteral("Track No:"));
    TrackNo = new QLineEdit(this);
    fitShortBox(TrackNo, QStringLiteral("000"), 41);
    titleLabel = makeLabel(this, QStringLiteral("Title:"));
    Title = new QLineEdit(this);
    Save = new QPushButton(QStringLiteral("&Save"), this);
    Save->setMinimumWidth(121);
    UpdateID3 = new QCheckBox(QStringLiteral("Update ID3"), this);
    // The check box and the MPEG frame start hidden, and showMpegSection reveals them together.
    // While hidden the box stays unticked, so a save writes no tags.
    UpdateID3->hide();
    mpegFrame = new QGroupBox(QStringLiteral("MPEG Info"), this);
    mpegFrame->hide();
    mpegInfoLabel = new QLabel(mpegFrame);
    mpegInfoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMpegText(QString());

    // The album row ends with the disc, the year row with the genre; hiding the music-only
    // boxes for video lets the album box take the whole row, as designed.
    auto *albumRow = new QHBoxLayout;
    albumRow->addWidget(Album, 1);
    albumRow->addWidget(discLabel);
    albumRow->addWidget(DiscNo);
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(Year);
    yearRow->addWidget(genreLabel);
    yearRow->addWidget(Genre, 1);
    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(4);
    const std::initializer_list<std::pair<QLabel *, QWidget *>> textRows{
        {albumArtistLabel, AlbumArtist}, {artistLabel, Artist}};
    int row = 0;
    for (const auto &[label, box] : textRows) {
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row++, 1);
    }
    fields->addWidget(albumLabel, row, 0);
    fields->addLayout(albumRow, row++, 1);
    fields->addWidget(yearLabel, row, 0);
    fields->addLayout(yearRow, row++, 1);
    fields->addWidget(trackNoLabel, row, 0);
    fields->addWidget(TrackNo, row++, 1, Qt::AlignLeft);
    fields->addWidget(titleLabel, row, 0);
    fields->addWidget(Title, row++, 1);
    fields->setColumnStretch(1, 1);

    auto *mpegLayout = new QVBoxLayout(mpegFrame);
    mpegLayout->addWidget(mpegInfoLabel);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->addWidget(fileLabel);
    layout->addLayout(fields);
    layout->addWidget(Save, 0, Qt::AlignHCenter);
    layout->addWidget(UpdateID3, 0, Qt::AlignLeft);
    layout->addWidget(mpegFrame);
    layout->addStretch(1);

    // Entering a box selects its whole text, so typing replaces it.
    for (QWidget *box : std::initializer_list<QWidget *>{AlbumArtist, Artist, Album, DiscNo, Year,
                                                         Genre, TrackNo, Title})
        box->installEventFilter(this);
    // An editable combo box has a line edit inside that can be watched as an object of its own, so
    // both get the filter.
    if (DiscNo->lineEdit())
        DiscNo->lineEdit()->installEventFilter(this);
    if (Genre->lineEdit())
        Genre->lineEdit()->installEventFilter(this);

    connect(Save, &QPushButton::clicked, this, &EntryEditor::SaveClicked);
}

void EntryEditor::setFileText(const QString &text)
{
    setWrappedText(fileLabel, text, kFileLabelWidth);
}

void EntryEditor::setMpegText(const QString &text)
{
    setWrappedText(mpegInfoLabel, shownText(text), kMpegTextWidth);
}

// Both casts give null for a widget of another kind, and then nothing is selected. The event is
// passed on in every case, so the box still handles its focus as usual.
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

// Returns null when nothing is selected, when the focused entry is not in the library, or when
// EditMultiple refuses the selection. The first two are tested before a dialog is made, so nothing
// needs undoing.
EntryEditor *EntryEditor::EditSelection(LibraryStore &db, LibraryBrowser &browser,
                                        std::function<void()> writeDatabase, QWidget *parent)
{
    const QStringList keys = browser.SelectedKeys();
    const TrackInfo *entry = db.Item(browser.FocusedSelectedKey());
    if (keys.isEmpty() || !entry)
        return nullptr;
    auto *editor = new EntryEditor(db, browser, std::move(writeDatabase), parent);
    // The dialog deletes itself after closing, so the caller must not delete it or keep the plain
    // pointer beyond that. Qt defers the deletion to the event loop, which lets EditMultiple close
    // the dialog and still return.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (keys.size() == 1) {
        editor->EditEntry(*entry);
        return editor;
    }
    return editor->EditMultiple(*entry, keys.size()) ? editor : nullptr;
}

// Fits captions and visible boxes to the media type. It runs before the dialog is shown, for a
// single entry and for a group alike.
void EntryEditor::applyFieldSet(const EditorFieldSet &set)
{
    artistLabel->setText(set.ArtistLabel);
    albumLabel->setText(set.AlbumLabel);
    trackNoLabel->setText(set.TrackNoLabel);
    titleLabel->setText(set.TitleLabel);
    for (QWidget *widget : std::initializer_list<QWidget *>{genreLabel, Genre, discLabel, DiscNo, albumArtistLabel,
                                                            AlbumArtist})
        widget->setVisible(set.MusicFieldsVisible);
}

void EntryEditor::showMpegSection()
{
    mpegFrame->show();
    UpdateID3->show();
    // The width only grows here: a dialog already wider than the design keeps its width.
    resizeToDesigned(this, QSize(std::max(width(), kDesignedWidth), kMpegHeight));
}

void EntryEditor::showFields(const EntryEdit &shown)
{
    AlbumArtist->setText(shown.AlbumArtist);
    Artist->setText(shown.Artist);
    Album->setText(shown.Album);
    TrackNo->setText(shown.TrackNo);
    // The combo boxes get their text directly and not by list index, so a disc or genre that is
    // not in the list is shown as well.
    DiscNo->setEditText(shown.DiscNo);
    Title->setText(shown.Title);
    Genre->setEditText(shown.Genre);
    Year->setText(shown.Year);
    // Kept so that saveMultiple can tell whether the user changed the year.
    shownYear_ = shown.Year;
}

void EntryEditor::EditEntry(const TrackInfo &entry)
{
    mode = Mode::Single;
    browser_.SetTrackListEnabled(false);
    // The key is kept, not the reference, because the entry may be gone by the time Save is
    // clicked.
    editedKey_ = entry.Key;
    selectedKeys_ = {entry.Key};
    const MediaType type = browser_.Profile().TypeOf(entry);
    applyFieldSet(EditorFieldSet::For(type));
    setMpegText(QString());

    // Stays false for anything but audio and for audio whose length comes out as 0. Then the MPEG
    // section stays hidden and the tag update is left unticked.
    bool measured = false;
    if (type == MediaType::Audio) {
        entryTags_.SetFileName(entry.FileName());
        if (entryTags_.Length() > 0) {
            measured = true;
            setMpegText(entryTags_.InfoText());
            showMpegSection();
        }
    }
    setFileText(entry.FileName());
    showFields(EntryEdit::ShownFor(entry));
    UpdateID3->setChecked(measured);
    show();
}

bool EntryEditor::EditMultiple(const TrackInfo &entry, qint64 count)
{
    mode = Mode::Group;
    browser_.SetTrackListEnabled(false);
    editedKey_ = entry.Key;
    selectedCount = count;
    selectedKeys_ = browser_.SelectedKeys();
    // Track number and title belong to one track each, so a group edit does not offer them.
    // saveMultiple uses these boxes only to show which track it is at.
    for (QWidget *widget : std::initializer_list<QWidget *>{TrackNo, Title, titleLabel, trackNoLabel})
        widget->setEnabled(false);
    setFileText(EditorTexts::MultipleFiles());
    setMpegText(QString());

    // Keys without an entry are skipped, so the scan sees only tracks that are still in the
    // library.
    QList<const TrackInfo *> selected;
    for (const QString &key : std::as_const(selectedKeys_))
        if (const TrackInfo *track = db_.Item(key))
            selected.append(track);
    const MultiEditScan scan = MultiEditScan::Of(entry, selected, browser_.Profile());
    ArtistUnique = scan.ArtistUnique;
    AlbumUnique = scan.AlbumUnique;
    AlbumArtistUnique = scan.AlbumArtistUnique;
    if (scan.AudioCount > 0) {
        showMpegSection();
        // A group starts with the tag update off, unlike a measured single file, so many files are
        // rewritten only when the user asks for it.
        UpdateID3->setChecked(false);
    }
    if (scan.kind == MultiEditScan::Mixed) {
        QMessageBox::critical(this, EditorTexts::MixedTypesTitle(), EditorTexts::MixedTypesText());
        // The dialog was never shown, but closing it still runs closeEvent, which gives the track
        // list back and starts the deletion.
        close();
        return false;
    }
    applyFieldSet(EditorFieldSet::For(scan.kind == MultiEditScan::Video ? MediaType::Video : MediaType::Audio));
    // The same three flags decide in saveMultiple which fields are applied, so a box that is
    // locked here cannot overwrite the values of the group.
    albumArtistLabel->setEnabled(AlbumArtistUnique);
    AlbumArtist->setEnabled(AlbumArtistUnique);
    albumLabel->setEnabled(AlbumUnique);
    Album->setEnabled(AlbumUnique);
    artistLabel->setEnabled(ArtistUnique);
    Artist->setEnabled(ArtistUnique);
    showFields(EntryEdit::ShownFor(entry));
    show();
    return true;
}

// Disabled and hidden boxes are read too; which values reach an entry is decided later, on saving.
// For the combo boxes the current text is what stands in the edit field, typed or chosen.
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
    // Blocks a second click while files are being written or a message is open. It is not enabled
    // again, as both ways out of this method close the dialog.
    Save->setEnabled(false);
    const TrackInfo *edited = db_.Item(editedKey_);
    if (!edited) {
        // The entry left the library while the editor was open: nothing to save it into.
        close();
        return;
    }
    EntryEdit values = boxValues();
    // This may change the values, so four boxes are set again from them to match what is passed to
    // the save below.
    values.FillPlaceholders(*edited, browser_.Profile().TypeOf(*edited));
    Artist->setText(values.Artist);
    Album->setText(values.Album);
    TrackNo->setText(values.TrackNo);
    Title->setText(values.Title);

    if (mode == Mode::Single)
        saveSingle(*edited, values);
    else
        saveMultiple(values);

    // Runs after the tag writes and whether or not they worked: a file that refuses its tags does
    // not hold back the change to the library. The failures are reported afterwards in one
    // message.
    if (writeDatabase_)
        writeDatabase_();
    if (!failedWrites_.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Velmora"),
                             EditorTexts::WriteFailedMessage(failedWrites_));
    close();
}

void EntryEditor::saveSingle(const TrackInfo &edited, const EntryEdit &values)
{
    // The library tells the views of the change.
    db_.Change(edited.Key, [&values](TrackInfo &entry) { values.ApplyTo(entry); });
    // The entry is changed first, because writeTags takes its values from the track and not from
    // the boxes.
    if (UpdateID3->isChecked())
        writeTags(edited, EditorTexts::WritingOne());
}

void EntryEditor::saveMultiple(const EntryEdit &values)
{
    EntryEdit::GroupFields fields;
    fields.AlbumArtist = AlbumArtistUnique;
    fields.Artist = ArtistUnique;
    fields.Album = AlbumUnique;
    // The year box is never locked, so it needs a test of its own. If it showed 1999 and still
    // does, the flag is false; after typing 2001 it is true.
    fields.Year = Year->text() != shownYear_;
    for (const QString &key : std::as_const(selectedKeys_)) {
        // Each key is looked up again, and an entry that has left the library is skipped.
        if (const TrackInfo *track = db_.Item(key))
            db_.Change(track->Key, [&](TrackInfo &entry) { values.ApplyToGroupMember(entry, fields); });
    }
    // Sorted once after all the changes, not once per entry.
    browser_.SortTracks();

    if (!UpdateID3->isChecked())
        return;
    qint64 counter = 0;
    for (const QString &key : std::as_const(selectedKeys_)) {
        const TrackInfo *track = db_.Item(key);
        if (!track)
            continue;
        // Counts every entry found, also one that gets no tags. If the second of three has no
        // measured length, the progress texts get 1 and 3.
        ++counter;
        TrackNo->setText(track->TrackNo());
        Title->setText(track->Title);
        Album->setText(track->Album);
        // Has to come before writeTags, which sets the values but not the file. For a single entry
        // EditEntry has already done this.
        entryTags_.SetFileName(track->FileName());
        if (entryTags_.Length() > 0)
            writeTags(*track, EditorTexts::WritingOf(counter, selectedCount, entryTags_.FileName()));
    }
}

void EntryEditor::writeTags(const TrackInfo &track, const QString &progress)
{
    entryTags_.SetValues(track);
    setMpegText(progress);
    // Painted at once, because the loop over the files does not return to the event loop and the
    // text would otherwise appear only at the end.
    repaint();
    if (entryTags_.UpdateID3Tags()) {
        setMpegText(EditorTexts::Done());
    } else {
        setMpegText(EditorTexts::WriteFailed(track.FileName()));
        const QString reason = entryTags_.LastError();
        // A failure is collected and the next file still gets its turn. The item is the file name,
        // with the reason in brackets if there is one, as in "a.mp3 (read-only)".
        failedWrites_.append(reason.isEmpty() ? track.FileName()
                                              : track.FileName() + QStringLiteral(" (") + reason
                                                    + QLatin1Char(')'));
    }
}

// Covers a dialog closed before it was shown, where Qt accepts the event without calling done.
void EntryEditor::closeEvent(QCloseEvent *event)
{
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
    // Closing a visible dialog comes here twice, from closeEvent and then through done, so the
    // second call must do nothing.
    if (finished_)
        return;
    finished_ = true;
    if (browserAlive_)
        browser_.SetTrackListEnabled(true);
}
