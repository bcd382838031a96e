#pragma once

#include "ByteSource.h"

#include <span>

// A byte source over bytes held in memory (tests, fuzz targets, already-read buffers).
class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const override { return bytes_.size(); }
    Bytes read(std::uint64_t offset, std::uint64_t length) override;

private:
    std::span<const std::uint8_t> bytes_;
};
