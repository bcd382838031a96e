/*
 * Tests how the tracks selected for a player get their destination names, and how a file already
 * on the player is judged against its source. The naming tests build TrackInfo objects and a
 * profile, pass pointers to SelectionNames::Compute and read back one destination per track, in
 * the order given. When several tracks want one name in one folder, ignoring case, the lowest file
 * number keeps it and the others get " (2)", " (3)" and so on. The case-blind comparison of
 * FatName and the verdicts of SyncPlanner::QuickCheck are tested on their own.
 */
#include "support/SyncTestSupport.h"
#include "sync/SelectionNames.h"
#include "sync/SyncPlanner.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <random>
#include <tuple>

namespace {

// What a name is made from, plus the file number, which settles who keeps a name that several
// tracks want.
struct Entry {
    const char *file;
    const char *artist;
    const char *title;
    qint64 filenum;
};

struct CollisionCase {
    const char *what;
    const char *audioPattern;
    std::vector<Entry> tracks;
    QStringList expected;  // the destination names, in the order of tracks
};

void PrintTo(const CollisionCase &c, std::ostream *os) { *os << c.what; }

class SelectionNamesTest : public ::testing::TestWithParam<CollisionCase> {
protected:
    // Each TrackInfo sits behind a unique_ptr, so its address stays the same when the vector grows
    // or is returned. The test hands plain pointers to Compute, and the returned vector has to
    // outlive them.
    std::vector<std::unique_ptr<TrackInfo>> tracks(const CollisionCase &c) const
    {
        std::vector<std::unique_ptr<TrackInfo>> made;
        for (const Entry &entry : c.tracks) {
            auto track = std::make_unique<TrackInfo>();
            track->SetFileName(QString::fromUtf8(entry.file));
            track->Artist = QString::fromUtf8(entry.artist);
            track->Title = QString::fromUtf8(entry.title);
            track->SetFilenum(entry.filenum);
            made.push_back(std::move(track));
        }
        return made;
    }

