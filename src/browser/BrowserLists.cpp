#include "BrowserLists.h"

#include "DistinctNames.h"
#include "SelectionScan.h"
#include "TextOrder.h"
#include "TrackFilter.h"
#include "library/Tracks.h"

#include <algorithm>

namespace {

QList<QString> keysOf(const QList<ListItem> &items)
{
    QList<QString> keys;
    for (const ListItem &item : items)
        keys.append(item.Key);
    return keys;
}

} // namespace

QList<ListItem> BrowserLists::sortedItems(QList<QString> names)
{
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return TextOrder::Less(a, b); });
    QList<ListItem> items;
    items.reserve(names.size());
    for (QString &name : names)
        items.append(ListItem{name, name});
    return items;
}

BrowserLists::Contents BrowserLists::ArtistItems(const Tracks &db)
{
    DistinctNames names;
    for (const TrackInfo &track : db)
        names.Add(track.AlbumArtist);
    return ArtistItems(names.Take());
}

BrowserLists::Contents BrowserLists::ArtistItems(const QList<QString> &albumArtists)
{
    Contents contents;
    contents.Fixed = {
        {QString(TrackFilter::AllMediaKey), QStringLiteral("(ALL MEDIA)")},
        {QString(TrackFilter::AllVideoKey), QStringLiteral("(All Video)")},
        {QString(TrackFilter::AllMusicKey), QStringLiteral("(All Music)")},
    };
    // An album artist named like a fixed item merges with it.
    DistinctNames names(keysOf(contents.Fixed));
    for (const QString &name : albumArtists)
        names.Add(name);
    contents.Names = sortedItems(names.Take());
    return contents;
}

BrowserLists::Contents BrowserLists::AlbumItems(const Tracks &db, const ActiveProfile &profile,
                                               const QString &artistKey)
{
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
