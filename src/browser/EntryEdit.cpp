/*
 * Carries values between a record and the editor's boxes: ShownFor reads a record,
 * FillPlaceholders completes what was left empty, and one of the two apply methods writes the
 * result back. Filling has to come before applying, or emptied names would be stored empty.
 */
#include "EntryEdit.h"

#include "EditorTexts.h"
#include "library/TrackInfo.h"

EntryEdit EntryEdit::ShownFor(const TrackInfo &track)
{
    EntryEdit shown;
    shown.AlbumArtist = EditorTexts::ShownText(track.AlbumArtist);
    shown.Artist = EditorTexts::ShownText(track.Artist);
    shown.Album = EditorTexts::ShownText(track.Album);
    shown.TrackNo = track.TrackNo();
    shown.DiscNo = track.DiscNo();
    shown.Title = track.Title;
    shown.Genre = track.Genre;
    shown.Year = track.Year;
    return shown;
}

// Album artist, genre, disc and year have no substitute and stay empty if left so.
void EntryEdit::FillPlaceholders(const TrackInfo &edited, MediaType editedType)
{
    const QString placeholder = EditorTexts::Placeholder(editedType);
    if (Artist.isEmpty())
        Artist = placeholder;
    if (Album.isEmpty())
        Album = placeholder;
    if (TrackNo.isEmpty())
        TrackNo = QStringLiteral("0");
    if (Title.isEmpty())
        Title = edited.FileName();
}

void EntryEdit::ApplyTo(TrackInfo &track) const
{
    track.AlbumArtist = AlbumArtist;
    track.Artist = Artist;
    track.Album = Album;
    track.SetTrackNo(TrackNo);
    track.Title = Title;
    track.Genre = Genre;
    track.SetDiscNo(DiscNo);
    track.Year = Year;
}

void EntryEdit::ApplyToGroupMember(TrackInfo &track, const GroupFields &fields) const
{
    if (fields.AlbumArtist)
        track.AlbumArtist = AlbumArtist;
    if (fields.Artist)
        track.Artist = Artist;
    if (fields.Album)
        track.Album = Album;
    // Genre and disc have no flag, so the whole group takes the boxes' values even where its
    // entries differed.
    track.Genre = Genre;
    track.SetDiscNo(DiscNo);
    if (fields.Year)
        track.Year = Year;
}