    static QStringList names(const std::vector<SelectionNames::Destination> &destinations)
    {
        QStringList out;
        for (const SelectionNames::Destination &destination : destinations)
            out.append(destination.name);
        return out;
    }
};

TEST_P(SelectionNamesTest, LowestFileNumberKeepsTheNameTheOthersAreNumbered)
{
    const CollisionCase &c = GetParam();
    const ActiveProfile profile =
        activeProfile(makeProfile(QString::fromUtf8(c.audioPattern)), QStringLiteral("/media/p"));
    const auto made = tracks(c);
    std::vector<const TrackInfo *> selection;
    for (const auto &track : made)
        selection.push_back(track.get());

    const std::vector<SelectionNames::Destination> destinations = SelectionNames::Compute(selection, profile);
    EXPECT_EQ(names(destinations), c.expected);

    // The same selection in any order gets the same names.
    std::vector<size_t> order(selection.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The fixed seed gives the same five orders on each run, so a failure can be repeated.
    std::mt19937 shuffle(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        std::vector<const TrackInfo *> shuffled;
        for (const size_t i : order)
            shuffled.push_back(selection[i]);
        const QStringList again = names(SelectionNames::Compute(shuffled, profile));
        // order[k] is the original index of the track now at place k, so its name is looked up
        // there: with order {1, 0}, again[0] must equal expected[1].
        for (size_t k = 0; k < order.size(); ++k)
            EXPECT_EQ(again[static_cast<qsizetype>(k)], c.expected[static_cast<qsizetype>(order[k])]);
    }

    // No two destinations are one file on a FAT player.
    QSet<QString> seen;
    for (const SelectionNames::Destination &destination : destinations) {
        // Tracks without a destination are left out, since two empty paths would look like a
        // clash.
        if (destination.IsEmpty())
            continue;
        // The whole path is folded, because equal names in different folders do not clash.
        const QString folded = destination.Path().toCaseFolded();
        EXPECT_FALSE(seen.contains(folded)) << destination.name.toStdString();
        seen.insert(folded);
    }
}

// In the case about a track's own name, "X (2)" belongs to number 1 and number 2 keeps "X". Number
// 3 wants "x", which is taken, and "x (2)" equals "X (2)" when case is ignored, so it moves on to
// "x (3)". A numbered track keeps its own spelling, as "CASE - x (2)" shows, and the number goes
// before the extension.
INSTANTIATE_TEST_SUITE_P(
    Collisions, SelectionNamesTest,
    ::testing::Values(
        CollisionCase{"two copies of a song",
                      "%ARTIST% - %TRACK%",
                      {{"/m/copy2/s.mp3", "Band", "Song", 8}, {"/m/copy1/s.mp3", "Band", "Song", 3}},
                      {"Band - Song (2).mp3", "Band - Song.mp3"}},
        CollisionCase{"artists differing only in case",
                      "%ARTIST% - %TRACK%",
                      {{"/m/a.mp3", "CASE", "x", 2}, {"/m/b.mp3", "Case", "x", 1}, {"/m/c.mp3", "case", "X", 5}},
                      {"CASE - x (2).mp3", "Case - x.mp3", "case - X (3).mp3"}},
        CollisionCase{"numeric pattern without a digit",
                      "\"song.mp3\"",
                      {{"/m/a.mp3", "A", "a", 1}, {"/m/b.mp3", "B", "b", 2}, {"/m/c.mp3", "C", "c", 3}},
                      {"song.mp3", "song (2).mp3", "song (3).mp3"}},
        CollisionCase{"a numbered name never takes a track's own name",
                      "%TRACK%",
                      {{"/m/a.mp3", "A", "X (2)", 1}, {"/m/b.mp3", "B", "X", 2}, {"/m/c.mp3", "C", "x", 3}},
                      {"X (2).mp3", "X.mp3", "x (3).mp3"}},
        CollisionCase{"unsupported tracks have no name",
                      "%TRACK%",
                      {{"/m/a.mp3", "A", "x", 1}, {"/m/a.ogg", "A", "x", 2}},
                      {"x.mp3", ""}}));

// The result follows the order of the input, so destinations[i] belongs to tracks[i]. The pointers
// lead into the caller's vector and own nothing.
std::vector<SelectionNames::Destination> destinationsOf(const std::vector<TrackInfo> &tracks,
                                                        const ActiveProfile &profile)
{
    std::vector<const TrackInfo *> selection;
    for (const TrackInfo &track : tracks)
        selection.push_back(&track);
    return SelectionNames::Compute(selection, profile);
}

TEST(SelectionNames, NamesCutToTheLimitStayApart)
{
    const ActiveProfile profile = activeProfile(makeProfile(QStringLiteral("%ARTIST%")), QStringLiteral("/media/p"));
    std::vector<TrackInfo> tracks(2);
    for (int i = 0; i < 2; ++i) {
        tracks[i].SetFileName(QStringLiteral("/m/%1.mp3").arg(i));
        // The artists differ in their last character alone, at position 301. The cut removes it,
        // so both tracks end up wanting the same name.
        tracks[i].Artist = QString(300, QLatin1Char('a')) + QString::number(i);
        tracks[i].SetFilenum(i + 1);
    }
    const auto destinations = destinationsOf(tracks, profile);
    // The whole name is held to 255 characters: 251 letters and the four of ".mp3". The second
    // name gives up four more letters to make room for " (2)", so 247 + 4 + 4 is 255 again. Adding
    // the number after the cut without shortening would pass the limit.
    EXPECT_EQ(destinations[0].name, QString(251, QLatin1Char('a')) + QStringLiteral(".mp3"));
    EXPECT_EQ(destinations[1].name, QString(247, QLatin1Char('a')) + QStringLiteral(" (2).mp3"));
}

// A long selection is named on two threads: a name wanted in both halves is still settled
// as one, the lowest file number (here in the second half) keeping it.
TEST(SelectionNames, ALongSelectionNamedInHalvesSettlesSharedNamesAsOne)
{
    const ActiveProfile profile = activeProfile(makeProfile(QStringLiteral("%ARTIST% - %TRACK%")), QStringLiteral("/media/p"));
    constexpr int kTracks = 2000;
    std::vector<TrackInfo> tracks(kTracks);
    for (int i = 0; i < kTracks; ++i) {
        tracks[i].SetFileName(QStringLiteral("/m/%1.mp3").arg(i));
        // Every hundredth track, in either half, wants the name "Same - Song".
        const bool shared = i % 100 == 0;
        tracks[i].Artist = shared ? QStringLiteral("Same") : QStringLiteral("A%1").arg(i);
        tracks[i].Title = QStringLiteral("Song");
        // Track 1900 gets number 1 and the others i + 2, which starts at 2, so no number occurs
        // twice and 1900 has the lowest.
        tracks[i].SetFilenum(i == 1900 ? 1 : i + 2);
    }
    const auto destinations = destinationsOf(tracks, profile);
    ASSERT_EQ(destinations.size(), size_t(kTracks));
    QSet<QString> seen;
    for (int i = 0; i < kTracks; ++i) {
        // With every destination in this one folder, comparing the names without their paths is
        // enough to find a clash.
        EXPECT_EQ(destinations[i].folder, QStringLiteral("/media/p/MUSIC"));
        EXPECT_FALSE(seen.contains(destinations[i].name.toCaseFolded())) << destinations[i].name.toStdString();
        seen.insert(destinations[i].name.toCaseFolded());
    }
    // Twenty tracks share the name: 0, 100 and so on up to 1900. Track 1900 keeps it and the rest
    // are numbered by rising file number, so track 0 gets (2), track 100 gets (3) and track 1800
    // gets 1800 / 100 + 2 = 20. Settling each half by itself would give some of these numbers
    // twice.
    EXPECT_EQ(destinations[1900].name, QStringLiteral("Same - Song.mp3"));
    EXPECT_EQ(destinations[0].name, QStringLiteral("Same - Song (2).mp3"));
    EXPECT_EQ(destinations[1800].name, QStringLiteral("Same - Song (20).mp3"));
    EXPECT_EQ(destinations[1].name, QStringLiteral("A1 - Song.mp3"));
}

TEST(SelectionNames, OnlyTracksBoundForOneFolderCollide)
{
    // A numeric pattern names every track alike, audio and video.
    const DeviceProfile apart = makeProfile(QStringLiteral("\"same\""), QStringLiteral("\"same\""));
    // This profile differs from the first in its video folder alone, so a change in the names can
    // come from nothing else.
    DeviceProfile together = apart;
    together.VideoPath = together.AudioPath;
    std::vector<TrackInfo> tracks(2);
    tracks[0].SetFileName(QStringLiteral("/m/a.mp3"));
    tracks[0].SetFilenum(4);
    tracks[1].SetFileName(QStringLiteral("/m/b.avi"));
    tracks[1].SetFilenum(3);

    const auto separate = destinationsOf(tracks, activeProfile(apart, QStringLiteral("/media/p")));
    EXPECT_EQ(separate[0].Path(), QStringLiteral("/media/p/MUSIC/same"));
    EXPECT_EQ(separate[1].Path(), QStringLiteral("/media/p/VIDEO/same"));
    const auto shared = destinationsOf(tracks, activeProfile(together, QStringLiteral("/media/p")));
    // The video has number 3 and the audio file number 4, so the second track in the list keeps
    // the plain name. The quoted pattern is the whole name and brings no extension, so the number
    // goes at the very end.
    EXPECT_EQ(shared[0].Path(), QStringLiteral("/media/p/MUSIC/same (2)"));
    EXPECT_EQ(shared[1].Path(), QStringLiteral("/media/p/MUSIC/same"));
}

TEST(FatName, ComparesAsFatDoesIgnoringCase)
{
    const QString music = QStringLiteral("/p/MUSIC");
    // QString holds such a letter as two UTF-16 units. U+10400 and U+10428 are the capital and
    // small form of one letter, and folding the units one at a time would not match them. The
    // count of 2 covers this letter and the x after it.
    const QString deseret = QString::fromUcs4(U"\U00010400x", 2);  // a capital outside the BMP
    const QString deseretSmall = QString::fromUcs4(U"\U00010428X", 2);
    // The folder takes part in the comparison and ignores case as well: /p/MUSIC equals /p/music
    // but not /p/VIDEO.
    const std::tuple<FatName, FatName, bool> cases[] = {
        {FatName(music, QStringLiteral("Case - Song.mp3")), FatName(music, QStringLiteral("CASE - SONG.MP3")), true},
        {FatName(music, QStringLiteral("\u00C9t\u00E9.mp3")), FatName(music, QStringLiteral("\u00E9T\u00C9.mp3")), true},
        {FatName(music, deseret), FatName(music, deseretSmall), true},
        {FatName(music, QStringLiteral("a.mp3")), FatName(QStringLiteral("/p/music"), QStringLiteral("A.mp3")), true},
        {FatName(music, QStringLiteral("a.mp3")), FatName(QStringLiteral("/p/VIDEO"), QStringLiteral("a.mp3")), false},
        {FatName(music, QStringLiteral("a.mp3")), FatName(music, QStringLiteral("a.mp4")), false},
    };
    for (const auto &[a, b, same] : cases) {
        EXPECT_EQ(a == b, same) << a.Name().toStdString() << " / " << b.Name().toStdString();
        if (same) {
            // Equal names need equal hashes, or a hash container could hold both spellings of one
            // file.
            EXPECT_EQ(qHash(a), qHash(b));
            EXPECT_FALSE(a < b && b < a);
        } else {
            // Of two different names exactly one must sort first; if neither did, an ordered
            // container would take them for the same key.
            EXPECT_NE(a < b, b < a);
        }
    }
}

TEST(SelectionNames, ATrackNoLongerInTheLibraryHasNoDestination)
{
    const ActiveProfile profile = activeProfile(makeProfile(QStringLiteral("%TRACK%")), QStringLiteral("/media/p"));
    TrackInfo track;
    track.SetFileName(QStringLiteral("/m/a.mp3"));
    track.Title = QStringLiteral("x");
    // The null pointer keeps its place and yields an empty destination, so the results after it
    // still line up with the input.
    const auto destinations = SelectionNames::Compute({nullptr, &track}, profile);
    ASSERT_EQ(destinations.size(), 2u);
    EXPECT_TRUE(destinations[0].IsEmpty());
    EXPECT_EQ(destinations[1].Path(), QStringLiteral("/media/p/MUSIC/x.mp3"));
}

// The player's copy comes first and the source second. Times are whole seconds here, and the loop
// multiplies them into the nanoseconds that QuickCheck takes.
struct QuickCase {
    const char *what;
    qint64 playerSize;
    qint64 playerSeconds;
    qint64 sourceSize;
    qint64 sourceSeconds;
    SyncPlanner::Verdict verdict;
};

TEST(QuickCheck, SizeAndTimeWithinTwoSeconds)
{
    using V = SyncPlanner::Verdict;
    const qint64 s = 1'000'000'000;
    // A difference in size means Replace whatever the times say, so the 0-byte copy is replaced
    // although it is newer. With equal sizes the time decides: 998 against 1000 is two seconds
    // apart and still Current, 997 is too old and means Replace, and 1003 is too new and means
    // SetTime, which leaves the bytes as they are.
    const QuickCase cases[] = {
        {"same size and time", 100, 1000, 100, 1000, V::Current},
        {"FAT's two-second time", 100, 998, 100, 1000, V::Current},
        {"just outside, older", 100, 997, 100, 1000, V::Replace},
        {"newer: copied by an earlier version", 100, 5000, 100, 1000, V::SetTime},
        {"just newer than the window", 100, 1003, 100, 1000, V::SetTime},
        {"cut short", 50, 1000, 100, 1000, V::Replace},
        {"0-byte copy of a track", 0, 5000, 100, 1000, V::Replace},
        {"longer", 200, 1000, 100, 1000, V::Replace},
        {"changed source, same size", 100, 1000, 100, 9000, V::Replace},
        {"0-byte track", 0, 1000, 0, 1000, V::Current},
    };
    for (const QuickCase &c : cases) {
        EXPECT_EQ(SyncPlanner::QuickCheck(c.playerSize, c.playerSeconds * s, c.sourceSize, c.sourceSeconds * s),
                  c.verdict)
            << c.what;
    }
    // Nanoseconds count: 2 s and one nanosecond is outside.
    EXPECT_EQ(SyncPlanner::QuickCheck(1, 2 * s, 1, 0), V::Current);
    EXPECT_EQ(SyncPlanner::QuickCheck(1, 0, 1, 2 * s + 1), V::Replace);
}

} // namespace
