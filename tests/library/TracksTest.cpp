/*
 * Puts a Tracks collection through adds, removals and renames and checks that lookups by key,
 * position and file name, and the next free file number, keep up with the records. Records enter
 * in two ways: addFile hands over a filled one, while Add returns a new one to fill in place.
 * Stored records can change later, so tests edit through the returned references and ask the
 * collection again. The long randomised test mirrors its operations in standard containers and
 * compares the answers at the end.
 */
#include "library/Tracks.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

// Name and number are set before the collection takes ownership. The returned reference is to the
// stored record, so its Key can be read from it.
TrackInfo &addFile(Tracks &db, const QString &name, qint64 filenum)
{
    auto track = std::make_unique<TrackInfo>();
    track->setFileName(name);
    track->setFilenum(filenum);
    return db.AddObj(std::move(track));
}

TEST(Tracks, KeysAreNeverHandedOutTwice)
{
    Tracks db;
    TrackInfo &first = db.Add();
    EXPECT_EQ(first.Key, QStringLiteral("t1"));
    EXPECT_TRUE(db.Remove(QStringLiteral("t1")));
    // The collection is empty here, yet numbering goes on at t2. Reusing t1 would let an old key
    // lead to a new record.
    EXPECT_EQ(db.Add().Key, QStringLiteral("t2"));
    EXPECT_EQ(db.Count(), 1);
}

TEST(Tracks, ItemByKeyIgnoresCaseAndRejectsUnknownKeys)
{
    Tracks db;
    addFile(db, QStringLiteral("/a.mp3"), 1);
    ASSERT_NE(db.Item(QStringLiteral("T1")), nullptr);
    EXPECT_EQ(db.Item(QStringLiteral("T1"))->FileName(), QStringLiteral("/a.mp3"));
    EXPECT_EQ(db.Item(QStringLiteral("t2")), nullptr);
    // Apart from letter case the spelling must match exactly: t01 is not t1, though both carry the
    // number 1.
    EXPECT_EQ(db.Item(QStringLiteral("t01")), nullptr);
    EXPECT_EQ(db.Item(QStringLiteral("x")), nullptr);
    EXPECT_FALSE(db.Remove(QStringLiteral("t9")));
}

TEST(Tracks, IterationKeepsInsertionOrderAfterRemoval)
{
    Tracks db;
    for (int i = 1; i <= 4; ++i)
        addFile(db, QStringLiteral("/%1.mp3").arg(i), i);
    db.Remove(QStringLiteral("t2"));
    QStringList names;
    for (const TrackInfo &track : db)
        names << track.FileName();
    EXPECT_EQ(names, (QStringList{"/1.mp3", "/3.mp3", "/4.mp3"}));
    // Positions count from 1 and close up after a removal: with t2 gone, position 2 is /3.mp3 and
    // position 4 is past the end.
    EXPECT_EQ(db.ItemAt(2)->FileName(), QStringLiteral("/3.mp3"));
    EXPECT_EQ(db.ItemAt(4), nullptr);
}

TEST(Tracks, ByFileFindsTheLastOfDuplicatesAndFollowsRemovalAndRenames)
{
    Tracks db;
    addFile(db, QStringLiteral("/same.mp3"), 1);
    TrackInfo &later = addFile(db, QStringLiteral("/same.mp3"), 2);
    EXPECT_TRUE(db.FileExists(QStringLiteral("/same.mp3")));
    EXPECT_EQ(db.ByFile(QStringLiteral("/same.mp3")), &later);
    // Letter case counts.
    EXPECT_FALSE(db.FileExists(QStringLiteral("/SAME.mp3")));
    EXPECT_EQ(db.ByFile(QStringLiteral("/SAME.mp3")), nullptr);

    db.Remove(later.Key);
    // The name still has a holder, so the earlier record must come back into view.
    ASSERT_NE(db.ByFile(QStringLiteral("/same.mp3")), nullptr);
    EXPECT_EQ(db.ByFile(QStringLiteral("/same.mp3"))->Key, QStringLiteral("t1"));

    // A record filled after it joined the collection (the database reader does this).
    TrackInfo &filled = db.Add();
    filled.setFileName(QStringLiteral("/new.mp3"));
    EXPECT_EQ(db.ByFile(QStringLiteral("/new.mp3")), &filled);
    filled.setFileName(QStringLiteral("/renamed.mp3"));
    EXPECT_FALSE(db.FileExists(QStringLiteral("/new.mp3")));
    EXPECT_TRUE(db.FileExists(QStringLiteral("/renamed.mp3")));

    db.Remove(QStringLiteral("t1"));
    EXPECT_FALSE(db.FileExists(QStringLiteral("/same.mp3")));
}

