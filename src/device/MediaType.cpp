/*
 * Derives a lower-case extension from a path and classifies an extension by the current profile's
 * tables, answering unsupported while no profile is current.
 */
#include "MediaType.h"

#include "app/ProgramState.h"

QString ExtensionOfPath(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Lower-casing matters because ExtType compares case-sensitively: "Song.MP3" gives "mp3".
    return (dot < 0 ? path : path.mid(dot + 1)).toLower();
}

int MediaTypeOfExtension(const QString &ext)
{
    const ProgramState &state = program();
    if (!state.CurrentProfile)
        return MediaUnsupported;
    bool supported = false;
    return state.CurrentProfile->ExtType(ext, supported);
}
