#include "library/LibraryProgress.h"
#include "library/LibraryStore.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

TrackKey addFile(LibraryStore &db, const QString &name, qint64 filenum)
{
    TrackInfo track;
    track.SetFileName(name);
    track.SetFilenum(filenum);
    return db.Add(std::move(track));
}

TrackKey addEntry(LibraryStore &db, const QString &name, const QString &albumArtist, const QString &album,
                  const QString &trackNo = QStringLiteral("1"))
{
    TrackInfo track;
    track.SetFileName(name);
    track.AlbumArtist = albumArtist;
    track.Album = album;
    track.SetTrackNo(trackNo);
    track.SetFilenum(db.FreeFileNo());
    return db.Add(std::move(track));
}

TrackKey key(const char *text)
{
    return TrackKey::FromText(QString::fromLatin1(text));
}

// A prune that finds every file there: it drops the later holders of a path.
void pruneRepeats(LibraryStore &db)
{
    NullLibraryProgress progress;
    db.PruneLibrary(progress, [](const QString &) { return std::optional<bool>(true); });
}

// --- Keys, order and lookups -----------------------------------------------------------------


// A key's text and the key it names go both ways, across every count of digits.
TEST(TrackKeyText, SpeltAsTheNumberAfterT)
{
    const std::pair<qint64, const char *> cases[] = {
        {1, "t1"}, {9, "t9"}, {10, "t10"}, {120000, "t120000"}, {9223372036854775807LL, "t9223372036854775807"}};
    for (const auto &[number, text] : cases) {
        EXPECT_EQ(TrackKey(number).Text(), QString::fromLatin1(text));
        EXPECT_EQ(TrackKey::FromText(QString::fromLatin1(text)), TrackKey(number));
    }
    EXPECT_TRUE(TrackKey(0).Text().isEmpty());
    EXPECT_TRUE(TrackKey(-4).Text().isEmpty());
}

TEST(LibraryStore, KeysAreNeverHandedOutTwice)
{
    LibraryStore db;
    EXPECT_EQ(db.Add(TrackInfo()), QStringLiteral("t1"));
    EXPECT_TRUE(db.Remove(key("t1")));
    EXPECT_EQ(db.Add(TrackInfo()), QStringLiteral("t2"));
    EXPECT_EQ(db.Count(), 1);
}

TEST(LibraryStore, ItemByKeyIgnoresCaseAndRejectsUnknownKeys)
{
    LibraryStore db;
    addFile(db, QStringLiteral("/a.mp3"), 1);
    ASSERT_NE(db.Item(QStringLiteral("T1")), nullptr);
    EXPECT_EQ(db.Item(QStringLiteral("T1"))->FileName(), QStringLiteral("/a.mp3"));
    EXPECT_EQ(db.Item(QStringLiteral("t2")), nullptr);
    EXPECT_EQ(db.Item(QStringLiteral("t01")), nullptr);
    EXPECT_EQ(db.Item(QStringLiteral("x")), nullptr);
    EXPECT_FALSE(db.Remove(key("t9")));
    EXPECT_FALSE(db.Change(key("t9"), [](TrackInfo &) { ADD_FAILURE() << "no entry to edit"; }));
}

TEST(LibraryStore, IterationKeepsInsertionOrderAfterRemoval)
{
    LibraryStore db;
    for (int i = 1; i <= 4; ++i)
        addFile(db, QStringLiteral("/%1.mp3").arg(i), i);
    db.Remove(key("t2"));
    QStringList names;
    for (const TrackInfo &track : db)
        names << track.FileName();
    EXPECT_EQ(names, (QStringList{"/1.mp3", "/3.mp3", "/4.mp3"}));
    EXPECT_EQ(db.ItemAt(2)->FileName(), QStringLiteral("/3.mp3"));
    EXPECT_EQ(db.ItemAt(4), nullptr);
}

