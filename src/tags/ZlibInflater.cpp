/*
 * Inflates one zlib stream held in memory, round by round, into a buffer that never grows past
 * limit + 1 bytes. Each round gives zlib a new piece of room; the loop ends with the bytes when
 * the stream ends, or with nothing on an error or too much output.
 */
#include "ZlibInflater.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

// Ends the inflate stream on every path.
class InflateStream {
public:
    InflateStream() { ok_ = ::inflateInit(&stream_) == Z_OK; }
    ~InflateStream()
    {
        if (ok_)
            ::inflateEnd(&stream_);
    }
    InflateStream(const InflateStream &) = delete;
    InflateStream &operator=(const InflateStream &) = delete;

    bool ok() const { return ok_; }
    z_stream &get() { return stream_; }

private:
    z_stream stream_{};
    bool ok_ = false;
};

} // namespace

std::optional<Bytes> ZlibInflater::inflate(std::span<const std::uint8_t> data, std::size_t limit)
{
    if (data.size() > std::numeric_limits<uInt>::max())
        return std::nullopt;
    InflateStream inflater;
    if (!inflater.ok())
        return std::nullopt;
    z_stream &stream = inflater.get();
    stream.next_in = const_cast<Bytef *>(data.data());  // zlib's API is not const-correct
    stream.avail_in = static_cast<uInt>(data.size());

    constexpr std::size_t kStep = 16 * 1024;
    Bytes out;
    while (true) {
        const std::size_t done = out.size();
        if (done >= limit + 1)
            return std::nullopt;  // more than limit bytes: not for us
        // The one byte above limit lets a stream of exactly limit bytes still reach its end. With
        // a limit of 20000 the buffer grows to 16384, then to 20001.
        out.resize(std::min(done + kStep, limit + 1));
        stream.next_out = out.data() + done;
        stream.avail_out = static_cast<uInt>(out.size() - done);
        const int status = ::inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
        if (status == Z_STREAM_END)
            return out.size() <= limit ? std::optional<Bytes>(std::move(out)) : std::nullopt;
        // A cut-off stream gives Z_OK while bytes still move, then Z_BUF_ERROR.
        if (status != Z_OK)
            return std::nullopt;  // damaged, or the input ended before the stream did
    }
}
