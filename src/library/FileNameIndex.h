#pragma once

#include "FilePathParts.h"
#include "platform/HugePageAllocator.h"

#include <QHashFunctions>
#include <QStringView>
#include <QtGlobal>

#include <vector>

// File name -> key number, for collections of a million records: eight bytes a slot (the
// number and the name's hash) in one open-addressed table. The names stay in the records;
// a probe that meets an equal hash asks holds(number, parts) whether that record has the name.
class FileNameIndex {
public:
    FileNameIndex() : seed_(QHashSeed::globalSeed()) {}

    // The number stored for the name, or 0 when the name is not indexed.
    template <typename Holds>
    qint64 Find(FilePathParts name, const Holds &holds) const
    {
        const size_t at = slotOf(name, hashOf(name), holds);
        return at == kAbsent ? 0 : slots_[at].number;
    }
    // Stores the number for the name, in place of the one stored before if any.
    template <typename Holds>
    void Set(FilePathParts name, qint64 number, const Holds &holds)
    {
        const quint32 hash = hashOf(name);
        const size_t at = slotOf(name, hash, holds);
        if (at != kAbsent) {
            slots_[at].number = narrowed(number);
            return;
        }
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        place(Slot{narrowed(number), hash});
        ++count_;
    }
    template <typename Holds>
    void Erase(FilePathParts name, const Holds &holds)
    {
        const size_t at = slotOf(name, hashOf(name), holds);
        if (at != kAbsent)
            eraseAt(at);
    }

private:
    struct Slot {
        quint32 number = 0;  // 0: free
        quint32 hash = 0;
    };
    static constexpr size_t kAbsent = ~size_t(0);

    // Of the parts, so that a record's name is hashed without joining them.
    quint32 hashOf(FilePathParts name) const
    {
        return static_cast<quint32>(qHash(name.name, qHash(name.folder, seed_)));
    }
    size_t homeOf(quint32 hash) const { return hash & (slots_.size() - 1); }
    // Key numbers count records held in memory, so they stay far below 2^32.
    static quint32 narrowed(qint64 number) { return static_cast<quint32>(number); }

    template <typename Holds>
    size_t slotOf(FilePathParts name, quint32 hash, const Holds &holds) const
    {
        if (slots_.empty())
            return kAbsent;
        for (size_t at = homeOf(hash);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot &slot = slots_[at];
            if (slot.number == 0)
                return kAbsent;
            if (slot.hash == hash && holds(qint64(slot.number), name))
                return at;
        }
    }
    void place(Slot slot);
    void grow();
    void eraseAt(size_t at);

    using Slots = std::vector<Slot, HugePageAllocator<Slot>>;
    Slots slots_;  // a power of two long, at most half full
    size_t count_ = 0;
    size_t seed_;
};