TEST(LibraryStore, ByFileFindsTheLastOfDuplicatesAndFollowsRemovalAndRenames)
{
    LibraryStore db;
    addFile(db, QStringLiteral("/same.mp3"), 1);
    const TrackKey later = addFile(db, QStringLiteral("/same.mp3"), 2);
    EXPECT_TRUE(db.FileExists(QStringLiteral("/same.mp3")));
    EXPECT_EQ(db.ByFile(QStringLiteral("/same.mp3")), db.Item(later));
    // Letter case counts.
    EXPECT_FALSE(db.FileExists(QStringLiteral("/SAME.mp3")));
    EXPECT_EQ(db.ByFile(QStringLiteral("/SAME.mp3")), nullptr);

    db.Remove(later);
    ASSERT_NE(db.ByFile(QStringLiteral("/same.mp3")), nullptr);
    EXPECT_EQ(db.ByFile(QStringLiteral("/same.mp3"))->Key, QStringLiteral("t1"));

    // An entry given its path after it joined the library.
    const TrackKey filled = db.Add(TrackInfo());
    db.Change(filled, [](TrackInfo &entry) { entry.SetFileName(QStringLiteral("/new.mp3")); });
    EXPECT_EQ(db.ByFile(QStringLiteral("/new.mp3")), db.Item(filled));
    db.Change(filled, [](TrackInfo &entry) { entry.SetFileName(QStringLiteral("/renamed.mp3")); });
    EXPECT_FALSE(db.FileExists(QStringLiteral("/new.mp3")));
    EXPECT_TRUE(db.FileExists(QStringLiteral("/renamed.mp3")));

    db.Remove(key("t1"));
    EXPECT_FALSE(db.FileExists(QStringLiteral("/same.mp3")));
}

TEST(LibraryStore, FreeFileNoIsOneAboveTheHighest)
{
    LibraryStore db;
    EXPECT_EQ(db.FreeFileNo(), 1);
    addFile(db, QStringLiteral("/a"), 0);
    addFile(db, QStringLiteral("/b"), -4);
    EXPECT_EQ(db.FreeFileNo(), 1);
    addFile(db, QStringLiteral("/c"), 3);
    addFile(db, QStringLiteral("/d"), 9);
    const TrackKey e = addFile(db, QStringLiteral("/e"), 4);
    EXPECT_EQ(db.FreeFileNo(), 10);

    // Freed numbers come back only when they were the highest; duplicates count once each.
    const TrackKey f = addFile(db, QStringLiteral("/f"), 9);
    db.Remove(key("t4"));
    EXPECT_EQ(db.FreeFileNo(), 10);
    db.Remove(f);
    EXPECT_EQ(db.FreeFileNo(), 5);
    db.Change(e, [](TrackInfo &entry) { entry.SetFilenum(20); });
    EXPECT_EQ(db.FreeFileNo(), 21);
    db.Change(e, [](TrackInfo &entry) { entry.SetFilenum(2); });
    EXPECT_EQ(db.FreeFileNo(), 4);
}

