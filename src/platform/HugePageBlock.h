#pragma once

#include <cstddef>

// Anonymous memory the kernel is asked to back with huge pages (2 MiB instead of 4 KiB)
// where it can: a large library fills hundreds of megabytes as it loads, and in small pages
// much of that time goes to page faults. Blocks are zero-filled and aligned to a huge page.
class HugePageBlock {
public:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    // A block of at least bytes, rounded up to whole huge pages; throws std::bad_alloc when
    // the system has no room.
    static void *Map(std::size_t bytes);
    // Gives back a block Map made for the same number of bytes.
    static void Unmap(void *block, std::size_t bytes);
};
