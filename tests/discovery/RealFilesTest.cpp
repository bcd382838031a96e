// Intake over real MP3 files: audio frames made by lame, tags written by mutagen (and an
// ID3v1-only tag written byte by byte), read with the program's tag engine.
#include "DiscoveryTestSupport.h"
#include "discovery/FileTagSource.h"
#include "discovery/MediaScanner.h"
#include "discovery/TagReread.h"
#include "library/LibraryDatabase.h"
#include "library/Tracks.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <sys/stat.h>

namespace {

bool run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return false;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

const char *kTagScript = R"(
import sys
import mutagen.id3 as id3
path, kind = sys.argv[1], sys.argv[2]
if kind == 'v23':
    t = id3.ID3()
    t.add(id3.TIT2(encoding=1, text='live | acoustic'))
    t.add(id3.TPE1(encoding=1, text='the singer'))
    t.add(id3.TPE2(encoding=0, text='THE BAND'))
    t.add(id3.TALB(encoding=1, text='First \u00c9dition'))
    t.add(id3.TRCK(encoding=0, text='3/12'))
    t.add(id3.TPOS(encoding=0, text='1/2'))
    t.add(id3.TYER(encoding=0, text='2001'))
    t.add(id3.TCON(encoding=0, text='Rock'))
    t.save(path, v2_version=3)
elif kind == 'v24_sparse':
    t = id3.ID3()
    t.add(id3.TIT2(encoding=3, text='only a title'))
    t.save(path, v2_version=4)
elif kind == 'v1':
    def field(text, size):
        return text.encode('latin-1')[:size].ljust(size, b'\0')
    tag = b'TAG' + field('Old Song', 30) + field('Old Artist', 30) + field('Old Album', 30) \
        + field('1987', 4) + field('', 28) + b'\0' + bytes([7]) + bytes([17])
    with open(path, 'ab') as f:
        f.write(tag)
)";

class RealFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QFile::exists(QStringLiteral("/usr/bin/lame")) || !QFile::exists(QStringLiteral("/usr/bin/python3")))
            return;
        base_ = new TempTree;
        // A quarter second of a quiet tone as 16-bit mono PCM.
        QByteArray pcm;
        for (int i = 0; i < 11025; ++i) {
            const qint16 sample = static_cast<qint16>((i % 100) * 40 - 2000);
            pcm.append(reinterpret_cast<const char *>(&sample), 2);
        }
        const QString mp3 = base_->path(QStringLiteral("base.mp3"));
        ready_ = run(QStringLiteral("/usr/bin/lame"),
                     {QStringLiteral("-r"), QStringLiteral("-s"), QStringLiteral("44.1"), QStringLiteral("--bitwidth"),
                      QStringLiteral("16"), QStringLiteral("-m"), QStringLiteral("m"), QStringLiteral("--silent"),
                      QStringLiteral("-"), mp3},
                     pcm)
                 && QFileInfo(mp3).size() > 0;
    }
    static void TearDownTestSuite()
    {
        delete base_;
        base_ = nullptr;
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
            EXPECT_TRUE(run(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-c"), QString::fromUtf8(kTagScript), path, kind}));
        }
        return path;
    }
    static QStringList fields(const TrackInfo &t)
    {
        return {t.Title, t.TrackNo(), t.AlbumArtist, t.Artist, t.Album, t.Genre, t.DiscNo(), t.Year};
    }

    static inline TempTree *base_ = nullptr;
    static inline bool ready_ = false;
    GenericProfile profile;
    TempTree media;
    TempTree data;
    Tracks db;
    LibraryDatabase database{data.path(QStringLiteral("Db.txt")), realFileSizes()};
    RecordingViews views;
    RecordingLibraryProgress progress;
    FileTagSource tags;
};

TEST_F(RealFiles, ScannedFilesCarryTheirTagValuesAndSurviveTheDatabase)
{
    const QString full = mp3(QStringLiteral("lib/a/full.mp3"), QStringLiteral("v23"));
    const QString v1 = mp3(QStringLiteral("lib/b/v1only.mp3"), QStringLiteral("v1"));
    const QString sparse = mp3(QStringLiteral("lib/b/sparse.mp3"), QStringLiteral("v24_sparse"));
    const QString bare = mp3(QStringLiteral("lib/bare.mp3"), QString());
    media.file(QStringLiteral("lib/clip.avi"), 2048);
    media.file(QStringLiteral("lib/cover.jpg"));
    profile.fixNames = QStringLiteral("1");

    MediaScanner scanner(db, database, views, progress, tags, profile.active, profile.fixNames, data.path(QStringLiteral("MediaFolders.txt")), {});
    scanner.QueueFolder(media.path(QStringLiteral("lib")));
    scanner.ProcessFolderQueue();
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
    Tracks back;
    RecordingViews backViews;
    LibraryDatabase(database.path(), realFileSizes()).ReadDatabase(back, backViews, QStringLiteral("0"), {});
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
    MediaScanner scanner(db, database, views, progress, tags, profile.active, profile.fixNames, data.path(QStringLiteral("MediaFolders.txt")), {});
    ASSERT_TRUE(scanner.ImportFile(path));
    EXPECT_EQ(db.ByFile(path)->Title, QStringLiteral("song.mp3"));
    ASSERT_TRUE(run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kTagScript), path, QStringLiteral("v24_sparse")}));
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
