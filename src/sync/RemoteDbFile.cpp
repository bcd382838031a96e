/*
 * Turns a list of paths into the bytes of a library file and back, and reads or replaces that file
 * on disk. Read and Write do the file access and leave the layout to Parse and Format; the version
 * line is added on writing and dropped on reading, so callers see the entries alone.
 */
#include "RemoteDbFile.h"

#include "library/TextLineCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QString RemoteDbFile::VersionLine = QStringLiteral("#V.0.2");

QStringList RemoteDbFile::Parse(const QByteArray &file)
{
    const QByteArrayView bytes = TextLineCodec::WithoutByteOrderMark(file);
    QStringList entries;
    qsizetype start = 0;
    // A final line break adds no empty entry, as start then equals the size, while an empty line
    // in between is not skipped.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype length = end - start;
        if (length > 0 && bytes.at(start + length - 1) == '\r')
            --length;
        const QString line = TextLineCodec::DecodePath(bytes.sliced(start, length));
        // The version line is never an entry, wherever it stands.
        if (line != VersionLine)
            entries.append(line);
        start = next;
    }
    return entries;
}

QByteArray RemoteDbFile::Format(const QStringList &entries)
{
    QByteArray bytes = VersionLine.toUtf8() + "\r\n";
    for (const QString &entry : entries)
        bytes += TextLineCodec::EncodePath(entry) + "\r\n";
    return bytes;
}

RemoteDbFile::ReadStatus RemoteDbFile::Read(const QString &path, QStringList &entries)
{
    // Cleared first, so entries stays empty unless the result is Read.
    entries.clear();
    if (!QFileInfo::exists(path))
        return ReadStatus::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadStatus::Unreadable;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before a failure, so only error() tells a cut-off file from a
    // whole one.
    if (file.error() != QFileDevice::NoError)
        return ReadStatus::Unreadable;
    entries = Parse(bytes);
    return ReadStatus::Read;
}

bool RemoteDbFile::Write(const QString &path, const QStringList &entries)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Format(entries);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