// Many adds, removals and renames over few names, so the index grows, probes past other names
// and closes gaps after removals: every name must still find the last entry holding it, and a
// prune must keep the first.
TEST(LibraryStore, FileLookupsAgreeWithAPlainMapThroughGrowthRemovalsAndRenames)
{
    LibraryStore db;
    std::map<QString, std::set<qint64>> holders;  // name -> key numbers
    std::map<qint64, QString> live;               // key number -> name
    std::mt19937 random(17);
    const auto nameOf = [](unsigned n) { return QStringLiteral("/music/%1.mp3").arg(n); };
    for (int step = 0; step < 6000; ++step) {
        const unsigned action = random() % 10;
        if (action < 6 || live.empty()) {
            const QString name = nameOf(random() % 4000);
            const qint64 number = addFile(db, name, step).Number();
            holders[name].insert(number);
            live[number] = name;
            continue;
        }
        auto pick = live.begin();
        std::advance(pick, random() % live.size());
        const qint64 number = pick->first;
        holders[pick->second].erase(number);
        if (action < 8) {
            ASSERT_TRUE(db.Remove(TrackKey(number)));
            live.erase(pick);
        } else {
            const QString name = nameOf(random() % 4000);
            db.Change(TrackKey(number), [&name](TrackInfo &entry) { entry.SetFileName(name); });
            holders[name].insert(number);
            pick->second = name;
        }
    }
    qint64 names = 0;
    for (unsigned n = 0; n < 4000; ++n) {
        const QString name = nameOf(n);
        const std::set<qint64> &numbers = holders[name];
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(db.FileExists(name), !numbers.empty());
        if (numbers.empty()) {
            EXPECT_EQ(db.ByFile(name), nullptr);
            continue;
        }
        ++names;
        ASSERT_NE(db.ByFile(name), nullptr);
        EXPECT_EQ(db.ByFile(name)->Key.Number(), *numbers.rbegin());
    }
    pruneRepeats(db);
    EXPECT_EQ(db.Count(), names);
    for (const auto &[name, numbers] : holders) {
        if (numbers.empty())
            continue;
        EXPECT_EQ(db.ByFile(name)->Key.Number(), *numbers.begin()) << name.toStdString();
    }
}

// The owner may keep an entry's address while the entry is held, however many entries join
// or leave around it; a removed entry's place serves a later one.
TEST(LibraryStore, EntriesStayWhereTheyAreWhileHeld)
{
    LibraryStore db;
    std::vector<std::pair<TrackKey, const TrackInfo *>> kept;
    for (int i = 1; i <= 70000; ++i) {
        const TrackKey k = addFile(db, QStringLiteral("/m/%1.mp3").arg(i), i);
        if (i % 997 == 0)
            kept.emplace_back(k, db.Item(k));
        else if (i % 3 == 0)
            db.Remove(k);
    }
    for (const auto &[k, entry] : kept) {
        EXPECT_EQ(db.Item(k), entry);
        EXPECT_EQ(entry->Filenum(), k.Number());
        EXPECT_EQ(entry->FileName(), QStringLiteral("/m/%1.mp3").arg(k.Number()));
    }
    EXPECT_EQ(db.Count(), 70000 - 70000 / 3 + 70000 / (3 * 997));
}

// The texts entries share are held once however they were set, and an edit of one entry
// touches no other.
TEST(LibraryStore, EqualTextsOfStoredEntriesShareOneCopyAndEditsStayTheirOwn)
{
    LibraryStore db;
    const TrackKey first = addFile(db, QStringLiteral("/1.mp3"), 1);
    db.Change(first, [](TrackInfo &entry) {
        entry.Artist = QStringLiteral("Nina");
        entry.Album = QStringLiteral("Blue");
    });
    TrackInfo second;
    second.Artist = QStringLiteral("Nina");
    second.Album = QStringLiteral("Blue");
    second.Genre = QString();
    const TrackInfo &stored = *db.Item(db.Add(second));
    TrackInfo third;
    third.Artist = QStringLiteral("Nina");
    const TrackKey alsoStoredKey = db.Add(third);
    const TrackInfo &alsoStored = *db.Item(alsoStoredKey);

    EXPECT_TRUE(stored.Artist.sharesCopyWith(alsoStored.Artist));
    EXPECT_TRUE(stored.Artist.sharesCopyWith(db.Item(first)->Artist));
    EXPECT_TRUE(stored.Genre.isEmpty());
    db.Change(alsoStoredKey, [](TrackInfo &entry) { entry.Artist = QStringLiteral("Nick"); });
    EXPECT_EQ(stored.Artist, QStringLiteral("Nina"));
    EXPECT_EQ(alsoStored.Artist, QStringLiteral("Nick"));
    EXPECT_EQ(db.Item(first)->Artist, stored.Artist);
    EXPECT_NE(db.Item(first)->Album, alsoStored.Album);
    // An edit back to a text the library holds shares its copy again.
    db.Change(alsoStoredKey, [](TrackInfo &entry) { entry.Artist = QStringLiteral("Nina"); });
    EXPECT_TRUE(stored.Artist.sharesCopyWith(alsoStored.Artist));
}

