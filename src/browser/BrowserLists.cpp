#include "BrowserLists.h"

#include "TextOrder.h"
#include "TrackFilter.h"
#include "library/Tracks.h"

#include <QSet>

#include <algorithm>

namespace {

// Collects each name once, in the order first met. An empty name makes no item: every video
// found by a scan has an empty album artist and is reached through "(All Video)" instead.
class DistinctNames {
public:
    explicit DistinctNames(const QList<ListItem> &fixed)
    {
        for (const ListItem &item : fixed)
            seen_.insert(item.Key);
    }
    void add(const QString &name)
    {
        if (!name.isEmpty() && !seen_.contains(name)) {
            seen_.insert(name);
            names_.append(name);
        }
    }
    QList<QString> take() { return std::move(names_); }

private:
    QSet<QString> seen_;
    QList<QString> names_;
};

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
    Contents contents;
    contents.Fixed = {
        {QString(TrackFilter::AllMediaKey), QStringLiteral("(ALL MEDIA)")},
        {QString(TrackFilter::AllVideoKey), QStringLiteral("(All Video)")},
        {QString(TrackFilter::AllMusicKey), QStringLiteral("(All Music)")},
    };
    DistinctNames names(contents.Fixed);
    for (const TrackInfo &track : db)
        names.add(track.AlbumArtist);
    contents.Names = sortedItems(names.take());
    return contents;
}

BrowserLists::Contents BrowserLists::AlbumItems(const Tracks &db, const ActiveProfile &profile,
                                               const QString &artistKey)
{
    Contents contents;
    contents.Fixed = {{QString(TrackFilter::AllAlbumsKey), QStringLiteral("(ALL)")}};
    DistinctNames names(contents.Fixed);
    for (const TrackInfo &track : db)
        if (TrackFilter::PassingType(track, artistKey, profile))
            names.add(track.Album);
    contents.Names = sortedItems(names.take());
    return contents;
}
