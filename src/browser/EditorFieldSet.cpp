#include "EditorFieldSet.h"

#include "device/MediaType.h"

EditorFieldSet EditorFieldSet::For(int mediaType)
{
    if (mediaType == MediaVideo)
        return {QStringLiteral("Vid Type:"), QStringLiteral("Show:"), QStringLiteral("Episode:"),
                QStringLiteral("Title:"), 3495, false};
    return {QStringLiteral("Artist:"), QStringLiteral("Album:"), QStringLiteral("Track No:"),
            QStringLiteral("Title:"), 2055, true};
}