// --- Changes and what the store tells of them ---------------------------------------------

struct Notes {
    explicit Notes(LibraryStore &db)
    {
        QObject::connect(&db, &LibraryStore::entryAdded, [this](TrackKey k) { calls << "added " + k.Text(); });
        QObject::connect(&db, &LibraryStore::entryChanged, [this](TrackKey k) { calls << "changed " + k.Text(); });
        QObject::connect(&db, &LibraryStore::entryAboutToBeRemoved, [this, &db](TrackKey k) {
            // Still held while the views drop it.
            calls << "removing " + k.Text() + (db.Item(k) ? " (held)" : " (gone)");
        });
        QObject::connect(&db, &LibraryStore::libraryReplaced, [this] { calls << "replaced"; });
        QObject::connect(&db, &LibraryStore::sizesKnown, [this] { calls << "sizes"; });
    }
    QStringList calls;
};

TEST(LibraryStore, EveryChangeIsToldAfterItIsMadeAndARemovalBefore)
{
    LibraryStore db;
    Notes notes(db);
    QStringList seen;
    QObject::connect(&db, &LibraryStore::entryChanged, [&](TrackKey k) { seen << db.Item(k)->Title; });
    const TrackKey first = addFile(db, QStringLiteral("/a.mp3"), 1);
    addFile(db, QStringLiteral("/b.mp3"), 2);
    db.Change(first, [](TrackInfo &entry) {
        entry.Title = QStringLiteral("New");
        // The key is the store's: an edit cannot move the entry.
        entry.Key = TrackKey(99);
    });
    db.Remove(first);
    EXPECT_EQ(notes.calls, (QStringList{"added t1", "added t2", "changed t1", "removing t1 (held)"}));
    EXPECT_EQ(seen, QStringList{QStringLiteral("New")});
    EXPECT_EQ(db.Item(TrackKey(99)), nullptr);
}

// --- Album artists and selections --------------------------------------------------------------

QStringList keysOf(const std::vector<const TrackInfo *> &entries)
{
    QStringList keys;
    for (const TrackInfo *track : entries)
        keys << track->Key;
    return keys;
}

TEST(LibraryStore, HandsOutAnAlbumArtistsEntriesAsTheLibraryChanges)
{
    LibraryStore db;
    addEntry(db, "/m/1.mp3", "A", "X");
    addEntry(db, "/m/2.mp3", "B", "X");
    addEntry(db, "/m/3.avi", "A", "Y");
    addEntry(db, "/m/4.mp3", "", "Z");
    EXPECT_EQ(db.AlbumArtists(), (QList<QString>{"A", "B"}));
    EXPECT_EQ(keysOf(db.EntriesOf("A")), (QStringList{"t1", "t3"}));
    EXPECT_EQ(keysOf(db.EntriesOf("Nobody")), QStringList());

    // Added and edited entries join; an edit away and a removal leave.
    addEntry(db, "/m/5.mp3", "A", "X");
    db.Change(key("t2"), [](TrackInfo &entry) { entry.AlbumArtist = QStringLiteral("A"); });
    db.Change(key("t1"), [](TrackInfo &entry) { entry.AlbumArtist = QStringLiteral("C"); });
    db.Remove(key("t3"));
    EXPECT_EQ(keysOf(db.EntriesOf("A")), (QStringList{"t2", "t5"}));
    EXPECT_EQ(keysOf(db.EntriesOf("C")), (QStringList{"t1"}));
    EXPECT_EQ(keysOf(db.EntriesOf("B")), QStringList());
    EXPECT_EQ(db.AlbumArtists(), (QList<QString>{"C", "A"}));
}

