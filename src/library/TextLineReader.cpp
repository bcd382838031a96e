#include "TextLineReader.h"

#include "TextLineCodec.h"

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

bool TextLineReader::nextBytes(QByteArray &line)
{
    constexpr qint64 kChunk = 64 * 1024;
    if (chunk_.size() != kChunk)
        chunk_.resize(kChunk);
    char *chunk = chunk_.data();
    while (!ended_) {
        line.clear();
        bool tooLong = false;
        bool complete = false;
        while (!complete) {
            const qint64 got = device_->readLine(chunk, kChunk);
            if (got <= 0) {
                ended_ = true;
                break;
            }
            complete = chunk[got - 1] == '\n';
            if (!tooLong && line.size() + got > limit_ + 2) {
                tooLong = true;
                line.clear();
            }
            if (!tooLong)
                line.append(chunk, got);
        }
        if (tooLong) {
            ++skipped_;
            continue;
        }
        if (!complete && line.isEmpty())
            return false;  // end of file, no last line
        if (first_) {
            first_ = false;
            line.remove(0, line.size() - TextLineCodec::WithoutByteOrderMark(line).size());
        }
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        return true;
    }
    return false;
}

bool TextLineReader::next(QString &line)
{
    QByteArray bytes;
    if (!nextBytes(bytes))
        return false;
    line = TextLineCodec::Decode(bytes);
    return true;
}