TEST(Tracks, FreeFileNoIsOneAboveTheHighest)
{
    Tracks db;
    EXPECT_EQ(db.FreeFileNo(), 1);
    addFile(db, QStringLiteral("/a"), 0);
    addFile(db, QStringLiteral("/b"), -4);
    // Zero and negative numbers do not lower the result below 1.
    EXPECT_EQ(db.FreeFileNo(), 1);
    addFile(db, QStringLiteral("/c"), 3);
    addFile(db, QStringLiteral("/d"), 9);
    TrackInfo &e = addFile(db, QStringLiteral("/e"), 4);
    EXPECT_EQ(db.FreeFileNo(), 10);

    // Freed numbers come back only when they were the highest; duplicates count once each.
    TrackInfo &f = addFile(db, QStringLiteral("/f"), 9);
    // t4 is /d, one of two records numbered 9. The other, /f, keeps the answer at 10; once it goes
    // too, the highest left is 4 from /e, which gives 5.
    db.Remove(QStringLiteral("t4"));
    EXPECT_EQ(db.FreeFileNo(), 10);
    db.Remove(f.Key);
    EXPECT_EQ(db.FreeFileNo(), 5);
    e.setFilenum(20);
    EXPECT_EQ(db.FreeFileNo(), 21);
}

// Many adds, removals and renames over few names, so the index grows, probes past other names
// and closes gaps after removals: every name must still find the last record holding it.
TEST(Tracks, FileLookupsAgreeWithAPlainMapThroughGrowthRemovalsAndRenames)
{
    Tracks db;
    std::map<QString, std::set<qint64>> holders;  // name -> key numbers
    std::map<qint64, QString> live;               // key number -> name
    std::mt19937 random(17);
    const auto nameOf = [](unsigned n) { return QStringLiteral("/music/%1.mp3").arg(n); };
    for (int step = 0; step < 6000; ++step) {
        // Values 0 to 5 add, 6 and 7 remove, 8 and 9 rename, so about 2400 records remain after
        // 6000 steps. With nothing live an add is forced, because the pick below takes a remainder
        // by live.size().
        const unsigned action = random() % 10;
        if (action < 6 || live.empty()) {
            const QString name = nameOf(random() % 4000);
            const qint64 number = addFile(db, name, step).Key.Number();
            holders[name].insert(number);
            live[number] = name;
            continue;
        }
        auto pick = live.begin();
        std::advance(pick, random() % live.size());
        const qint64 number = pick->first;
        // Both branches take the old name away from this key, so it happens here, before pick is
        // erased or given its new name.
        holders[pick->second].erase(number);
        if (action < 8) {
            ASSERT_TRUE(db.Remove(TrackKey(number)));
            live.erase(pick);
        } else {
            const QString name = nameOf(random() % 4000);
            db.Item(TrackKey(number))->setFileName(name);
            holders[name].insert(number);
            pick->second = name;
        }
    }
    for (unsigned n = 0; n < 4000; ++n) {
        const QString name = nameOf(n);
        const std::set<qint64> &numbers = holders[name];
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(db.FileExists(name), !numbers.empty());
        if (numbers.empty()) {
            EXPECT_EQ(db.ByFile(name), nullptr);
            continue;
        }
        ASSERT_NE(db.ByFile(name), nullptr);
        // Keys rise in the order of adding and a rename keeps the key. The largest number is
        // therefore the last holder and the smallest the first, whatever order the renames came
        // in.
        EXPECT_EQ(db.ByFile(name)->Key.Number(), *numbers.rbegin());
        EXPECT_EQ(db.FirstWithFile(name)->Key.Number(), *numbers.begin());
    }
}

// The texts entries share are held once however they were set, and an edit of one entry
// touches no other.
TEST(Tracks, EqualTextsOfStoredRecordsShareOneCopyAndEditsStayTheirOwn)
{
    Tracks db;
    TrackInfo &first = addFile(db, QStringLiteral("/1.mp3"), 1);
    first.Artist = QStringLiteral("Nina");
    first.Album = QStringLiteral("Blue");
    auto second = std::make_unique<TrackInfo>();
    second->Artist = QStringLiteral("Nina");
    second->Album = QStringLiteral("Blue");
    second->Genre = QString();
    TrackInfo &stored = db.AddObj(std::move(second));
    auto third = std::make_unique<TrackInfo>();
    third->Artist = QStringLiteral("Nina");
    TrackInfo &alsoStored = db.AddObj(std::move(third));

    EXPECT_TRUE(stored.Artist.sharesCopyWith(alsoStored.Artist));
    EXPECT_TRUE(stored.Genre.isEmpty());
    // Until here this text shares its copy with stored.Artist, so the assignment must not write
    // into the shared copy.
    alsoStored.Artist = QStringLiteral("Nick");
    EXPECT_EQ(stored.Artist, QStringLiteral("Nina"));
    EXPECT_EQ(alsoStored.Artist, QStringLiteral("Nick"));
    EXPECT_EQ(first.Artist, stored.Artist);
    EXPECT_NE(first.Album, alsoStored.Album);
}

} // namespace
