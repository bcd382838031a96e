/*
 * Keeps the slots, the name index, the largest file number and the text pool in step as records
 * come, go or change. The name index compares names by asking the stored records through holds(),
 * so a name has to leave it while its record still carries that name. Additions meet in store();
 * Remove and Replace take the old name out before they touch the record.
 */
#include "Tracks.h"

#include <algorithm>

const TrackInfo &Tracks::AddObj(TrackInfo track)
{
    ++KeyCounter;
    track.Key = TrackKey(KeyCounter);
    return store(std::move(track), false);
}

const TrackInfo &Tracks::AddShared(TrackInfo track)
{
    ++KeyCounter;
    track.Key = TrackKey(KeyCounter);
    return store(std::move(track), true);
}

void Tracks::shareTexts(TrackInfo &track)
{
    for (SharedText *text : {&track.folder_, &track.Artist, &track.AlbumArtist, &track.Album, &track.Genre,
                             &track.Year, &track.trackNo_, &track.discNo_})
        texts_.Share(*text);
}

const TrackInfo &Tracks::store(TrackInfo &&track, bool shared)
{
    const qint64 number = KeyCounter;
    if (!shared)
        shareTexts(track);
    // Name and file number are read here, before the record is moved into its slab.
    indexName(track.FileNameParts(), number);
    numberAdded(track.filenum_);
    // The new record's slot is its key number's; numbers handed out but never stored leave
    // empty slots, as removed records do.
    const qint64 skipped = number - 1 - static_cast<qint64>(slots_.size());
    slots_.resize(static_cast<size_t>(number), nullptr);
    // Count() is the slots less removed_, so gaps must be counted: number 5 after 3 slots adds 1.
    removed_ += skipped;
    slots_.back() = records_.Add(std::move(track));
    return *slots_.back();
}

TrackInfo *Tracks::slotOf(qint64 number) const
{
    // Number 0, from an empty key or a name the index did not find, ends here as nullptr.
    if (number < 1 || number > static_cast<qint64>(slots_.size()))
        return nullptr;
    return slots_[static_cast<size_t>(number - 1)];
}

const TrackInfo *Tracks::ItemAt(qint64 position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    if (removed_ == 0)
        return slots_[static_cast<size_t>(position - 1)];
    // With t2 removed, position 2 passes t1, skips the empty slot and returns t3.
    for (const TrackInfo *slot : slots_) {
        if (slot && --position == 0)
            return slot;
    }
    return nullptr;
}

bool Tracks::Remove(TrackKey key)
{
    const qint64 number = key.Number();
    const TrackInfo *track = slotOf(number);
    if (!track)
        return false;
    unindexName(track->FileNameParts(), number);
    numberGone(track->filenum_);
    records_.Remove(slots_[static_cast<size_t>(number - 1)]);
    slots_[static_cast<size_t>(number - 1)] = nullptr;
    ++removed_;
    return true;
}

bool Tracks::Replace(TrackKey key, TrackInfo edited)
{
    const qint64 number = key.Number();
    TrackInfo *track = slotOf(number);
    if (!track)
        return false;
    edited.Key = key;
    shareTexts(edited);
    // The index asks the stored record for its name, so the old name leaves before the
    // record changes and the new one joins after.
    const bool renamed = !(edited.FileNameParts() == track->FileNameParts());
    if (renamed)
        unindexName(track->FileNameParts(), number);
    // An edit that keeps the largest number still marks it stale, which costs one scan in the next
    // FreeFileNo().
    numberGone(track->filenum_);
    numberAdded(edited.filenum_);
    *track = std::move(edited);
    if (renamed)
        indexName(track->FileNameParts(), number);
    return true;
}

void Tracks::SetFileSize(TrackKey key, qint64 size)
{
    if (TrackInfo *track = slotOf(key.Number()))
        track->FileSize = size;
}

bool Tracks::FileExists(const QString &path) const
{
    return byName_.Find(FilePathParts::Of(path), holds()) != 0;
}

const TrackInfo *Tracks::ByFile(const QString &path) const
{
    return slotOf(byName_.Find(FilePathParts::Of(path), holds()));
}

const TrackInfo *Tracks::FirstWithFile(const QString &path) const
{
    // The lists are ascending, so the front is the earliest record; a name without a list has one
    // holder at most, which ByFile finds.
    const auto shared = sharedNames_.constFind(path);
    if (shared != sharedNames_.constEnd())
        return slotOf(shared->front());
    return ByFile(path);
}

qint64 Tracks::FreeFileNo() const
{
    if (maxStale_) {
        maxFilenum_ = 0;
        for (const TrackInfo *slot : slots_) {
            if (slot)
                maxFilenum_ = std::max(maxFilenum_, slot->filenum_);
        }
        maxStale_ = false;
    }
    return maxFilenum_ + 1;
}

QString Tracks::joined(FilePathParts name)
{
    return name.folder.toString().append(name.name);
}

void Tracks::indexName(FilePathParts name, qint64 number)
{
    const qint64 held = byName_.Find(name, holds());
    if (held == 0) {
        byName_.Set(name, number, holds());
        return;
    }
    std::vector<qint64> &numbers = sharedNames_[joined(name)];
    if (numbers.empty())
        numbers.push_back(held);
    // Replace can bring in a number lower than those listed, so it is inserted in order: t2
    // renamed to a name t5 holds gives 2, 5, and the index stays at 5.
    numbers.insert(std::upper_bound(numbers.begin(), numbers.end(), number), number);
    byName_.Set(name, numbers.back(), holds());
}

void Tracks::unindexName(FilePathParts name, qint64 number)
{
    // The joined path is built only when some name is repeated, which spares most removals a
    // string.
    const auto shared = sharedNames_.isEmpty() ? sharedNames_.end() : sharedNames_.find(joined(name));
    if (shared == sharedNames_.end()) {
        if (byName_.Find(name, holds()) == number)
            byName_.Erase(name, holds());
        return;
    }
    std::vector<qint64> &numbers = *shared;
    const auto pos = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (pos != numbers.end() && *pos == number)
        numbers.erase(pos);
    // A list holds at least two numbers between calls, so one is left here: when 5 leaves 2, 5,
    // the index goes back to 2 and the list is dropped. The erase comes last because numbers
    // refers into the hash.
    byName_.Set(name, numbers.back(), holds());
    if (numbers.size() == 1)
        sharedNames_.erase(shared);
}

void Tracks::numberAdded(qint64 filenum)
{
    maxFilenum_ = std::max(maxFilenum_, filenum);
}

void Tracks::numberGone(qint64 filenum)
{
    // Another record may hold the same number; the later scan then finds it again.
    if (filenum > 0 && filenum >= maxFilenum_)
        maxStale_ = true;
}
