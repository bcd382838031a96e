/*
 * Builds the About text from the VELMORA_VERSION macros, set at compile time.
 */
#include "AboutInfo.h"

QString AboutInfo::Text()
{
    return QStringLiteral("Velmora Library\nVersion %1.%2.%3")
        .arg(VELMORA_VERSION_MAJOR)
        .arg(VELMORA_VERSION_MINOR)
        .arg(VELMORA_VERSION_PATCH);
}
