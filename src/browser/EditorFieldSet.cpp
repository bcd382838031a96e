/*
 * Gives the editor its captions by media type; whatever is not video gets the music captions and
 * the music-only boxes.
 */
#include "EditorFieldSet.h"


EditorFieldSet EditorFieldSet::For(MediaType mediaType)
{
    if (mediaType == MediaType::Video)
        return {QStringLiteral("Vid Type:"), QStringLiteral("Show:"), QStringLiteral("Episode:"),
                QStringLiteral("Title:"), false};
    return {QStringLiteral("Artist:"), QStringLiteral("Album:"), QStringLiteral("Track No:"),
            QStringLiteral("Title:"), true};
}
