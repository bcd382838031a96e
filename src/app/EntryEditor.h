#pragma once

#include "browser/EntryEdit.h"
#include "browser/EntryTags.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>

class LibraryBrowser;
class LibraryStore;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TrackInfo;
struct EditorFieldSet;

// The entry editor: corrects the fields of one selected library entry, or of several of one
// media type at once, and on Save updates the records, their rows, the database and, when
// asked, the MP3 files' tags. Not modal; the track list stays disabled while it is open.
class EntryEditor : public QDialog {
    Q_OBJECT
public:
    // The entries are changed in db, the library the browser shows.
    EntryEditor(LibraryStore &db, LibraryBrowser &browser, std::function<void()> writeDatabase,
                QWidget *parent = nullptr);

    // The edit command: nothing without a selected row, one entry for one row, a group for
    // more. Returns the open editor, or nullptr when none was opened.
    static EntryEditor *EditSelection(LibraryStore &db, LibraryBrowser &browser,
                                      std::function<void()> writeDatabase, QWidget *parent);

    void EditEntry(const TrackInfo &entry);
    // Returns false when the selection mixes media types (the editor then closes).
    bool EditMultiple(const TrackInfo &entry, qint64 count);

    // One entry, or a group of entries of one media type.
    enum class Mode { Single, Group };
    Mode mode = Mode::Single;
    qint64 selectedCount = 0;
    bool ArtistUnique = true;
    bool AlbumUnique = true;
    bool AlbumArtistUnique = true;

    QLabel *fileLabel;
    QLabel *albumArtistLabel;
    QLineEdit *AlbumArtist;
    QLabel *artistLabel;
    QLineEdit *Artist;
    QLabel *albumLabel;
    QLineEdit *Album;
    QLabel *discLabel;
    QComboBox *DiscNo;
    QLabel *yearLabel;
    QLineEdit *Year;
    QLabel *genreLabel;
    QComboBox *Genre;
    QLabel *trackNoLabel;
    QLineEdit *TrackNo;
    QLabel *titleLabel;
    QLineEdit *Title;
    QPushButton *Save;
    QCheckBox *UpdateID3;
    QGroupBox *mpegFrame;
    QLabel *mpegInfoLabel;

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void applyFieldSet(const EditorFieldSet &set);
    // The file label and the MPEG text wrap, and keep the room their text needs.
    void setFileText(const QString &text);
    void setMpegText(const QString &text);
    void showMpegSection();
    void showFields(const EntryEdit &shown);
    EntryEdit boxValues() const;
    void SaveClicked();
    void saveSingle(const TrackInfo &edited, const EntryEdit &values);
    void saveMultiple(const EntryEdit &values);
    void writeTags(const TrackInfo &track, const QString &progress);
    void finish();

    LibraryStore &db_;
    LibraryBrowser &browser_;
    // The main window may go first at shutdown.
    QPointer<LibraryBrowser> browserAlive_;
    std::function<void()> writeDatabase_;
    QString editedKey_;
    // The rows being edited, captured when the editor opened, in row order.
    QStringList selectedKeys_;
    QString shownYear_;
    EntryTags entryTags_;
    QStringList failedWrites_;
    bool finished_ = false;
};
