#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The text of one line of our files. We write UTF-8; the Windows program wrote the same files
// in its code page, Windows-1252, so a line that is not valid UTF-8 is read as Windows-1252.
// Each line is judged on its own: a file the two programs both wrote reads right throughout.
class TextLineCodec {
public:
    // Every character of the line is kept, a U+FEFF included.
    static QString Decode(QByteArrayView line);
    // A file's bytes without the UTF-8 byte order mark an editor may have put in front.
    static QByteArrayView WithoutByteOrderMark(QByteArrayView fileStart);
    static QString FromWindows1252(QByteArrayView line);

    // Lists of paths (MediaFolders.txt, the mobile library files) keep each path as the file
    // system's own bytes, UTF-8 or not. A line holding an absolute path ("/...") is read back
    // as those bytes; the Windows program never wrote one (its paths start with a drive or
    // "\\"), so any other line is text as Decode reads it.
    static QString DecodePath(QByteArrayView line);
    static QByteArray EncodePath(QStringView path);
};
