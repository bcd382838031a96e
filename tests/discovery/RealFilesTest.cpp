// Intake over real MP3 files: audio frames made by lame, tags written by mutagen (and an
// ID3v1-only tag written byte by byte), read with the program's tag engine.
#include "DiscoveryTestSupport.h"
#include "discovery/FileTagSource.h"
#include "discovery/MediaScanner.h"
#include "discovery/TagReread.h"
#include "library/LibraryStore.h"
#include "support/AudioKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {

class RealFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base_ = std::make_unique<TempTree>();
        // A quarter second of a tone, mono.
        ready_ = AudioKit::makeMp3(base_->path(QStringLiteral("base.mp3")), {.seconds = 0.25, .channels = 1});
    }
    static void TearDownTestSuite()
    {
        base_.reset();
    }
    void SetUp() override
    {
        if (!ready_)
            GTEST_SKIP() << "lame or python3 with mutagen is not installed";
    }
    // A copy of the base MP3, tagged as kind says ("" leaves it untagged).
    QString mp3(const QString &relative, const QString &kind)
    {
        const QString path = media.path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFile::copy(base_->path(QStringLiteral("base.mp3")), path));
        if (!kind.isEmpty()) {
            EXPECT_TRUE(AudioKit::tag(kind, path));
        }
        return path;
    }
    static QStringList fields(const TrackInfo &t)
    {
        return {t.Title, t.TrackNo(), t.AlbumArtist, t.Artist, t.Album, t.Genre, t.DiscNo(), t.Year};
    }

    static inline std::unique_ptr<TempTree> base_;
    static inline bool ready_ = false;
    GenericProfile profile;
    TempTree media;
    TempTree data;
    LibraryStore db{data.path(QStringLiteral("Db.txt")), realFileSizes()};
    RecordingLibraryProgress progress;
    FileTagSource tags;
};

TEST_F(RealFiles, ScannedFilesCarryTheirTagValuesAndSurviveTheDatabase)
{
    const QString full = mp3(QStringLiteral("lib/a/full.mp3"), QStringLiteral("v23_lower_case"));
    const QString v1 = mp3(QStringLiteral("lib/b/v1only.mp3"), QStringLiteral("v11_bytes"));
    const QString sparse = mp3(QStringLiteral("lib/b/sparse.mp3"), QStringLiteral("v24_title_only"));
    const QString bare = mp3(QStringLiteral("lib/bare.mp3"), QString());
    media.file(QStringLiteral("lib/clip.avi"), 2048);
    media.file(QStringLiteral("lib/cover.jpg"));
    profile.fixNames = QStringLiteral("1");

    jobApplication();
    MediaScanner scanner(db, progress, tags, profile.active, profile.fixNames, data.path(QStringLiteral("MediaFolders.txt")), {});
    scanner.QueueFolder(media.path(QStringLiteral("lib")));
    scanner.RunQueueToEnd();
    profile.fixNames = QStringLiteral("0");

    ASSERT_EQ(db.Count(), 5);
    EXPECT_EQ(fields(*db.ByFile(full)),
              (QStringList{"Live | Acoustic", "03", "The Band", "The Singer", QString::fromUtf8("First Édition"), "Rock", "01", "2001"}));
    // An ID3v1 tag carries a genre number, not a genre text: the genre stays "".
    EXPECT_EQ(fields(*db.ByFile(v1)),
              (QStringList{"Old Song", "07", "(Unknown)", "Old Artist", "Old Album", "", "00", "1987"}));
    EXPECT_EQ(fields(*db.ByFile(sparse)),
              (QStringList{"Only A Title", "00", "(Unknown)", "(Unknown)", "(Unknown)", "", "00", ""}));
    EXPECT_EQ(fields(*db.ByFile(bare)),
              (QStringList{"bare.mp3", "01", "(Unknown)", "(Unknown)", "(Unknown)", "(Unknown)", "01", ""}));
    EXPECT_EQ(db.ByFile(full)->FileSize, QFileInfo(full).size());
    EXPECT_EQ(db.ByFile(media.path(QStringLiteral("lib/clip.avi")))->FileSize, 2048);

    // What was written after the folder reads back field for field, "|" included.
    LibraryStore back(db.DatabasePath(), realFileSizes());
    back.ReadDatabase(QStringLiteral("0"));
    QStringList written, read;
    for (const TrackInfo &t : db)
        written << t.WriteString();
    for (const TrackInfo &t : back)
        read << t.WriteString();
    // A video entry's never-set disc number is written "" and reads back as disc 1.
    ASSERT_EQ(written.size(), 5);
    written[4].replace(QStringLiteral("||5"), QStringLiteral("|01|5"));
    EXPECT_EQ(read, written);
    EXPECT_EQ(fields(*back.ByFile(full)).first(), QStringLiteral("Live | Acoustic"));
}

TEST_F(RealFiles, RereadPicksUpChangedTags)
{
    const QString path = mp3(QStringLiteral("x/song.mp3"), QString());
    jobApplication();
    MediaScanner scanner(db, progress, tags, profile.active, profile.fixNames, data.path(QStringLiteral("MediaFolders.txt")), {});
    ASSERT_TRUE(scanner.ImportFile(path));
    EXPECT_EQ(db.ByFile(path)->Title, QStringLiteral("song.mp3"));
    ASSERT_TRUE(AudioKit::tag(QStringLiteral("v24_title_only"), path));
    RecordingScan scan;
    EXPECT_EQ(TagReread::Run(db, profile.active, profile.fixNames, tags, scan), TagReread::Outcome::Completed);
    EXPECT_EQ(db.ByFile(path)->Title, QStringLiteral("only a title"));
    EXPECT_EQ(db.ByFile(path)->Filenum(), 1);
}

// The tag engine reads a file it cannot open as untagged: the source must say "none", so
// that intake adds nothing for it, while an MP3 without tags still reads.
TEST_F(RealFiles, TagSourceGivesAnMp3sSizeAndNothingForWhatCannotBeOpenedAsAFile)
{
    const QString bare = mp3(QStringLiteral("t/bare.mp3"), QString());
    const QString fifo = media.path(QStringLiteral("t/pipe.mp3"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    // TagLib would wait on a pipe for a writer.
    const QString flacFifo = media.path(QStringLiteral("t/pipe.flac"));
    ASSERT_EQ(::mkfifo(flacFifo.toLocal8Bit().constData(), 0644), 0);
    const struct {
        const char *what;
        QString path;
    } cases[] = {
        {"missing", media.path(QStringLiteral("t/gone.mp3"))},
        {"folder", media.folder(QStringLiteral("t/album.mp3"))},
        {"fifo", fifo},
        {"fifo read through TagLib", flacFifo},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(tags.Read(c.path)) << c.what;
    const std::optional<TagFields> read = tags.Read(bare);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->tagged);
    // Taken as the file was opened, so intake need not ask for it again.
    EXPECT_EQ(read->fileSize, QFileInfo(bare).size());
}

} // namespace
