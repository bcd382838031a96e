#include "FileNameIndex.h"

void FileNameIndex::place(Slot slot)
{
    size_t at = homeOf(slot.hash);
    while (slots_[at].number != 0)
        at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
}

void FileNameIndex::grow()
{
    Slots old(std::max<size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    for (const Slot &slot : old) {
        if (slot.number != 0)
            place(slot);
    }
}

void FileNameIndex::eraseAt(size_t at)
{
    // Later slots of the same run move back into the gap when their home allows, so a probe
    // never stops early at a freed slot.
    const size_t mask = slots_.size() - 1;
    size_t gap = at;
    for (size_t next = (gap + 1) & mask; slots_[next].number != 0; next = (next + 1) & mask) {
        const size_t home = homeOf(slots_[next].hash);
        const bool homeInRange = gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
        if (homeInRange)
            continue;
        slots_[gap] = slots_[next];
        gap = next;
    }
    slots_[gap] = Slot{};
    --count_;
}
