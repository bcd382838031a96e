#include "LibraryStore.h"

#include "AlbumArtistIndex.h"
#include "DistinctTexts.h"
#include "LibraryProgress.h"
#include "RowGroups.h"
#include "TimedYield.h"
#include "Tracks.h"

#include <QFile>
#include <QThread>

namespace {

// Files the prune asks about between two chances for events to run.
constexpr size_t kFactsBatch = 4096;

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

LibraryStore::LibraryStore(QObject *parent) : LibraryStore(QString(), FileFactsQuery(), parent) {}

LibraryStore::~LibraryStore() = default;

void LibraryStore::assertOwnerThread() const
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "LibraryStore", "written from a thread that does not own it");
}

qint64 LibraryStore::Count() const
{
    return tracks_->Count();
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
    const QMutexLocker locked(&cachesLock_);
    return artists_->EntriesOf(albumArtist, *tracks_);
}

LibrarySelection::Result LibraryStore::Select(const LibrarySelection &selection) const
{
    LibrarySelection::Result result;
    DistinctTexts albums;
    RowGroups groups;
    const auto take = [&](const TrackInfo &track) {
        const int kind = selection.kindOf(track);
        if (kind < 0)
            return;
        if (selection.wantAlbums)
            albums.Add(track.Album);
        if (!selection.row || (selection.album && track.Album != *selection.album))
            return;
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
    TrackInfo edited = *stored;
    edit(edited);
    {
        const QWriteLocker locked(&lock_);
        tracks_->Replace(key, std::move(edited));
        const QMutexLocker index(&cachesLock_);
        artists_->Changed(*tracks_->Item(key));
    }
    file_.LibraryChanged();
    emit entryChanged(key);
    return true;
}

void LibraryStore::Adopt(std::unique_ptr<Tracks> collection)
{
    assertOwnerThread();
    {
        const QWriteLocker locked(&lock_);
        tracks_.swap(collection);
        const QMutexLocker index(&cachesLock_);
        artists_->Reset();
    }
    // The library held before goes here, with the lock released.
    collection.reset();
    emit libraryReplaced();
}

LibraryStore::ReadResult LibraryStore::ReadDatabase(const QString &fixNames, const std::function<void()> &yield)
{
    assertOwnerThread();
    auto loaded = std::make_unique<Tracks>();
    const ReadResult result = file_.ReadDatabase(*loaded, fixNames, yield);
    // A file that fails part way keeps what was read; the others load all or nothing.
    if (result == ReadResult::Loaded || loaded->Count() > 0)
        Adopt(std::move(loaded));
    return result;
}

bool LibraryStore::ReadFrom(QIODevice &device, const QString &fixNames, const std::function<void()> &yield)
{
    assertOwnerThread();
    auto loaded = std::make_unique<Tracks>();
    bool recognised = false;
    file_.ReadFrom(device, *loaded, recognised, fixNames, yield);
    if (recognised)
        Adopt(std::move(loaded));
    return recognised;
}

bool LibraryStore::WriteDatabase()
{
    assertOwnerThread();
    return file_.WriteDatabase(*tracks_);
}

qint64 LibraryStore::PruneLibrary(LibraryProgress &progress, const std::function<void()> &yield,
                                  const KnownPresence &known)
{
    assertOwnerThread();
    file_.ForgetFileTimes();
    if (Count() == 0)
        return 0;
    progress.SetCount(0, Count());
    TimedYield yieldNow(yield);
    std::vector<TrackKey> marked;
    // Repeats are rare: without any, no entry needs looking up by its name.
    const bool repeats = tracks_->HasRepeatedNames();
    std::vector<TrackKey> batch;
    std::vector<QString> names;
    // A batch is asked about and judged with no events running, so its entries stay put.
    const auto judge = [&] {
        const std::vector<std::optional<FileFacts>> facts = file_.FactsOf(names, known);
        {
            const QWriteLocker locked(&lock_);
            for (size_t i = 0; i < batch.size(); ++i)
                tracks_->SetFileSize(batch[i], facts[i] ? facts[i]->size : 0);
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            if (file_.KeepsFileTimes())
                file_.KeepFileTime(batch[i], facts[i] ? facts[i]->mtimeNs : 0);
            const TrackInfo *first = repeats ? tracks_->FirstWithFile(names[i]) : nullptr;
            if (!facts[i] || (first && first->Key != batch[i]))
                marked.push_back(batch[i]);
            progress.IncCount();
        }
        batch.clear();
        names.clear();
        yieldNow();
    };
    for (const TrackInfo &track : *tracks_) {
        batch.push_back(track.Key);
        names.push_back(track.FileName());
        if (batch.size() >= kFactsBatch)
            judge();
    }
    judge();
    emit sizesKnown();
    for (const TrackKey key : marked) {
        Remove(key);
        yieldNow();
    }
    if (file_.NeedsWrite())
        WriteDatabase();
    return static_cast<qint64>(marked.size());
}
