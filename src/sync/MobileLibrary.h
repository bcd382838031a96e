#pragma once

#include "MobileSelection.h"
#include "PlayerStatus.h"
#include "SelectionCheck.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ActiveProfile;
class MobileAddJob;
class PlayerVolume;
class TrackInfo;
class LibraryStore;

// The mobile library: the selection destined for the player, its file (the default one or
// the inserted card's own), the player's space figures and the selection label. The desktop
// program shows it in RemoteLib and spaceLabel; velmora-cli drives it directly.
class MobileLibrary : public QObject {
    Q_OBJECT
public:
    // The player is the one at the profile's mount point; the library files live in
    // dataFolder.
    MobileLibrary(const LibraryStore &db, const ActiveProfile &profile, const PlayerVolume &volume,
                  QString dataFolder, QObject *parent = nullptr);
    // Ends an add still running.
    ~MobileLibrary() override;

    // Asked when a card without a library of its own is seen: create one for it? Only one
    // question is ever open; refreshes asked for meanwhile run after the answer.
    void SetCardQuestion(std::function<bool()> ask) { askCardLibrary_ = std::move(ask); }
    // Nothing is written to the data folder (a dry run): a card library the answer creates
    // is used, empty, without its file.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Every library entry's file was found on disk moments ago (start-up's prune has just
    // run): reading a mobile library file need not ask the disk again.
    void SetLibraryJustChecked(bool checked) { libraryJustChecked_ = checked; }
    // Whether the entries get the text a list shows (velmora-cli shows none, and a long
    // selection is read faster without).
    void SetEntryTexts(bool made) { entryTexts_ = made; }

    const MobileSelection &RemoteLib() const { return remoteLib_; }
    const PlayerStatus &Player() const { return player_; }
    // The sync's own readings between files: the card's allocation unit and free space.
    void SetClusterSize(qint64 clusterSize);
    void SetSpace(double totalSize, double freeSpace);
    // The card in the player counts as new: it is identified again at the next refresh.
    void ForgetCard();

    // Loads a mobile library file ("" = "RemoteDb.txt"). A missing file keeps the list.
    void ReadRemoteDB(const QString &name);
    // Writes the list to the file in use; false when that failed (the list is unchanged).
    bool WriteRemoteDB();
    // Switches to the card library of this serial, offering to create it.
    void OpenCardLibrary(const QString &serial);
    // Reads the player's volume figures and notices a changed card; false when unreadable.
    bool CheckRemoteSpace();
    // Sum of the sizes on disk of the listed tracks.
    double SelectionTotal() const;
    // Recomputes the selection label and announces it.
    void UpdateRemoteSelection();
    // The same from a size worked out elsewhere (a sync looks its entries up off this thread).
    void ShowSelectionSize(double total, bool known) { showSelection({total, known}); }
    void UpdateRmtStats();

    // The buttons. Add takes library keys in view order; Remove takes list keys.
    // Each returns false when the mobile library file could not be written.
    // StartAdd adds off this thread (MobileAddJob): the entries join the list as they are
    // found, and addFinished follows once the file is written and the figures are shown. The
    // caller keeps the selection's controls and the library locked meanwhile; a change of
    // the list ends an add still running. Add is the same, run to its end (velmora-cli, tests).
    void StartAdd(const QStringList &trackKeys);
    bool Add(const QStringList &trackKeys);
    bool Adding() const { return addJob_ != nullptr; }
    bool Remove(const QStringList &keys);
    bool RemoveAll();

    // Start-up: identify the card, pick its library or the default one and load it.
    void LoadAtStartup();
    // After a library rebuild: the library file in use again, then the refresh.
    void ReloadDefault();

    // Name of the file in use and its full path.
    static QString CardFileName(const QString &serial);
    QString FileInUse() const;

    const QString &StatsText() const { return statsText_; }
    const SelectionCheck &Check() const { return check_; }

signals:
    // The list was replaced or changed; views refill from RemoteLib().
    void entriesChanged();
    void statsChanged(const QString &text);
    // The selection check wants its message shown (SelectionCheck::Message).
    void selectionTooLarge();
    // An add has ended (or was ended by a later change); false when the file could not be
    // written.
    void addFinished(bool written);

private:
    struct SelectionSize;
    QString entryText(const TrackInfo &track) const;
    void afterChange(bool grew);
    void afterChange(bool grew, const SelectionSize &size);
    void showSelection(const SelectionSize &size);
    std::unique_ptr<MobileAddJob> makeAddJob(const QStringList &trackKeys);
    void finishAdd(MobileAddJob &job);
    void stopAdding();
    bool checkRemoteSpaceOnce();
    // False when the file is missing (the list is kept).
    bool readRemoteDB(const QString &name);
    QString dataFile(const QString &name) const;
    // The selection's size on the player; not known while some entry's file has not been
    // asked its size yet (start-up).
    struct SelectionSize {
        double total = 0;
        bool known = true;
    };
    SelectionSize selectionSize() const;

    const LibraryStore &db_;
    const ActiveProfile &profile_;
    const PlayerVolume &volume_;
    QString dataFolder_;
    PlayerStatus player_;
    std::function<bool()> askCardLibrary_;
    MobileSelection remoteLib_;
    SelectionCheck check_;
    QString statsText_;
    // The selection's size on the player as last worked out for the label.
    double selectionTotal_ = 0;
    // The file the last ReadRemoteDB read (start-up reads a file once).
    QString lastRead_;
    bool readOnly_ = false;
    bool libraryJustChecked_ = false;
    bool entryTexts_ = true;
    bool asking_ = false;
    bool refreshPending_ = false;
    bool forgetPending_ = false;
    std::unique_ptr<MobileAddJob> addJob_;
    // Counts the adds started: what an add sends after a later one began is dropped.
    quint64 adds_ = 0;
};
