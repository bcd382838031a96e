#pragma once

#include "LibraryDatabase.h"
#include "LibrarySelection.h"
#include "TrackInfo.h"
#include "TrackIterator.h"
#include "TrackKey.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AlbumArtistIndex;
class LibraryProgress;
class QIODevice;
class Tracks;

// The local library: its entries in memory and its file, Db.txt. Every part of the program
// asks the store about the library and changes it through the store, which keeps its
// indexes (file names, file numbers, album artists) and tells of every change by a signal.
// Stored entries are read only; a change goes through Change, Add or Remove.
//
// Threads. The thread that makes the store owns it. Only the owner writes (adds, removes,
// changes, loads, prunes), and the owner reads freely, without a lock. Every write takes the
// exclusive side of the store's lock, once per batch (a load hands over the whole library in
// one step, a prune sets each batch of sizes at once), and the signals go out afterwards, on
// the owner thread, with the lock released. Any other thread reads only inside ReadShared,
// which holds the shared side of the lock while its callback runs: keep each such batch
// short, since the owner's writes wait for it, and name entries by key from one batch to the
// next, never by pointer (an entry may change or go in between). Work the owner hands to
// helper threads and waits for within one of its own calls (the prune's questions to the
// file system, naming a selection for the player) reads as the owner does. ReadShared's
// callback runs under the lock and must not write to the store; Change's edit works on a copy
// of the entry and must not call the store either. Long work (a load, the check of the files,
// a write of Db.txt) runs as jobs that read apart and hand their results to the owner in
// batches.
class LibraryStore : public QObject {
    Q_OBJECT
public:
    using ReadResult = LibraryDatabase::ReadResult;
    using FileFacts = LibraryDatabase::FileFacts;
    using FileFactsQuery = LibraryDatabase::FileFactsQuery;
    using FileSizeQuery = LibraryDatabase::FileSizeQuery;
    using KnownPresence = LibraryDatabase::KnownPresence;

    // The library kept in the file at path; the prune asks the files their facts (or sizes).
    LibraryStore(QString path, FileFactsQuery fileFacts, QObject *parent = nullptr);
    LibraryStore(QString path, FileSizeQuery fileSize, QObject *parent = nullptr);
    // A library in memory only, without a file.
    explicit LibraryStore(QObject *parent = nullptr);
    ~LibraryStore() override;

    // Runs reader on this store with the shared side of the lock held: the one way for a
    // thread other than the owner to read.
    template <typename Reader>
    decltype(auto) ReadShared(Reader &&reader) const
    {
        const QReadLocker locked(&lock_);
        return std::forward<Reader>(reader)(*this);
    }

    // --- Reading ---------------------------------------------------------------------------
    qint64 Count() const;
    // By key (the "t" in either case); nullptr when the library holds no such entry.
    const TrackInfo *Item(const QString &key) const;
    const TrackInfo *Item(TrackKey key) const;
    // By 1-based position in library order; nullptr when out of range.
    const TrackInfo *ItemAt(qint64 position) const;
    // Whether an entry has exactly this path (letter case counts), and the last such entry.
    bool FileExists(const QString &path) const;
    const TrackInfo *ByFile(const QString &path) const;
    // One more than the largest file number; 1 when there is none above 0.
    qint64 FreeFileNo() const;
    // The entries in library order (the order they joined).
    TrackIterator begin() const;
    TrackIterator end() const;

    // Every non-empty album artist, each once, in the order first met.
    QList<QString> AlbumArtists() const;
    // The album artist's entries, in library order.
    std::vector<const TrackInfo *> EntriesOf(const QString &albumArtist) const;
    // The albums and the track-list rows of a choice in the browser's lists.
    LibrarySelection::Result Select(const LibrarySelection &selection) const;

    // --- Writing (the owner thread only) ------------------------------------------------------
    // Stores the entry under a new key, which it returns.
    TrackKey Add(TrackInfo entry);
    // False when the library holds no such entry.
    bool Remove(TrackKey key);
    // Runs edit on a copy of the entry and stores the result: the texts are shared again and
    // a new path or file number is indexed. The key stays. False when the library holds no
    // such entry (edit is not run then).
    bool Change(TrackKey key, const std::function<void(TrackInfo &entry)> &edit);
    // Takes a whole library built apart (a load on another thread, say) in place of the one
    // held, in one step.
    void Adopt(std::unique_ptr<Tracks> collection);

