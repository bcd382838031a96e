/*
 * Checks how a track record turns what is set on it into what is read back: padded numbers, path
 * parts, size on disk, the bar-separated line and the short description. Most tests need only a
 * lone TrackInfo. The path tests also put records into a LibraryStore, since lookup by path has to
 * follow a rename and a prune, and the media type comes from asking an ActiveProfile about the
 * track.
 */
#include "device/ActiveProfile.h"
#include "library/TrackInfo.h"
#include "library/LibraryProgress.h"
#include "library/LibraryStore.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char *written;
    const char *read;
};

class TrackNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TrackNumberTest, TrackAndDiscNumbersPadOneCharacter)
{
    TrackInfo track;
    track.SetTrackNo(QString::fromUtf8(GetParam().written));
    track.SetDiscNo(QString::fromUtf8(GetParam().written));
    EXPECT_EQ(track.TrackNo().toStdString(), GetParam().read);
    EXPECT_EQ(track.DiscNo().toStdString(), GetParam().read);
}

// A single character gets a zero in front and an empty text becomes "00". Anything longer is kept
// as it is, so "12" is not padded and "3/12" keeps its slash.
INSTANTIATE_TEST_SUITE_P(Rules, TrackNumberTest,
                         ::testing::Values(NumberCase{"", "00"}, NumberCase{"5", "05"},
                                           NumberCase{"05", "05"}, NumberCase{"12", "12"},
                                           NumberCase{"0", "00"}, NumberCase{"3/12", "3/12"}));

// A disc number that was never set differs from one set to an empty text: the first reads as
// empty, the second as "00". The track number reads "00" in both cases.
TEST(TrackInfo, NewRecordReadsTrackZeroAndEmptyDisc)
{
    TrackInfo track;
    EXPECT_EQ(track.TrackNo(), QStringLiteral("00"));
    EXPECT_EQ(track.DiscNo(), QString());
}

struct DiskCase {
    qint64 size;
    qint64 cluster;
    qint64 onDisk;
};

class SizeOnDiskTest : public ::testing::TestWithParam<DiskCase> {};

TEST_P(SizeOnDiskTest, RoundsUpAndAddsAUnitOnExactMultiples)
{
    EXPECT_EQ(TrackInfo::SizeOnDiskOf(GetParam().size, GetParam().cluster), GetParam().onDisk);
}

// The size is the count of whole clusters plus one, times the cluster size: 8192 / 4096 is 2, so 3
// clusters give 12288, and an empty file still takes one. For 5000 the same sum is (1 + 1) * 4096
// = 8192.
INSTANTIATE_TEST_SUITE_P(Examples, SizeOnDiskTest,
                         ::testing::Values(DiskCase{5000, 4096, 8192}, DiskCase{8192, 4096, 12288},
                                           DiskCase{0, 4096, 4096},
                                           // No overflow near and past 2 GiB.
                                           DiskCase{2147483647LL, 32768, 2147483648LL},
                                           DiskCase{5000000000LL, 16384, 5000003584LL}));

TEST(TrackInfo, SizeOnDiskUsesTheGivenClusterSize)
{
    TrackInfo track;
    track.FileSize = 5000;
    EXPECT_EQ(track.SizeOnDisk(4096), 8192);
    EXPECT_EQ(track.SizeOnDisk(16384), 16384);
}

TEST(TrackInfo, WriteStringHasTenFieldsWithPaddedNumbers)
{
    TrackInfo track;
    track.SetFileName(QStringLiteral("/music/x.mp3"));
    track.Genre = QStringLiteral("Rock");
    track.AlbumArtist = QStringLiteral("Band");
    track.Artist = QStringLiteral("Band");
    track.Album = QStringLiteral("First");
    track.Year = QStringLiteral("1999");
    track.SetTrackNo(QStringLiteral("3"));
    track.Title = QStringLiteral("Song");
    track.SetDiscNo(QStringLiteral("1"));
    track.SetFilenum(12);
    EXPECT_EQ(track.WriteString(), QStringLiteral("/music/x.mp3|Rock|Band|Band|First|1999|03|Song|01|12"));
}

TEST(TrackInfo, VideoWithoutDiscWritesEmptyDiscField)
{
    TrackInfo track;
    track.SetFileName(QStringLiteral("/v/a.avi"));
    track.SetFilenum(7);
    // Empty fields keep their bars, so the line still splits into ten: the path, five empty
    // fields, "00", an empty title, an empty disc and the file number, which is not padded.
    EXPECT_EQ(track.WriteString(), QStringLiteral("/v/a.avi||||||00|||7"));
}

