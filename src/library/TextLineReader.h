#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

// Reads one of our text files line by line: lines ended by CR LF or LF, each UTF-8 or, when
// it is not valid UTF-8, Windows-1252 (TextLineCodec); a byte order mark in front of the first
// line is dropped. A line longer
// than the limit is skipped whole, so a damaged file costs no more memory than the limit.
class TextLineReader {
public:
    static constexpr qint64 kDefaultLimit = 16 * 1024 * 1024;

    // Reads the file at path (no lines when it cannot be opened).
    explicit TextLineReader(const QString &path, qint64 limit = kDefaultLimit);
    // Reads an open device, from its current position.
    explicit TextLineReader(QIODevice &device, qint64 limit = kDefaultLimit);
    TextLineReader(const TextLineReader &) = delete;
    TextLineReader &operator=(const TextLineReader &) = delete;

    bool isOpen() const { return device_->isOpen(); }
    // The next line's text without its ending; false at the end of the input.
    bool next(QString &line);
    // The next line's raw bytes without its ending; false at the end of the input.
    bool nextBytes(QByteArray &line);
    qint64 skippedLines() const { return skipped_; }

private:
    // Reads the next block of the input; false at its end.
    bool fill();

    QFile file_;
    QIODevice *device_;
    // The input is read in large blocks; pos_ is where the next line starts.
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qint64 limit_;
    qint64 skipped_ = 0;
    bool ended_ = false;
    bool first_ = true;
};
