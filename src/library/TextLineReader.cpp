#include "TextLineReader.h"

#include "TextLineCodec.h"

#include <algorithm>
#include <cstring>

TextLineReader::TextLineReader(const QString &path, qint64 limit)
    : file_(path), device_(&file_), limit_(limit)
{
    if (!file_.open(QIODevice::ReadOnly))
        ended_ = true;
}

TextLineReader::TextLineReader(QIODevice &device, qint64 limit)
    : device_(&device), limit_(limit)
{
    if (!device.isOpen() || !device.isReadable())
        ended_ = true;
}

bool TextLineReader::fill()
{
    // The unread rest moves to the front; a block is read behind it. The buffer keeps its
    // memory from block to block: a new one each time would be new pages to fault in.
    constexpr qint64 kBlock = 1024 * 1024;
    const qsizetype rest = buffer_.size() - pos_;
    if (pos_ > 0 && rest > 0)
        std::memmove(buffer_.data(), buffer_.constData() + pos_, static_cast<size_t>(rest));
    buffer_.resize(rest);
    if (buffer_.capacity() < rest + kBlock)
        buffer_.reserve(rest + 2 * kBlock);
    pos_ = 0;
    if (ended_)
        return false;
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + kBlock);
    const qint64 got = device_->read(buffer_.data() + kept, kBlock);
    buffer_.resize(kept + std::max<qint64>(got, 0));
    if (got <= 0)
        ended_ = true;
    return got > 0;
}

bool TextLineReader::nextBytes(QByteArray &line)
{
    for (;;) {
        qsizetype end = buffer_.indexOf('\n', pos_);
        bool tooLong = false;
        // Whole blocks of a line longer than the limit are passed over as they come.
        while (end < 0) {
            if (buffer_.size() - pos_ > limit_ + 2) {
                tooLong = true;
                pos_ = buffer_.size();
            }
            const qsizetype searched = buffer_.size() - pos_;
            if (!fill()) {
                end = buffer_.size();
                break;
            }
            end = buffer_.indexOf('\n', pos_ + searched);
        }
        if (pos_ >= buffer_.size() && end >= buffer_.size() && !tooLong)
            return false;  // end of input, no last line
        const qsizetype length = end - pos_;
        const bool skip = tooLong || length > limit_ + 2;
        if (!skip) {
            line.resize(0);
            line.append(buffer_.constData() + pos_, length);
        }
        pos_ = std::min<qsizetype>(end + 1, buffer_.size());
        if (skip) {
            ++skipped_;
            continue;
        }
        if (first_) {
            first_ = false;
            line.remove(0, line.size() - TextLineCodec::WithoutByteOrderMark(line).size());
        }
        if (line.endsWith('\r'))
            line.chop(1);
        return true;
    }
}

bool TextLineReader::next(QString &line)
{
    QByteArray bytes;
    if (!nextBytes(bytes))
        return false;
    line = TextLineCodec::Decode(bytes);
    return true;
}
