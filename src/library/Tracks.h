#pragma once

#include "FileNameIndex.h"
#include "TextPool.h"
#include "TrackInfo.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// The local library in memory: track records in insertion order under run-local keys
// "t1", "t2", ... . File-name and file-number lookups are answered from indexes kept up to
// date on every change, so intake can ask them once per file on huge libraries. Libraries
// run to a million entries: the indexes are kept small, and the texts that many entries
// share (names of artists and albums, genres, years, numbers) are held once.
class Tracks {
public:
    Tracks() = default;
    Tracks(const Tracks &) = delete;
    Tracks &operator=(const Tracks &) = delete;
    ~Tracks();

    QString GetKey();
    // Creates an empty record under a new key and returns it.
    TrackInfo &Add();
    // Stores a record built beforehand under a new key.
    TrackInfo &AddObj(std::unique_ptr<TrackInfo> nTrack);
    // The same for a record whose shared texts were taken from Texts() already.
    TrackInfo &AddShared(std::unique_ptr<TrackInfo> nTrack);
    // The texts many records share, for readers that fill records themselves.
    TextPool &Texts() { return texts_; }

    // By key (letter case ignored); nullptr when the key is not stored.
    TrackInfo *Item(const QString &key) const;
    TrackInfo *Item(TrackKey key) const { return slotOf(key.Number()); }
    // By 1-based position in iteration order; nullptr when out of range.
    TrackInfo *ItemAt(qint64 position) const;
    bool Remove(const QString &key);
    qint64 Count() const { return static_cast<qint64>(slots_.size()) - removed_; }

    bool FileExists(const QString &fName) const;
    // The last record in iteration order with exactly this file name, or nullptr.
    TrackInfo *ByFile(const QString &fName) const;
    // The first one, or nullptr.
    TrackInfo *FirstWithFile(const QString &fName) const;
    // Whether any file name is held by more than one record.
    bool HasRepeatedNames() const { return !sharedNames_.isEmpty(); }
    // One more than the largest file number; 1 when there is none above 0.
    qint64 FreeFileNo() const;

    // Iteration in insertion order.
    class const_iterator {
    public:
        using Slots = std::vector<std::unique_ptr<TrackInfo>>;
        const_iterator(const Slots *records, size_t at) : slots_(records), at_(at) { skipRemoved(); }
        TrackInfo &operator*() const { return *(*slots_)[at_]; }
        TrackInfo *operator->() const { return (*slots_)[at_].get(); }
        const_iterator &operator++()
        {
            ++at_;
            skipRemoved();
            return *this;
        }
        bool operator==(const const_iterator &other) const { return at_ == other.at_; }

    private:
        void skipRemoved()
        {
            while (at_ < slots_->size() && !(*slots_)[at_])
                ++at_;
        }
        const Slots *slots_;
        size_t at_;
    };
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

private:
    friend class TrackInfo;
    void fileNameChanging(const TrackInfo &track, FilePathParts newName);
    void filenumChanging(const TrackInfo &track, qint64 newNumber);
    static qint64 keyNumber(const QString &key);
    TrackInfo *slotOf(qint64 number) const;
    // Whether the stored record of that key number has the file name, for the index.
    auto holds() const
    {
        return [this](qint64 number, FilePathParts name) {
            return slots_[size_t(number - 1)]->FileNameParts() == name;
        };
    }
    static QString joined(FilePathParts name);
    TrackInfo &store(std::unique_ptr<TrackInfo> track, bool shared);
    void shareTexts(TrackInfo &track);
    void indexName(FilePathParts name, qint64 number);
    void unindexName(FilePathParts name, qint64 number);
    void numberAdded(qint64 filenum);
    void numberGone(qint64 filenum);

    qint64 KeyCounter = 0;
    // Slot n - 1 holds the record of key number n (keys rise with every insertion, so the
    // slots are in insertion order); a removed record leaves an empty slot.
    std::vector<std::unique_ptr<TrackInfo>> slots_;
    qint64 removed_ = 0;
    // File name -> key number of the last record holding it. The rare names that several
    // records hold list all their numbers, ascending, in sharedNames_.
    FileNameIndex byName_;
    QHash<QString, std::vector<qint64>> sharedNames_;
    // The largest file number, worked out again only when it may have gone.
    mutable qint64 maxFilenum_ = 0;
    mutable bool maxStale_ = false;
    TextPool texts_;
};
