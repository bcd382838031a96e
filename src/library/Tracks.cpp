#include "Tracks.h"

#include <algorithm>

Tracks::~Tracks()
{
    for (auto &slot : slots_) {
        if (slot)
            slot->owner_ = nullptr;
    }
}

QString Tracks::GetKey()
{
    ++KeyCounter;
    return QLatin1Char('t') + QString::number(KeyCounter);
}

TrackInfo &Tracks::Add()
{
    return AddObj(std::make_unique<TrackInfo>());
}

TrackInfo &Tracks::AddObj(std::unique_ptr<TrackInfo> nTrack)
{
    ++KeyCounter;
    nTrack->Key = TrackKey(KeyCounter);
    return store(std::move(nTrack), false);
}

TrackInfo &Tracks::AddShared(std::unique_ptr<TrackInfo> nTrack)
{
    ++KeyCounter;
    nTrack->Key = TrackKey(KeyCounter);
    return store(std::move(nTrack), true);
}

void Tracks::shareTexts(TrackInfo &track)
{
    for (SharedText *text : {&track.folder_, &track.Artist, &track.AlbumArtist, &track.Album, &track.Genre,
                             &track.Year, &track.trackNo_, &track.discNo_})
        texts_.Share(*text);
}

TrackInfo &Tracks::store(std::unique_ptr<TrackInfo> track, bool shared)
{
    const qint64 number = KeyCounter;
    track->owner_ = this;
    if (!shared)
        shareTexts(*track);
    indexName(track->FileNameParts(), number);
    numberAdded(track->filenum_);
    TrackInfo &stored = *track;
    // The new record's slot is its key number's; numbers handed out but never stored leave
    // empty slots, as removed records do.
    const qint64 skipped = number - 1 - static_cast<qint64>(slots_.size());
    slots_.resize(static_cast<size_t>(number));
    removed_ += skipped;
    slots_.back() = std::move(track);
    return stored;
}

qint64 Tracks::keyNumber(const QString &key)
{
    if (key.size() < 2 || key.at(0).toLower() != QLatin1Char('t'))
        return -1;
    bool ok = false;
    const qint64 number = key.mid(1).toLongLong(&ok);
    // Only the canonical spelling names a key ("t01" is not "t1").
    if (!ok || number <= 0 || QString::number(number) != key.mid(1))
        return -1;
    return number;
}

TrackInfo *Tracks::slotOf(qint64 number) const
{
    if (number < 1 || number > static_cast<qint64>(slots_.size()))
        return nullptr;
    return slots_[static_cast<size_t>(number - 1)].get();
}

TrackInfo *Tracks::Item(const QString &key) const
{
    return slotOf(keyNumber(key));
}

TrackInfo *Tracks::ItemAt(qint64 position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    if (removed_ == 0)
        return slots_[static_cast<size_t>(position - 1)].get();
    for (const auto &slot : slots_) {
        if (slot && --position == 0)
            return slot.get();
    }
    return nullptr;
}

bool Tracks::Remove(const QString &key)
{
    const qint64 number = keyNumber(key);
    TrackInfo *track = slotOf(number);
    if (!track)
        return false;
    unindexName(track->FileNameParts(), number);
    numberGone(track->filenum_);
    track->owner_ = nullptr;
    slots_[static_cast<size_t>(number - 1)].reset();
    ++removed_;
    return true;
}

bool Tracks::FileExists(const QString &fName) const
{
    return byName_.Find(FilePathParts::Of(fName), holds()) != 0;
}

TrackInfo *Tracks::ByFile(const QString &fName) const
{
    return slotOf(byName_.Find(FilePathParts::Of(fName), holds()));
}

TrackInfo *Tracks::FirstWithFile(const QString &fName) const
{
    const auto shared = sharedNames_.constFind(fName);
    if (shared != sharedNames_.constEnd())
        return slotOf(shared->front());
    return ByFile(fName);
}

qint64 Tracks::FreeFileNo() const
{
    if (maxStale_) {
        maxFilenum_ = 0;
        for (const auto &slot : slots_) {
            if (slot)
                maxFilenum_ = std::max(maxFilenum_, slot->filenum_);
        }
        maxStale_ = false;
    }
    return maxFilenum_ + 1;
}

void Tracks::fileNameChanging(const TrackInfo &track, FilePathParts newName)
{
    const qint64 number = track.Key.Number();
    unindexName(track.FileNameParts(), number);
    indexName(newName, number);
}

void Tracks::filenumChanging(const TrackInfo &track, qint64 newNumber)
{
    numberGone(track.filenum_);
    numberAdded(newNumber);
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
    numbers.insert(std::upper_bound(numbers.begin(), numbers.end(), number), number);
    byName_.Set(name, numbers.back(), holds());
}

void Tracks::unindexName(FilePathParts name, qint64 number)
{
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
    if (filenum > 0 && filenum >= maxFilenum_)
        maxStale_ = true;
}