    // --- Db.txt ------------------------------------------------------------------------------
    const QString &DatabasePath() const { return file_.path(); }
    using StopRequest = LibraryDatabase::StopRequest;
    // Loads the file in place of the library held; the entries' sizes are not asked yet
    // (TrackInfo::kSizeNotAsked): the check asks them. Names are fixed as the FixNames
    // setting says. A missing file, one that cannot be read or one whose first line is not
    // the version line loads nothing; the last two are kept as Db.txt.bak when first
    // replaced, and a file that fails part way keeps what was read. LibraryLoadJob does the
    // same off the owner thread, in the three steps below.
    ReadResult ReadDatabase(const QString &fixNames);
    // Owner: from here until FinishLoad every write of the file is refused.
    void BeginLoad() { file_.BeginRead(); }
    // Any thread: reads the file into a collection of its own, to be handed over.
    ReadResult LoadFile(Tracks &loaded, const QString &fixNames, const StopRequest &stop) const
    {
        return file_.ReadFile(loaded, fixNames, stop);
    }
    // Owner: takes what LoadFile read (as ReadDatabase would) and lets writes through again.
    void FinishLoad(ReadResult result, std::unique_ptr<Tracks> loaded);
    // The same from a stream holding the file's bytes; false (nothing loaded) when its first
    // line is not the version line.
    bool ReadFrom(QIODevice &device, const QString &fixNames);
    // Rewrites the file from the library. On failure the old file stays whole and false is
    // returned. Refused while the file is being read (a half-loaded library must not replace
    // it).
    bool WriteDatabase();
    // The same from any thread, reading the library in short batches through ReadShared;
    // the owner then hands the generation to DatabaseWritten. Entries that change meanwhile
    // are written as found; the change asks for another write.
    struct SharedWrite {
        bool written = false;
        quint64 generation = 0;
    };
    SharedWrite WriteDatabaseShared(const StopRequest &stop);
    void DatabaseWritten(quint64 generation) { file_.Written(generation); }
    // The file may not hold what the library holds (it is missing, not one of ours, or the
    // library changed since): the next write must not be skipped.
    bool NeedsWrite() const { return file_.NeedsWrite(); }

    // --- The check of every entry's file -------------------------------------------------------
    // Drops entries whose file has gone and exact repeats of a path met before (paths that
    // differ only in letter case are different files), then writes the file when that changed
    // the library. Each file is asked once, for its size and whether it is there; sizesKnown
    // tells when every size is known. known, when set, tells of files a folder listing has
    // just shown: only the files it has no answer for are asked, and those it says are there
    // keep their size unasked. Returns the number of entries dropped. LibraryCheckJob does
    // the same with the questions off the owner thread, in the steps below.
    qint64 PruneLibrary(LibraryProgress &progress, const KnownPresence &known = {});
    // The largest key number handed out: keys run from 1 in library order.
    qint64 LastKeyNumber() const;
    // Any thread: the facts of these files.
    std::vector<std::optional<FileFacts>> FactsOf(const std::vector<QString> &files, const KnownPresence &known) const
    {
        return file_.FactsOf(files, known);
    }
    // Owner: starts a check (forgets the times of the last one).
    void BeginCheck() { file_.ForgetFileTimes(); }
    // Owner: sets the sizes the check found and adds to drop the entries whose file is gone
    // or repeats one met before. Entries gone since they were asked are passed over.
    void ApplyFileFacts(const std::vector<TrackKey> &keys, const std::vector<std::optional<FileFacts>> &facts,
                        std::vector<TrackKey> &drop);
    // Owner: every size is known (sizesKnown goes out), then the entries to drop go.
    void FinishCheck(const std::vector<TrackKey> &drop);
    // Whether the prune keeps each file's modification time for a sync that follows at once
    // (velmora-cli sync); off, the library holds none, which saves 8 bytes an entry.
    void KeepFileTimes(bool keep) { file_.KeepFileTimes(keep); }
    // The entry's file's modification time (ns since the epoch) as the last prune found it;
    // none when times are not kept or the prune did not ask this entry.
    std::optional<qint64> CheckedFileTime(const TrackInfo &track) const { return file_.CheckedFileTime(track.Key); }
    // What the desktop program says, once, when the file could not be read.
    static QString UnreadableMessage(const QString &path) { return LibraryDatabase::UnreadableMessage(path); }
    static QString BackupPath(const QString &path) { return LibraryDatabase::BackupPath(path); }

signals:
    // Each sent once the change is made, on the owner thread; the removal's while the entry
    // is still held.
    void entryAdded(TrackKey key);
    void entryAboutToBeRemoved(TrackKey key);
    void entryChanged(TrackKey key);
    // A load (or Adopt) replaced the whole library.
    void libraryReplaced();
    // The prune has asked every entry's file its size.
    void sizesKnown();

private:
    void assertOwnerThread() const;

    // Guards the entries and their indexes: shared for other threads' reads, exclusive for
    // the owner's writes.
    mutable QReadWriteLock lock_;
    std::unique_ptr<Tracks> tracks_;
    LibraryDatabase file_;
    // What is worked out on first use (the album-artist index, the largest file number after
    // a removal) may be worked out by a reader under the shared lock: this keeps two readers
    // from doing it at once.
    mutable QMutex cachesLock_;
    std::unique_ptr<AlbumArtistIndex> artists_;
};