struct PathCase {
    const char *path;
    const char *name;
    const char *ext;
};

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, NameAndExtension)
{
    TrackInfo track;
    const QString path = QString::fromUtf8(GetParam().path);
    track.SetFileName(path);
    EXPECT_EQ(track.NameInFolder().toStdString(), GetParam().name);
    EXPECT_EQ(track.FileExt().toStdString(), GetParam().ext);
    EXPECT_EQ(track.FileName(), path);
}

// The path is kept in parts: it reads back whole, and is found by it, whichever way it was set.
TEST_P(PathPartsTest, PathReadsBackWholeAndIsFoundByIt)
{
    const QString path = QString::fromUtf8(GetParam().path);
    LibraryStore db;
    TrackInfo unstored;
    unstored.SetFileName(path);
    // This reference is used again after another Add, a Change and a prune, so the test also
    // relies on the store leaving a kept entry at the same address.
    const TrackInfo &stored = *db.Item(db.Add(unstored));
    TrackInfo elsewhere;
    elsewhere.SetFileName(QStringLiteral("/elsewhere/x.mp3"));
    const TrackKey renamed = db.Add(elsewhere);
    // The new path is set through Change, so the store can move its lookup along: the old path
    // must no longer be found afterwards.
    db.Change(renamed, [&path](TrackInfo &entry) { entry.SetFileName(path); });
    EXPECT_EQ(stored.FileName(), path);
    EXPECT_EQ(db.Item(renamed)->FileName(), path);
    // Two entries now share the path and the lookup gives the one that took it last; once the
    // prune drops that one, it must fall back to the first.
    EXPECT_EQ(db.ByFile(path), db.Item(renamed));
    EXPECT_FALSE(db.FileExists(QStringLiteral("/elsewhere/x.mp3")));
    EXPECT_FALSE(db.FileExists(path + QLatin1Char('x')));
    // The prune keeps the first entry of a path and drops the repeat.
    NullLibraryProgress progress;
    // The callback answers true for every path, so the repeated path is the only ground for
    // dropping an entry here.
    db.PruneLibrary(progress, [](const QString &) { return std::optional<bool>(true); });
    EXPECT_EQ(db.Count(), 1);
    EXPECT_EQ(db.ByFile(path), &stored);
}

// The extension is whatever follows the last dot of the whole path, in lower case, and the whole
// path when there is no dot. The name is what follows the last slash, hence empty for "/music/".
INSTANTIATE_TEST_SUITE_P(
    Examples, PathPartsTest,
    ::testing::Values(PathCase{"/music/a.MP3", "a.MP3", "mp3"},
                      // A dot in a folder counts when the file name has none.
                      PathCase{"/my.music/track", "track", "music/track"},
                      PathCase{"plain", "plain", "plain"}, PathCase{"/a.mp3", "a.mp3", "mp3"},
                      PathCase{"/music/", "", "/music/"}, PathCase{"", "", ""},
                      PathCase{"/m/x.y/z.FLAC", "z.FLAC", "flac"}));

TEST(TrackInfo, UnsupportedWithoutProfileAndTypedUnderOne)
{
    TrackInfo track;
    track.SetFileName(QStringLiteral("/m/song.MP3"));
    ActiveProfile active;
    EXPECT_EQ(active.TypeOf(track), MediaType::Unsupported);
    DeviceProfile profile;
    profile.SetAExtensions({QStringLiteral("mp3")});
    profile.SetVExtensions({QStringLiteral("avi")});
    active.SetProfile(profile);
    // The track has not changed since it was unsupported, so its type must be worked out from the
    // current profile at each call. The upper-case "MP3" still matches the listed "mp3".
    EXPECT_EQ(active.TypeOf(track), MediaType::Audio);
    track.SetFileName(QStringLiteral("/m/film.avi"));
    EXPECT_EQ(active.TypeOf(track), MediaType::Video);
}

TEST(TrackInfo, DescCutsArtistToThirtyCharacters)
{
    TrackInfo track;
    track.Artist = QString(40, QLatin1Char('a'));
    track.Album = QStringLiteral("Alb");
    track.SetTrackNo(QStringLiteral("4"));
    track.Title = QStringLiteral("Tune");
    EXPECT_EQ(track.Desc(), QString(30, QLatin1Char('a')) + QStringLiteral(" - Alb - 04 Tune"));
}

} // namespace
