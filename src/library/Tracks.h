#pragma once

#include "TrackInfo.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <vector>

// The local library in memory: track records in insertion order under run-local keys
// "t1", "t2", ... . File-name and file-number lookups are answered from indexes kept up to
// date on every change, so intake can ask them once per file on huge libraries.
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

    // By key (letter case ignored); nullptr when the key is not stored.
    TrackInfo *Item(const QString &key) const;
    // By 1-based position in iteration order; nullptr when out of range.
    TrackInfo *ItemAt(qint64 position) const;
    bool Remove(const QString &key);
    qint64 Count() const { return static_cast<qint64>(entries_.size()); }

    bool FileExists(const QString &fName) const;
    // The last record in iteration order with exactly this file name, or nullptr.
    TrackInfo *ByFile(const QString &fName) const;
    // One more than the largest file number; 1 when there is none above 0.
    qint64 FreeFileNo() const;

    // Iteration in insertion order.
    class const_iterator {
    public:
        using Inner = std::map<qint64, std::unique_ptr<TrackInfo>>::const_iterator;
        explicit const_iterator(Inner it) : it_(it) {}
        TrackInfo &operator*() const { return *it_->second; }
        TrackInfo *operator->() const { return it_->second.get(); }
        const_iterator &operator++() { ++it_; return *this; }
        bool operator==(const const_iterator &other) const { return it_ == other.it_; }
    private:
        Inner it_;
    };
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

private:
    friend class TrackInfo;
    void fileNameChanging(const TrackInfo &track, const QString &newName);
    void filenumChanging(const TrackInfo &track, qint64 newNumber);
    static qint64 keyNumber(const QString &key);
    TrackInfo &store(std::unique_ptr<TrackInfo> track);
    void indexName(const QString &name, qint64 number);
    void unindexName(const QString &name, qint64 number);
    void indexFilenum(qint64 filenum);
    void unindexFilenum(qint64 filenum);

    qint64 KeyCounter = 0;
    // Key numbers rise with every insertion, so ordering by them is insertion order.
    std::map<qint64, std::unique_ptr<TrackInfo>> entries_;
    // File name -> key numbers of the records holding it, ascending.
    QHash<QString, std::vector<qint64>> byName_;
    // File number -> how many records hold it.
    std::map<qint64, qint64> filenums_;
};
