#pragma once

#include "ByteSource.h"
#include "UniqueFd.h"

#include <string>

// The bytes of a regular file on disk. The head and the tail of the file, where the tags
// live, are read once when the file is opened, so reading the tags of an ordinary file costs
// two reads; anything else is read on demand.
class FileByteSource : public ByteSource {
public:
    // Opens path for reading. A missing file, a folder or anything but a regular file
    // gives a source that is not open (size 0, no bytes); error() then says why.
    explicit FileByteSource(const std::string &path);

    bool isOpen() const { return fd_.valid(); }
    // errno of the failed open, 0 when open.
    int error() const { return error_; }
    int fd() const { return fd_.get(); }

    std::uint64_t size() const override { return size_; }
    Bytes read(std::uint64_t offset, std::uint64_t length) override;

    static constexpr std::uint64_t kHeadSize = 64 * 1024;
    static constexpr std::uint64_t kTailSize = 8 * 1024;

private:
    Bytes readDirect(std::uint64_t offset, std::uint64_t length) const;
    static bool serveFrom(const Bytes &cache, std::uint64_t cacheOffset, std::uint64_t offset,
                          std::uint64_t length, Bytes &out);

    UniqueFd fd_;
    int error_ = 0;
    std::uint64_t size_ = 0;
    Bytes head_;
    Bytes tail_;
    std::uint64_t tailOffset_ = 0;
};
