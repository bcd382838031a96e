/*
 * Copies a range out of the held bytes, cut at their end; an offset at or past the end gives
 * nothing.
 */
#include "MemoryByteSource.h"

#include <algorithm>

Bytes MemoryByteSource::read(std::uint64_t offset, std::uint64_t length)
{
    if (offset >= bytes_.size())
        return {};
    const std::uint64_t count = std::min<std::uint64_t>(length, bytes_.size() - offset);
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
    return Bytes(first, first + static_cast<std::ptrdiff_t>(count));
}
