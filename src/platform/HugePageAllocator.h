#pragma once

#include "HugePageBlock.h"

#include <cstddef>
#include <memory>

// A standard allocator that places blocks of a huge page or more in HugePageBlock memory and
// smaller ones on the heap, for the few large tables a big library keeps.
template <typename T>
class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U> &) noexcept
    {
    }

    T *allocate(std::size_t count)
    {
        if (large(count))
            return static_cast<T *>(HugePageBlock::Map(count * sizeof(T)));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T *block, std::size_t count) noexcept
    {
        if (large(count))
            HugePageBlock::Unmap(block, count * sizeof(T));
        else
            std::allocator<T>().deallocate(block, count);
    }

    template <typename U>
    bool operator==(const HugePageAllocator<U> &) const noexcept
    {
        return true;
    }

private:
    static bool large(std::size_t count) { return count * sizeof(T) >= HugePageBlock::kHugePage; }
};
