/*
 * Copies the text fields across as UTF-8, with AlbumArtist becoming Band, and derives the numeric
 * genre from the genre's name.
 */
#include "Id3FieldsOf.h"

#include "tags/GenreTable.h"

Id3Fields Id3FieldsOf(const FormatTags &tags)
{
    Id3Fields fields;
    const auto utf8 = [](const QString &text) { return text.toStdString(); };
    fields.Title = utf8(tags.Title);
    fields.Artist = utf8(tags.Artist);
    fields.Band = utf8(tags.AlbumArtist);
    fields.Album = utf8(tags.Album);
    fields.Year = utf8(tags.Year);
    fields.TrackNumber = utf8(tags.TrackNumber);
    fields.DiscNumber = utf8(tags.DiscNumber);
    fields.Genre = utf8(tags.Genre);
    // An empty genre gets kNone directly, without a lookup in the table.
    fields.GenreID = tags.Genre.isEmpty() ? GenreTable::kNone : GenreTable::idOf(fields.Genre);
    return fields;
}
