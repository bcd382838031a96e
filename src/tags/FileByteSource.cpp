/*
 * Opens a regular file, caches its two ends and answers reads from whichever cache holds the whole
 * range, else from the disk. The constructor does the opening and fills the caches; read() clamps
 * a request to the size found then, tries head and tail, and falls back to readDirect().
 */
#include "FileByteSource.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

FileByteSource::FileByteSource(const std::string &path)
{
    // O_NONBLOCK keeps a FIFO from hanging the open; it has no effect on regular files.
    // O_NOATIME: reading tags is not "using" the file, and a rewrite keeps the times it found;
    // only the file's owner may ask for it, so others open plainly.
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    UniqueFd fd(::open(path.c_str(), kFlags | O_NOATIME));
    if (!fd.valid() && errno == EPERM)
        fd.reset(::open(path.c_str(), kFlags));
    if (!fd.valid()) {
        error_ = errno;
        return;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error_ = errno;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return;
    }
    // Taken over only after every check has passed, so a refused file leaves isOpen() false. Both
    // fd_ and size_ must be set before readDirect(), which returns nothing without them.
    fd_ = std::move(fd);
    size_ = static_cast<std::uint64_t>(st.st_size);

    // Up to 73728 bytes the head holds the whole file, and the tail stays empty.
    if (size_ <= kHeadSize + kTailSize) {
        head_ = readDirect(0, size_);
        return;
    }
    head_ = readDirect(0, kHeadSize);
    tailOffset_ = size_ - kTailSize;
    tail_ = readDirect(tailOffset_, kTailSize);
}

bool FileByteSource::serveFrom(const Bytes &cache, std::uint64_t cacheOffset,
                               std::uint64_t offset, std::uint64_t length, Bytes &out)
{
    // All or nothing: in a file of 100000 bytes the tail starts at 91808, so 1000 bytes from 65000
    // run past the head's end at 65536 and come from the disk. The sum can't overflow, because
    // read() has clamped length.
    if (offset < cacheOffset || offset + length > cacheOffset + cache.size())
        return false;
    const auto first = cache.begin() + static_cast<std::ptrdiff_t>(offset - cacheOffset);
    out.assign(first, first + static_cast<std::ptrdiff_t>(length));
    return true;
}

Bytes FileByteSource::read(std::uint64_t offset, std::uint64_t length)
{
    if (offset >= size_)
        return {};
    length = std::min(length, size_ - offset);
    Bytes out;
    if (serveFrom(head_, 0, offset, length, out) || serveFrom(tail_, tailOffset_, offset, length, out))
        return out;
    return readDirect(offset, length);
}

Bytes FileByteSource::readDirect(std::uint64_t offset, std::uint64_t length) const
{
    if (!fd_.valid() || offset >= size_)
        return {};
    length = std::min(length, size_ - offset);
    Bytes out(length);
    std::uint64_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd_.get(), out.data() + done, length - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // End of file or a real error: the bytes read so far are kept and the result is cut to
        // them.
        if (got <= 0)
            break;
        done += static_cast<std::uint64_t>(got);
    }
    out.resize(done);
    return out;
}
