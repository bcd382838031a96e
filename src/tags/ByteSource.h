#pragma once

#include <cstdint>
#include <span>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Random access to the bytes of one file (or of a buffer standing in for it), so the tag
// parsers never depend on where the bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Total length in bytes.
    virtual std::uint64_t size() const = 0;

    // Bytes from offset on, at most length of them; fewer (or none) where the source ends
    // or a read fails.
    virtual Bytes read(std::uint64_t offset, std::uint64_t length) = 0;
};
