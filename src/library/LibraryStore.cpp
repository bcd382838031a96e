/*
 * Keeps the entries, the album-artist index and the library file in step. An edit by the owner
 * changes the collection under the exclusive lock, and only after releasing it marks the file as
 * out of date. Whole libraries are built apart and come in through Adopt, which also clears the
 * index. The file check gathers facts batch by batch and removes entries only at the end. Where
 * both locks are needed, lock_ is taken before cachesLock_, the order a reader inside ReadShared
 * follows too, so the two cannot deadlock.
 */
#include "LibraryStore.h"

#include "AlbumArtistIndex.h"
#include "DistinctTexts.h"
#include "LibraryProgress.h"
#include "RowGroups.h"
#include "Tracks.h"

#include <QFile>
#include <QThread>

#include <algorithm>

namespace {

// Files the check asks about in one batch.
constexpr size_t kFactsBatch = 4096;
// Entries a write from another thread reads under one hold of the shared lock.
constexpr qint64 kWriteBatch = 2048;

} // namespace

LibraryStore::LibraryStore(QString path, FileFactsQuery fileFacts, QObject *parent)
    : QObject(parent), tracks_(std::make_unique<Tracks>()), file_(std::move(path), std::move(fileFacts)),
      artists_(std::make_unique<AlbumArtistIndex>())
{
}

LibraryStore::LibraryStore(QString path, FileSizeQuery fileSize, QObject *parent)
    : QObject(parent), tracks_(std::make_unique<Tracks>()), file_(std::move(path), std::move(fileSize)),
      artists_(std::make_unique<AlbumArtistIndex>())
{
}

// The query's type is spelled out because a bare {} would fit both of the other constructors.
LibraryStore::LibraryStore(QObject *parent) : LibraryStore(QString(), FileFactsQuery(), parent) {}

// Defined here because the header only declares Tracks and AlbumArtistIndex, and the unique_ptr
// members need the complete types to delete them.
LibraryStore::~LibraryStore() = default;

void LibraryStore::assertOwnerThread() const
{
    // Q_ASSERT_X does nothing in builds with QT_NO_DEBUG, so there the thread rule rests on the
    // callers.
    Q_ASSERT_X(QThread::currentThread() == thread(), "LibraryStore", "written from a thread that does not own it");
}

qint64 LibraryStore::Count() const
{
    return tracks_->Count();
}

qint64 LibraryStore::LastKeyNumber() const
{
    return tracks_->LastKeyNumber();
}

const TrackInfo *LibraryStore::Item(const QString &key) const
{
    return tracks_->Item(key);
}

const TrackInfo *LibraryStore::Item(TrackKey key) const
{
    return tracks_->Item(key);
}

const TrackInfo *LibraryStore::ItemAt(qint64 position) const
{
    return tracks_->ItemAt(position);
}

bool LibraryStore::FileExists(const QString &path) const
{
    return tracks_->FileExists(path);
}

const TrackInfo *LibraryStore::ByFile(const QString &path) const
{
    return tracks_->ByFile(path);
}

qint64 LibraryStore::FreeFileNo() const
{
    const QMutexLocker locked(&cachesLock_);
    return tracks_->FreeFileNo();
}

TrackIterator LibraryStore::begin() const
{
    return tracks_->begin();
}

TrackIterator LibraryStore::end() const
{
    return tracks_->end();
}

QList<QString> LibraryStore::AlbumArtists() const
{
    // The pass that lists the album artists also notes where their entries are.
    const QMutexLocker locked(&cachesLock_);
    artists_->Build(*tracks_);
    return artists_->Names();
}

std::vector<const TrackInfo *> LibraryStore::EntriesOf(const QString &albumArtist) const
{
    // The mutex is not recursive, so no caller may already hold it; Select therefore calls this
    // without locking anything itself.
    const QMutexLocker locked(&cachesLock_);
    return artists_->EntriesOf(albumArtist, *tracks_);
}

