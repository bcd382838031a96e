#include "HugePageBlock.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace {

std::size_t roundedUp(std::size_t bytes)
{
    return (bytes + HugePageBlock::kHugePage - 1) / HugePageBlock::kHugePage * HugePageBlock::kHugePage;
}

} // namespace

void *HugePageBlock::Map(std::size_t bytes)
{
    const std::size_t size = roundedUp(bytes);
    // One huge page more than needed, so that an aligned block fits; the rest goes back.
    const std::size_t mapped = size + kHugePage;
    void *region = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(region);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        ::munmap(region, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void *>(aligned + size), end - (aligned + size));
    auto *block = reinterpret_cast<void *>(aligned);
    // Only a wish: where the kernel keeps huge pages off, small pages serve as ever.
    ::madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void HugePageBlock::Unmap(void *block, std::size_t bytes)
{
    if (block)
        ::munmap(block, roundedUp(bytes));
}
