#pragma once

#include "FileNameIndex.h"
#include "FilePathParts.h"
#include "TextPool.h"
#include "TrackInfo.h"
#include "TrackIterator.h"
#include "TrackSlabs.h"

#include <QHash>
#include <QString>

#include <vector>

// The library's collection in memory, private to the library's store: track records in
// insertion order under run-local keys "t1", "t2", ... . File-name and file-number lookups are
// answered from indexes kept up to date on every change, so intake can ask them once per file
// on huge libraries. Libraries run to a million entries: the indexes are kept small, and the
// texts that many entries share (names of artists and albums, genres, years, numbers, folder
// parts of the paths) are held once. A collection moves as a whole: a load may build one
// apart and hand it over.
class Tracks {
public:
    Tracks() = default;
    Tracks(Tracks &&) = default;
    Tracks &operator=(Tracks &&) = default;

    // Stores a record built beforehand under a new key; its texts join the pool.
    const TrackInfo &AddObj(TrackInfo track);
    // The same for a record whose shared texts were taken from Texts() already.
    const TrackInfo &AddShared(TrackInfo track);
    // The texts many records share, for readers that fill records themselves.
    TextPool &Texts() { return texts_; }

    // By key (letter case ignored); nullptr when the key is not stored.
    const TrackInfo *Item(const QString &key) const { return Item(TrackKey::FromText(key)); }
    const TrackInfo *Item(TrackKey key) const { return slotOf(key.Number()); }
    // By 1-based position in iteration order; nullptr when out of range.
    const TrackInfo *ItemAt(qint64 position) const;
    bool Remove(TrackKey key);
    qint64 Count() const { return static_cast<qint64>(slots_.size()) - removed_; }
    // The largest key number handed out; keys run from 1 in iteration order.
    qint64 LastKeyNumber() const { return static_cast<qint64>(slots_.size()); }
    // Puts the edited record in the place of the one under its key: its texts join the pool,
    // and a new path or file number is indexed. False when the key is not stored.
    bool Replace(TrackKey key, TrackInfo edited);
    void SetFileSize(TrackKey key, qint64 size);

    bool FileExists(const QString &path) const;
    // The last record in iteration order with exactly this file name, or nullptr.
    const TrackInfo *ByFile(const QString &path) const;
    // The first one, or nullptr.
    const TrackInfo *FirstWithFile(const QString &path) const;
    // Whether any file name is held by more than one record.
    bool HasRepeatedNames() const { return !sharedNames_.isEmpty(); }
    // One more than the largest file number; 1 when there is none above 0. Worked out again
    // here when a change may have taken the largest away, so a caller that shares the
    // collection between threads guards it.
    qint64 FreeFileNo() const;

    // Iteration in insertion order.
    using const_iterator = TrackIterator;
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

private:
    TrackInfo *slotOf(qint64 number) const;
    // Whether the stored record of that key number has the file name, for the index.
    auto holds() const
    {
        return [this](qint64 number, FilePathParts name) {
            return slots_[size_t(number - 1)]->FileNameParts() == name;
        };
    }
    static QString joined(FilePathParts name);
    const TrackInfo &store(TrackInfo &&track, bool shared);
    void shareTexts(TrackInfo &track);
    void indexName(FilePathParts name, qint64 number);
    void unindexName(FilePathParts name, qint64 number);
    void numberAdded(qint64 filenum);
    void numberGone(qint64 filenum);

    qint64 KeyCounter = 0;
    TrackSlabs records_;
    // Slot n - 1 holds the record of key number n (keys rise with every insertion, so the
    // slots are in insertion order); a removed record leaves an empty slot.
    TrackIterator::Slots slots_;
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