// Makes one pass over either the chosen artist's entries or the whole library. With entries of
// kinds 0, 0 and -1 on albums A, B and A, and B as the chosen album, the result lists albums A and
// B but hands out one row, so rowsOfKind[0] is 1.
LibrarySelection::Result LibraryStore::Select(const LibrarySelection &selection) const
{
    LibrarySelection::Result result;
    DistinctTexts albums;
    RowGroups groups;
    const auto take = [&](const TrackInfo &track) {
        const int kind = selection.kindOf(track);
        if (kind < 0)
            return;
        // Albums are gathered before the album filter below, so choosing one album narrows the
        // rows without shortening the album list.
        if (selection.wantAlbums)
            albums.Add(track.Album);
        if (!selection.row || (selection.album && track.Album != *selection.album))
            return;
        // The kind is used as an array index, so kindOf must stay below kKinds. Counting and group
        // numbering come after the filters, so rows left out use up no group number.
        ++result.rowsOfKind[static_cast<size_t>(kind)];
        const quint32 album = groups.AlbumOf(track);
        selection.row(track, album, groups.TrackNoOf(track));
    };
    if (selection.albumArtist) {
        for (const TrackInfo *track : EntriesOf(*selection.albumArtist))
            take(*track);
    } else {
        for (const TrackInfo &track : *tracks_)
            take(track);
    }
    result.albums = albums.Take();
    return result;
}

TrackKey LibraryStore::Add(TrackInfo entry)
{
    assertOwnerThread();
    TrackKey key;
    {
        const QWriteLocker locked(&lock_);
        const TrackInfo &stored = tracks_->AddObj(std::move(entry));
        // The key is copied out because the reference to the stored entry is meant for use under
        // the lock only, while the signal and the return value come after it.
        key = stored.Key;
        const QMutexLocker index(&cachesLock_);
        artists_->Added(stored);
    }
    file_.LibraryChanged();
    emit entryAdded(key);
    return key;
}

bool LibraryStore::Remove(TrackKey key)
{
    assertOwnerThread();
    // An unknown key leaves before the signal, so receivers hear only of entries they can still
    // look up.
    if (!tracks_->Item(key))
        return false;
    emit entryAboutToBeRemoved(key);
    {
        // The album-artist index drops a removed entry when it next hands out its artist's.
        const QWriteLocker locked(&lock_);
        tracks_->Remove(key);
    }
    file_.LibraryChanged();
    return true;
}

bool LibraryStore::Change(TrackKey key, const std::function<void(TrackInfo &entry)> &edit)
{
    assertOwnerThread();
    const TrackInfo *stored = tracks_->Item(key);
    if (!stored)
        return false;
    // The edit runs on the copy before the lock is taken, so other threads can go on reading the
    // old entry however long it takes.
    TrackInfo edited = *stored;
    edit(edited);
    {
        const QWriteLocker locked(&lock_);
        tracks_->Replace(key, std::move(edited));
        const QMutexLocker index(&cachesLock_);
        // The entry is looked up again because edited has been moved from and no longer holds the
        // texts the index needs.
        artists_->Changed(*tracks_->Item(key));
    }
    file_.LibraryChanged();
    emit entryChanged(key);
    return true;
}

// The collection must not be null, since the reading methods use tracks_ without a check. The file
// is not marked as changed here.
void LibraryStore::Adopt(std::unique_ptr<Tracks> collection)
{
    assertOwnerThread();
    {
        const QWriteLocker locked(&lock_);
        tracks_.swap(collection);
        const QMutexLocker index(&cachesLock_);
        // The index notes where entries of the old library are, so it is cleared within the same
        // hold as the swap; otherwise a reader could be handed entries that are about to be freed.
        artists_->Reset();
    }
    // The library held before goes here, with the lock released.
    collection.reset();
    emit libraryReplaced();
}

LibraryStore::ReadResult LibraryStore::ReadDatabase(const QString &fixNames)
{
    assertOwnerThread();
    BeginLoad();
    auto loaded = std::make_unique<Tracks>();
    const ReadResult result = LoadFile(*loaded, fixNames, {});
    FinishLoad(result, std::move(loaded));
    return result;
}

void LibraryStore::FinishLoad(ReadResult result, std::unique_ptr<Tracks> loaded)
{
    assertOwnerThread();
    // The read is ended before Adopt sends libraryReplaced, so its receivers no longer find the
    // file in the middle of a load. A result other than Loaded with no entries leaves the held
    // library alone and sends no signal.
    file_.FinishRead(result);
    // A file that fails part way keeps what was read; the others load all or nothing.
    if (result == ReadResult::Loaded || loaded->Count() > 0)
        Adopt(std::move(loaded));
}

bool LibraryStore::ReadFrom(QIODevice &device, const QString &fixNames)
{
    assertOwnerThread();
    auto loaded = std::make_unique<Tracks>();
    bool recognised = false;
    LibraryDatabase::ReadFrom(device, *loaded, recognised, fixNames);
    if (recognised)
        Adopt(std::move(loaded));
    return recognised;
}

