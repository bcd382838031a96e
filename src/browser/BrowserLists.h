#pragma once

#include "ListItem.h"

#include <QList>
#include <QString>

class ActiveProfile;
class LibraryStore;

// The contents of the artist and album lists for the library and a selection: the fixed
// items first, then one item per distinct non-empty name in text order.
class BrowserLists {
public:
    struct Contents {
        QList<ListItem> Fixed;
        QList<ListItem> Names;
    };

    // Every album artist of the library, whatever its entries' media type.
    static Contents ArtistItems(const LibraryStore &db);
    // The same from the album artists' names, each once.
    static Contents ArtistItems(QList<QString> albumArtists);
    // Every album of the supported entries (under the profile) that pass the artist selection.
    static Contents AlbumItems(const LibraryStore &db, const ActiveProfile &profile,
                               const QString &artistKey);
    // The same from the album names the selection's entries carry, each once.
    static Contents AlbumItems(QList<QString> albumNames);

private:
    static QList<ListItem> sortedItems(QList<QString> names);
};
