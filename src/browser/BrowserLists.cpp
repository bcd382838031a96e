/*
 * Builds list contents from names: a fixed head, then the remaining names sorted with
 * TextOrder::Less. The overloads that take the library gather the names first and hand them to the
 * overloads that take a name list, so both routes give the same result.
 */
#include "BrowserLists.h"

#include "SelectionScan.h"
#include "TextOrder.h"
#include "TrackFilter.h"
#include "library/LibraryStore.h"

#include <algorithm>

QList<ListItem> BrowserLists::sortedItems(QList<QString> names)
{
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return TextOrder::Less(a, b); });
    QList<ListItem> items;
    items.reserve(names.size());
    // The name is both the item's key and its shown text.
    for (QString &name : names)
        items.append(ListItem{name, name});
    return items;
}

BrowserLists::Contents BrowserLists::ArtistItems(const LibraryStore &db)
{
    return ArtistItems(db.AlbumArtists());
}

BrowserLists::Contents BrowserLists::ArtistItems(QList<QString> albumArtists)
{
    Contents contents;
    contents.Fixed = {
        {QString(TrackFilter::AllMediaKey), QStringLiteral("(ALL MEDIA)")},
        {QString(TrackFilter::AllVideoKey), QStringLiteral("(All Video)")},
        {QString(TrackFilter::AllMusicKey), QStringLiteral("(All Music)")},
    };
    // An album artist named like a fixed item merges with it.
    albumArtists.removeIf([&contents](const QString &name) {
        // Without this, two items would carry the same key. The match is exact, so a name that
        // differs in letter case keeps its own item.
        return std::any_of(contents.Fixed.cbegin(), contents.Fixed.cend(),
                           [&name](const ListItem &fixed) { return fixed.Key == name; });
    });
    contents.Names = sortedItems(std::move(albumArtists));
    return contents;
}

BrowserLists::Contents BrowserLists::AlbumItems(const LibraryStore &db, const ActiveProfile &profile,
                                               const QString &artistKey)
{
    // The scan asks for all albums of the artist, so the list does not depend on which album is
    // selected.
    SelectionScan scan(db, profile, TrackFilter(artistKey, QString(TrackFilter::AllAlbumsKey)),
                       SelectionScan::Want::Albums);
    return AlbumItems(scan.TakeAlbumNames());
}

BrowserLists::Contents BrowserLists::AlbumItems(QList<QString> albumNames)
{
    Contents contents;
    contents.Fixed = {{QString(TrackFilter::AllAlbumsKey), QStringLiteral("(ALL)")}};
    contents.Names = sortedItems(std::move(albumNames));
    return contents;
}