bool LibraryStore::WriteDatabase()
{
    assertOwnerThread();
    return file_.WriteDatabase(*tracks_);
}

LibraryStore::SharedWrite LibraryStore::WriteDatabaseShared(const StopRequest &stop)
{
    SharedWrite result;
    // Taken before the first entry is read: a change made during the write then belongs to a later
    // generation, and the file still counts as due for writing.
    result.generation = file_.Generation();
    qint64 next = 1;
    result.written = file_.WriteLines([&](QByteArray &lines) {
        return ReadShared([&](const LibraryStore &store) {
            const qint64 last = store.LastKeyNumber();
            // Each hold covers at most 2048 key numbers, and the last key is read anew each time
            // because the owner may add entries in between. With 5000 keys the holds cover 1 to
            // 2048, 2049 to 4096 and 4097 to 5000; next is then 5001, which ends the write. Keys
            // of removed entries are skipped.
            for (const qint64 end = std::min(last + 1, next + kWriteBatch); next < end; ++next) {
                if (const TrackInfo *track = store.Item(TrackKey(next))) {
                    lines += track->WriteString().toUtf8();
                    lines += "\r\n";
                }
            }
            return next <= last;
        });
    }, stop);
    return result;
}

// Each key is paired with the fact at the same index, so both lists need the same length. Sizes
// are set first under the lock; the second pass only reads, which the owner may do without one.
void LibraryStore::ApplyFileFacts(const std::vector<TrackKey> &keys,
                                  const std::vector<std::optional<FileFacts>> &facts, std::vector<TrackKey> &drop)
{
    assertOwnerThread();
    {
        const QWriteLocker locked(&lock_);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!tracks_->Item(keys[i]))
                continue;
            // A file that has gone gets size 0, so its entry no longer counts as not asked.
            tracks_->SetFileSize(keys[i], facts[i] ? facts[i]->size : 0);
            // Under the lock: a sync on another thread reads the checked times.
            if (file_.KeepsFileTimes())
                file_.KeepFileTime(keys[i], facts[i] ? facts[i]->mtimeNs : 0);
        }
    }
    // Repeats are rare: without any, no entry needs looking up by its name.
    const bool repeats = tracks_->HasRepeatedNames();
    for (size_t i = 0; i < keys.size(); ++i) {
        const TrackInfo *track = tracks_->Item(keys[i]);
        if (!track)
            continue;
        // If entries 3, 7 and 9 share one path and 3 is the first, 7 and 9 are dropped and 3
        // stays; if the file is gone, all three go.
        const TrackInfo *first = repeats ? tracks_->FirstWithFile(track->FileName()) : nullptr;
        if (!facts[i] || (first && first->Key != keys[i]))
            drop.push_back(keys[i]);
    }
}

void LibraryStore::FinishCheck(const std::vector<TrackKey> &drop)
{
    assertOwnerThread();
    emit sizesKnown();
    // Removal waits until every batch is judged, so a first entry is still there to be compared
    // with its repeats. A key that has gone meanwhile just makes Remove return false.
    for (const TrackKey key : drop)
        Remove(key);
}

qint64 LibraryStore::PruneLibrary(LibraryProgress &progress, const KnownPresence &known)
{
    assertOwnerThread();
    BeginCheck();
    if (Count() == 0)
        return 0;
    progress.SetCount(0, Count());
    std::vector<TrackKey> drop;
    std::vector<TrackKey> batch;
    std::vector<QString> names;
    const auto judge = [&] {
        // This runs while the loop below is still walking the collection, so it may set sizes but
        // must not add or remove entries.
        ApplyFileFacts(batch, FactsOf(names, known), drop);
        for (size_t i = 0; i < batch.size(); ++i)
            progress.IncCount();
        batch.clear();
        names.clear();
    };
    for (const TrackInfo &track : *tracks_) {
        batch.push_back(track.Key);
        names.push_back(track.FileName());
        if (batch.size() >= kFactsBatch)
            judge();
    }
    // Judges the remainder: 10000 entries make two batches of 4096 and this one of 1808. After an
    // exact multiple the batch is empty and nothing is judged.
    judge();
    FinishCheck(drop);
    if (file_.NeedsWrite())
        WriteDatabase();
    return static_cast<qint64>(drop.size());
}
