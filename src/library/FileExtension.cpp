/*
 * Cuts after the last dot: "Song.FLAC" gives "flac", "Song." gives "".
 */
#include "FileExtension.h"

QString ExtensionOfPath(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? path : path.mid(dot + 1)).toLower();
}
