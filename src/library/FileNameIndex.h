#pragma once

#include <QHashFunctions>
#include <QStringView>
#include <QtGlobal>

#include <vector>

// File name -> key number, for collections of a million records: eight bytes a slot (the
// number and the name's hash) in one open-addressed table. The names stay in the records;
// a probe that meets an equal hash reads the record's name through nameOf(number).
class FileNameIndex {
public:
    FileNameIndex() : seed_(QHashSeed::globalSeed()) {}

    // The number stored for the name, or 0 when the name is not indexed.
    template <typename NameOf>
    qint64 Find(QStringView name, const NameOf &nameOf) const
    {
        const size_t at = slotOf(name, hashOf(name), nameOf);
        return at == kAbsent ? 0 : slots_[at].number;
    }
    // Stores the number for the name, in place of the one stored before if any.
    template <typename NameOf>
    void Set(QStringView name, qint64 number, const NameOf &nameOf)
    {
        const quint32 hash = hashOf(name);
        const size_t at = slotOf(name, hash, nameOf);
        if (at != kAbsent) {
            slots_[at].number = narrowed(number);
            return;
        }
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        place(Slot{narrowed(number), hash});
        ++count_;
    }
    template <typename NameOf>
    void Erase(QStringView name, const NameOf &nameOf)
    {
        const size_t at = slotOf(name, hashOf(name), nameOf);
        if (at != kAbsent)
            eraseAt(at);
    }
    size_t Count() const { return count_; }

private:
    struct Slot {
        quint32 number = 0;  // 0: free
        quint32 hash = 0;
    };
    static constexpr size_t kAbsent = ~size_t(0);

    quint32 hashOf(QStringView name) const { return static_cast<quint32>(qHash(name, seed_)); }
    size_t homeOf(quint32 hash) const { return hash & (slots_.size() - 1); }
    // Key numbers count records held in memory, so they stay far below 2^32.
    static quint32 narrowed(qint64 number) { return static_cast<quint32>(number); }

    template <typename NameOf>
    size_t slotOf(QStringView name, quint32 hash, const NameOf &nameOf) const
    {
        if (slots_.empty())
            return kAbsent;
        for (size_t at = homeOf(hash);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot &slot = slots_[at];
            if (slot.number == 0)
                return kAbsent;
            if (slot.hash == hash && QStringView(nameOf(qint64(slot.number))) == name)
                return at;
        }
    }
    void place(Slot slot);
    void grow();
    void eraseAt(size_t at);

    std::vector<Slot> slots_;  // a power of two long, at most half full
    size_t count_ = 0;
    size_t seed_;
};
