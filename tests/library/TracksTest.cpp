#include "library/Tracks.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(db.FreeFileNo(), 1);
    addFile(db, QStringLiteral("/c"), 3);
    addFile(db, QStringLiteral("/d"), 9);
    TrackInfo &e = addFile(db, QStringLiteral("/e"), 4);
    EXPECT_EQ(db.FreeFileNo(), 10);

    // Freed numbers come back only when they were the highest; duplicates count once each.
    TrackInfo &f = addFile(db, QStringLiteral("/f"), 9);
    db.Remove(QStringLiteral("t4"));
    EXPECT_EQ(db.FreeFileNo(), 10);
    db.Remove(f.Key);
    EXPECT_EQ(db.FreeFileNo(), 5);
    e.setFilenum(20);
    EXPECT_EQ(db.FreeFileNo(), 21);
}

} // namespace
