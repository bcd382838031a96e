#pragma once

#include <QFile>
#include <QString>

// Reads one of our text files line by line: UTF-8, lines ended by CR LF or LF. A line longer
// than the limit is skipped whole, so a damaged file costs no more memory than the limit.
class TextLineReader {
public:
    static constexpr qint64 kDefaultLimit = 16 * 1024 * 1024;

    explicit TextLineReader(const QString &path, qint64 limit = kDefaultLimit);

    bool isOpen() const { return file_.isOpen(); }
    bool atEnd() const { return ended_; }
    // The next line without its ending; false at the end of the file.
    bool next(QString &line);
    // The next line's raw bytes without its ending; false at the end of the file.
    bool nextBytes(QByteArray &line);
    qint64 skippedLines() const { return skipped_; }

private:
    QFile file_;
    qint64 limit_;
    qint64 skipped_ = 0;
    bool ended_ = false;
};
