#include "Tracks.h"

#include <algorithm>

Tracks::~Tracks()
{
    for (auto &entry : entries_)
        entry.second->owner_ = nullptr;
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
    nTrack->Key = GetKey();
    return store(std::move(nTrack));
}

TrackInfo &Tracks::store(std::unique_ptr<TrackInfo> track)
{
    const qint64 number = KeyCounter;
    track->owner_ = this;
    indexName(track->fileName_, number);
    indexFilenum(track->filenum_);
    TrackInfo &stored = *track;
    entries_.emplace(number, std::move(track));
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

TrackInfo *Tracks::Item(const QString &key) const
{
    const auto it = entries_.find(keyNumber(key));
    return it == entries_.end() ? nullptr : it->second.get();
}

TrackInfo *Tracks::ItemAt(qint64 position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    auto it = entries_.begin();
    std::advance(it, position - 1);
    return it->second.get();
}

bool Tracks::Remove(const QString &key)
{
    const auto it = entries_.find(keyNumber(key));
    if (it == entries_.end())
        return false;
    unindexName(it->second->fileName_, it->first);
    unindexFilenum(it->second->filenum_);
    it->second->owner_ = nullptr;
    entries_.erase(it);
    return true;
}

bool Tracks::FileExists(const QString &fName) const
{
    return byName_.contains(fName);
}

TrackInfo *Tracks::ByFile(const QString &fName) const
{
    const auto it = byName_.constFind(fName);
    if (it == byName_.constEnd())
        return nullptr;
    return entries_.at(it->back()).get();
}

qint64 Tracks::FreeFileNo() const
{
    if (filenums_.empty() || filenums_.rbegin()->first <= 0)
        return 1;
    return filenums_.rbegin()->first + 1;
}

void Tracks::fileNameChanging(const TrackInfo &track, const QString &newName)
{
    const qint64 number = keyNumber(track.Key);
    unindexName(track.fileName_, number);
    indexName(newName, number);
}

void Tracks::filenumChanging(const TrackInfo &track, qint64 newNumber)
{
    unindexFilenum(track.filenum_);
    indexFilenum(newNumber);
}

void Tracks::indexName(const QString &name, qint64 number)
{
    std::vector<qint64> &numbers = byName_[name];
    numbers.insert(std::upper_bound(numbers.begin(), numbers.end(), number), number);
}

void Tracks::unindexName(const QString &name, qint64 number)
{
    const auto it = byName_.find(name);
    if (it == byName_.end())
        return;
    std::vector<qint64> &numbers = *it;
    const auto pos = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (pos != numbers.end() && *pos == number)
        numbers.erase(pos);
    if (numbers.empty())
        byName_.erase(it);
}

void Tracks::indexFilenum(qint64 filenum)
{
    ++filenums_[filenum];
}

void Tracks::unindexFilenum(qint64 filenum)
{
    const auto it = filenums_.find(filenum);
    if (it != filenums_.end() && --it->second == 0)
        filenums_.erase(it);
}