// The caller's rule for the tests below: ".avi" is kind 1, ".ogg" is not taken, the rest kind 0.
int kindByExtension(const TrackInfo &track)
{
    if (track.FileName().endsWith(QLatin1String(".ogg")))
        return -1;
    return track.FileName().endsWith(QLatin1String(".avi")) ? 1 : 0;
}

struct Selected {
    QStringList albums;
    QStringList rows;  // "key album-group track-group"
    QStringList albumGroups;
    QStringList trackNoGroups;
    std::array<qint64, LibrarySelection::kKinds> kinds{};
};

Selected select(const LibraryStore &db, std::optional<QString> albumArtist, std::optional<QString> album,
                bool wantAlbums = true, bool wantRows = true)
{
    Selected out;
    LibrarySelection selection;
    selection.albumArtist = std::move(albumArtist);
    selection.album = std::move(album);
    selection.kindOf = kindByExtension;
    selection.wantAlbums = wantAlbums;
    if (wantRows) {
        selection.row = [&out](const TrackInfo &entry, quint32 album, quint32 trackNo) {
            // A group's number is new at its first row.
            if (album == static_cast<quint32>(out.albumGroups.size()))
                out.albumGroups << entry.AlbumArtist + QLatin1Char('/') + entry.Album;
            if (trackNo == static_cast<quint32>(out.trackNoGroups.size()))
                out.trackNoGroups << entry.TrackNo();
            out.rows << QStringLiteral("%1 %2 %3").arg(entry.Key.Text()).arg(album).arg(trackNo);
        };
    }
    const LibrarySelection::Result result = db.Select(selection);
    out.albums = result.albums;
    out.kinds = result.rowsOfKind;
    return out;
}

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addEntry(db_, "/m/1.mp3", "A", "X", "1");   // t1
        addEntry(db_, "/m/2.mp3", "A", "X", "2");   // t2
        addEntry(db_, "/m/3.mp3", "B", "X", "1");   // t3: same album name, other album artist
        addEntry(db_, "/m/4.ogg", "A", "Hidden");   // t4: not taken
        addEntry(db_, "/m/5.avi", "", "Show", "0"); // t5
        addEntry(db_, "/m/6.mp3", "A", "Y", "2");   // t6
        addEntry(db_, "/m/7.mp3", "A", "X", "01");  // t7: "01" is not "1"
    }
    LibraryStore db_;
};

TEST_F(SelectionTest, EveryEntryGroupedByAlbumAndTrackNumber)
{
    const Selected all = select(db_, std::nullopt, std::nullopt);
    EXPECT_EQ(all.albums, (QStringList{"X", "Show", "Y"}));
    EXPECT_EQ(all.albumGroups, (QStringList{"A/X", "B/X", "/Show", "A/Y"}));
    EXPECT_EQ(all.trackNoGroups, (QStringList{"01", "02", "00", "01"}));
    EXPECT_EQ(all.rows, (QStringList{"t1 0 0", "t2 0 1", "t3 1 0", "t5 2 2", "t6 3 1", "t7 0 3"}));
    EXPECT_EQ(all.kinds[0], 5);
    EXPECT_EQ(all.kinds[1], 1);
}

TEST_F(SelectionTest, OneAlbumArtistAndOneAlbum)
{
    const Selected artist = select(db_, QStringLiteral("A"), std::nullopt);
    EXPECT_EQ(artist.albums, (QStringList{"X", "Y"}));
    EXPECT_EQ(artist.rows, (QStringList{"t1 0 0", "t2 0 1", "t6 1 1", "t7 0 2"}));

    // The albums come from every entry taken, the rows from those of the album only.
    const Selected album = select(db_, QStringLiteral("A"), QStringLiteral("X"));
    EXPECT_EQ(album.albums, (QStringList{"X", "Y"}));
    EXPECT_EQ(album.rows, (QStringList{"t1 0 0", "t2 0 1", "t7 0 2"}));
    EXPECT_EQ(album.kinds[0], 3);

    EXPECT_EQ(select(db_, QStringLiteral("A"), std::nullopt, true, false).rows, QStringList());
    EXPECT_EQ(select(db_, QStringLiteral("A"), std::nullopt, false, true).albums, QStringList());
    EXPECT_EQ(select(db_, QStringLiteral("Nobody"), std::nullopt).rows, QStringList());
}

