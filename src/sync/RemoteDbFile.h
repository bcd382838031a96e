#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A mobile library file: the version line "#V.0.2", then one local file path per line
// (CR LF). Files from before the version line start directly with a path.
class RemoteDbFile {
public:
    static const QString VersionLine;

    enum class ReadStatus { Missing, Unreadable, Read };

    // The entries of a file's bytes, in file order; lines end in CR LF or LF.
    static QStringList Parse(const QByteArray &bytes);
    // The bytes we write: the version line and one entry per line.
    static QByteArray Format(const QStringList &entries);

    static ReadStatus Read(const QString &path, QStringList &entries);
    // Replaces the file atomically; false when it could not be written (the old file stays).
    static bool Write(const QString &path, const QStringList &entries);
};