// An edited text that another entry holds groups with it again; one edited to a new text
// makes a group of its own.
TEST_F(SelectionTest, EditedEntriesGroupByTheirNewTexts)
{
    db_.Change(key("t3"), [](TrackInfo &entry) { entry.AlbumArtist = QStringLiteral("A"); });
    db_.Change(key("t6"), [](TrackInfo &entry) {
        entry.Album = QStringLiteral("X");
        entry.SetTrackNo(QStringLiteral("1"));
    });
    db_.Change(key("t2"), [](TrackInfo &entry) { entry.Album = QStringLiteral("Z"); });
    const Selected artist = select(db_, QStringLiteral("A"), std::nullopt);
    EXPECT_EQ(artist.albumGroups, (QStringList{"A/X", "A/Z"}));
    EXPECT_EQ(artist.rows, (QStringList{"t1 0 0", "t2 1 1", "t3 0 0", "t6 0 0", "t7 0 2"}));
}

// --- Threads ------------------------------------------------------------------------------------

// A reader thread reads through ReadShared while the owner adds, renames and removes entries
// in batches: every read sees a whole library, each entry with the path and title it was
// given together, found under its path and key, and the count agreeing with the entries.
TEST(LibraryStore, ReaderThreadSeesWholeStatesWhileTheOwnerWrites)
{
    LibraryStore db;
    const auto entryNamed = [](int n, int version) {
        TrackInfo track;
        track.SetFileName(QStringLiteral("/music/%1/%2.mp3").arg(n % 50).arg(n));
        track.Title = QStringLiteral("%1 v%2").arg(n).arg(version);
        track.Artist = QStringLiteral("Artist %1").arg(n % 7);
        track.SetFilenum(n);
        return track;
    };
    std::atomic<bool> writing = true;
    std::atomic<int> reads = 0;
    std::atomic<int> faults = 0;
    std::thread reader([&] {
        // Bounded: the owner's writes end, and so does this loop.
        while (writing || reads == 0) {
            db.ReadShared([&](const LibraryStore &store) {
                qint64 seen = 0;
                for (const TrackInfo &track : store) {
                    ++seen;
                    const QString path = track.FileName();
                    const QString number = path.section(QLatin1Char('/'), -1).chopped(4);
                    const TrackInfo *byPath = store.ByFile(path);
                    if (!track.Title.startsWith(number + QLatin1String(" v")) || !byPath
                        || byPath->Key != track.Key || store.Item(track.Key) != &track
                        || track.Artist != QStringLiteral("Artist %1").arg(number.toInt() % 7))
                        ++faults;
                }
                if (seen != store.Count() || store.FreeFileNo() <= 0)
                    ++faults;
            });
            ++reads;
        }
    });
    std::vector<TrackKey> keys;
    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < 30; ++i) {
            const int n = round * 30 + i;
            keys.push_back(db.Add(entryNamed(n, 0)));
        }
        // Each entry renamed to another number's path with that number's title, at once.
        for (int i = 0; i < 10; ++i) {
            const TrackKey k = keys[static_cast<size_t>(round * 30 + i)];
            const int n = 100000 + round * 30 + i;
            db.Change(k, [&](TrackInfo &entry) {
                const TrackInfo renamed = entryNamed(n, round);
                entry.SetFileName(renamed.FileName());
                entry.Title = renamed.Title;
                entry.Artist = renamed.Artist;
            });
        }
        for (int i = 10; i < 18; ++i)
            db.Remove(keys[static_cast<size_t>(round * 30 + i)]);
    }
    writing = false;
    reader.join();
    EXPECT_EQ(faults, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(db.Count(), 30 * 22);
}

} // namespace
