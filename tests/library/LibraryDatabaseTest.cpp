#include "library/LibraryProgress.h"
#include "library/LibraryStore.h"
#include "platform/FileSystem.h"
#include "platform/FileSystemName.h"
#include "library/NumberFormat.h"
#include "library/Tracks.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a library tells the views: loads, removals and the sizes known.
class RecordingViews {
public:
    void follow(LibraryStore &db)
    {
        QObject::connect(&db, &LibraryStore::libraryReplaced, [this] { ++populated; });
        QObject::connect(&db, &LibraryStore::entryAboutToBeRemoved, [this](TrackKey key) { removedRows << key; });
        QObject::connect(&db, &LibraryStore::sizesKnown, [this] { ++sizesKnown; });
    }
    int populated = 0;
    int sizesKnown = 0;
    QStringList removedRows;
};

// An entry not yet in a library.
TrackInfo entryAt(const QString &path, qint64 filenum = 0)
{
    TrackInfo track;
    track.SetFileName(path);
    track.SetFilenum(filenum);
    return track;
}

// The FixNames setting off.
const QString kNoFixing = QStringLiteral("0");

class RecordingProgress : public LibraryProgress {
public:
    void SetCount(qint64 cur, qint64 Max) override { calls << QStringLiteral("%1/%2").arg(cur).arg(Max); }
    void IncCount() override { ++increments; }
    void Hide() override {}
    QStringList calls;
    qint64 increments = 0;
};

// A temporary data folder with real media files in it.
class DatabaseFolder : public ::testing::Test {
protected:
    QString dbPath() const { return dir.filePath(QStringLiteral("Db.txt")); }
    // A library kept in Db.txt in the folder, its files' sizes read from the file system;
    // views follows what it tells.
    std::unique_ptr<LibraryStore> openDatabase(LibraryStore::FileSizeQuery sizes = {})
    {
        if (!sizes)
            sizes = [](const QString &path) { return FileSystem::RegularFileSize(path); };
        auto db = std::make_unique<LibraryStore>(dbPath(), std::move(sizes));
        views.follow(*db);
        return db;
    }
    QString media(const QString &name) const
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("0123456789");
        return path;
    }
    // The entries of db as database lines.
    static QStringList lines(const LibraryStore &db)
    {
        QStringList out;
        for (const TrackInfo &track : db)
            out << track.WriteString();
        return out;
    }

    // By bytes: QTemporaryDir cannot remove a file whose name is not UTF-8.
    void TearDown() override { std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString()); }

    QTemporaryDir dir;
    RecordingViews views;
};

struct ReadCase {
    const char *name;
    QByteArray content;  // "$" stands for the temporary folder; "fixture:NAME" reads a fixture
    LibraryStore::ReadResult result;
    QStringList entries;  // as written back, "$" for the folder
};

class ReadDatabaseTest : public DatabaseFolder, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadDatabaseTest, LoadsTheGoodLinesAndFillsTheMissingFields)
{
    const ReadCase &c = GetParam();
    QByteArray content = c.content;
    if (content.startsWith("fixture:")) {
        QFile fixture(QStringLiteral(VELMORA_FIXTURES_DIR "/library/") + QString::fromLatin1(content.mid(8)));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        content = fixture.readAll();
    }
    content.replace('$', dir.path().toUtf8());
    writeAll(dbPath(), content);

    const auto db = openDatabase();
    EXPECT_EQ(db->ReadDatabase(kNoFixing), c.result);
    QStringList expected = c.entries;
    expected.replaceInStrings(QStringLiteral("$"), dir.path());
    EXPECT_EQ(lines(*db), expected);
    EXPECT_EQ(views.populated, c.result == LibraryStore::ReadResult::Loaded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadDatabaseTest,
    ::testing::Values(
        ReadCase{"version_line_only", "DBVersion=2\r\n", LibraryStore::ReadResult::Loaded, {}},
        ReadCase{"empty_file", "", LibraryStore::ReadResult::Loaded, {}},
        ReadCase{"older_version", "DBVersion=1\r\n$/a.mp3|g|b|b|al|1999|03|t|01|1\r\n",
                 LibraryStore::ReadResult::Unrecognised, {}},
        ReadCase{"version_letter_case_counts", "dbversion=2\r\n$/a.mp3|g|b|b|al|1999|03|t|01|1\r\n",
                 LibraryStore::ReadResult::Unrecognised, {}},
        ReadCase{"ten_fields_verbatim", "DBVersion=2\r\n$/a.mp3|Rock|Band|Art|Alb|1999|03|Song|02|12\r\n",
                 LibraryStore::ReadResult::Loaded, {"$/a.mp3|Rock|Band|Art|Alb|1999|03|Song|02|12"}},
        // Eight fields: disc 1, and the next free number; a later line may repeat it.
        ReadCase{"eight_fields_then_explicit_number",
                 "DBVersion=2\r\n$/a.mp3|g|b|b|al|y|5|t|1|7\r\n$/b.mp3|g|b|b|al|y||t\r\n$/c.mp3|g|b|b|al|y|1|t|1|8\r\n",
                 LibraryStore::ReadResult::Loaded,
                 {"$/a.mp3|g|b|b|al|y|05|t|01|7", "$/b.mp3|g|b|b|al|y|00|t|01|8",
                  "$/c.mp3|g|b|b|al|y|01|t|01|8"}},
        ReadCase{"nine_fields", "DBVersion=2\r\n$/a.mp3|g|b|b|al|y|12|t|3\r\n",
                 LibraryStore::ReadResult::Loaded, {"$/a.mp3|g|b|b|al|y|12|t|03|1"}},
        ReadCase{"lf_endings_and_no_final_ending", "DBVersion=2\n$/a.mp3|g|b|b|al|y|1|t|1|4\n$/b.mp3|g|b|b|al|y|1|t|1|5",
                 LibraryStore::ReadResult::Loaded,
                 {"$/a.mp3|g|b|b|al|y|01|t|01|4", "$/b.mp3|g|b|b|al|y|01|t|01|5"}},
        // Damaged lines are passed over; the good ones around them load.
        ReadCase{"short_and_empty_lines_skipped",
                 "DBVersion=2\r\n\r\n$/a.mp3|g|b\r\n$/b.mp3|g|b|b|al|y|1|t|1|5\r\n|||||||\r\n",
                 LibraryStore::ReadResult::Loaded,
                 {"$/b.mp3|g|b|b|al|y|01|t|01|5", "||||||00||01|6"}},
        ReadCase{"non_numeric_file_number", "DBVersion=2\r\n$/a.mp3|g|b|b|al|y|1|t|1|9\r\n$/b.mp3|g|b|b|al|y|1|t|1|x7\r\n",
                 LibraryStore::ReadResult::Loaded,
                 {"$/a.mp3|g|b|b|al|y|01|t|01|9", "$/b.mp3|g|b|b|al|y|01|t|01|10"}},
        // A title holding "|" written unescaped by an older writer shifts its fields, but
        // loads: the first ten fields are taken (title "Live ", disc " Acoustic", number 1).
        ReadCase{"unescaped_bar_from_old_writer", "DBVersion=2\r\n$/a.mp3|g|b|b|al|y|1|Live | Acoustic|1|9\r\n",
                 LibraryStore::ReadResult::Loaded, {"$/a.mp3|g|b|b|al|y|01|Live | Acoustic|1"}},
        ReadCase{"escaped_line", "DBVersion=2\r\n$/a.mp3|g|b|b|al|y|01|Live %7C Acoustic%0D%0A|01|9|%\r\n",
                 LibraryStore::ReadResult::Loaded,
                 {"$/a.mp3|g|b|b|al|y|01|Live %7C Acoustic%0D%0A|01|9|%"}},
        // The fuzz targets' seeds: every kind of line at once, and a file of the older version.
        ReadCase{"fixture_mixed_lines", "fixture:db_mixed_lines.txt", LibraryStore::ReadResult::Loaded,
                 {"/m/a.mp3|Rock|Band|Band|First|1999|03|Song|01|12", "/m/v.avi|||(Video)|(Video)||00|v.avi|01|13",
                  "/m/b.mp3|g|b|b|al|y|05|t|01|14", "/m/c.mp3|g|b|b|al|y|01|Live %7C Acoustic%0D%0A|01|9|%",
                  "/m/e.mp3|g|b|b|al|y|01|t|01|15"}},
        ReadCase{"fixture_older_version", "fixture:db_older_version.txt",
                 LibraryStore::ReadResult::Unrecognised, {}},
        ReadCase{"windows_1252_line", "DBVersion=2\r\n$/\xff.mp3|g\xfe|b|b|al|y|1|t|1|3\r\n",
                 LibraryStore::ReadResult::Loaded,
                 {QString::fromUtf8("$/\u00ff.mp3|g\u00fe|b|b|al|y|01|t|01|3")}},
        // Lines of the Windows program beside ours, one of them for a name that is not UTF-8.
        ReadCase{"fixture_windows_1252_and_byte_names", "fixture:db_windows1252_and_byte_names.txt",
                 LibraryStore::ReadResult::Loaded,
                 {QString::fromUtf8("/m/deja.mp3|Pop|Beyonc\u00e9|Beyonc\u00e9 & Jay-Z|B\u2019Day|2006|01|D\u00e9j\u00e0 Vu|01|1"),
                  QString::fromUtf8("/m/utf8.mp3|Pop|Beyonc\u00e9|Beyonc\u00e9|B\u2019Day|2006|02|Ring the Alarm|01|2"),
                  QString::fromUtf8("/m/bad%FFname.mp3|Pop|x|x|al|y|03|bad\uFFFDname.mp3|01|3|%"),
                  QString::fromUtf8("C:\\Music\\Caf\u00e9.mp3|||(Video)|(Video)||00|Caf\u00e9.mp3|01|4")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DatabaseFolder, MissingFileLoadsNothingAndLeavesTheViewsAlone)
{
    const auto db = openDatabase();
    EXPECT_EQ(db->ReadDatabase(kNoFixing), LibraryStore::ReadResult::Missing);
    EXPECT_EQ(db->Count(), 0);
    EXPECT_EQ(views.populated, 0);
}

// The read leaves the files alone (the window shows the library first); the prune asks each
// file its size and then tells the views.
TEST_F(DatabaseFolder, FieldsAreNameFixedWhileTheSettingIsOnAndSizesReadFromTheFiles)
{
    const QString file = media(QStringLiteral("a.mp3"));
    writeAll(dbPath(), ("DBVersion=2\r\n" + file + "|rock|THE BAND|the artist|best OF|1999|3|a song|1|1\r\n").toUtf8());
    const auto db = openDatabase();
    db->ReadDatabase(QStringLiteral("1"));
    ASSERT_EQ(db->Count(), 1);
    const TrackInfo &t = *db->ItemAt(1);
    EXPECT_EQ(t.Genre, QStringLiteral("rock"));  // genre is taken unchanged
    EXPECT_EQ(t.AlbumArtist, QStringLiteral("The Band"));
    EXPECT_EQ(t.Artist, QStringLiteral("The Artist"));
    EXPECT_EQ(t.Album, QStringLiteral("Best Of"));
    EXPECT_EQ(t.Title, QStringLiteral("A Song"));
    EXPECT_EQ(t.Key, QStringLiteral("t1"));
    EXPECT_EQ(t.FileSize, TrackInfo::kSizeNotAsked);
    EXPECT_EQ(t.SizeText(), QString());
    EXPECT_EQ(views.sizesKnown, 0);

    RecordingProgress progress;
    db->PruneLibrary(progress);
    EXPECT_EQ(t.FileSize, 10);
    EXPECT_EQ(t.SizeText(), NumberFormat::FileSize(10));
    EXPECT_EQ(views.sizesKnown, 1);
}

TEST_F(DatabaseFolder, OrdinaryFileReadsAndWritesBackByteForByte)
{
    const QByteArray content = "DBVersion=2\r\n"
                               "/m/a.mp3|Rock|Band|Band|First|1999|03|Song|01|12\r\n"
                               "/m/v.avi|||(Video)|(Video)||00|v.avi|01|13\r\n"
                               "/m/%7C.mp3|%|x%0Dy|a|b|c|10|d|02|2\r\n";
    writeAll(dbPath(), content);
    const auto db = openDatabase();
    db->ReadDatabase(kNoFixing);
    ASSERT_TRUE(db->WriteDatabase());
    EXPECT_EQ(readAll(dbPath()), content);
    EXPECT_FALSE(QFile::exists(LibraryStore::BackupPath(dbPath())));
}

TEST_F(DatabaseFolder, FieldsWithBarsAndLineBreaksSurviveAWriteAndARead)
{
    TrackInfo t;
    t.SetFileName(QStringLiteral("/m/odd|name\n.mp3"));
    t.Genre = QStringLiteral("Rock|Pop");
    t.AlbumArtist = QStringLiteral("A\r\nB");
    t.Artist = QStringLiteral("100%");
    t.Album = QStringLiteral("%7C");
    t.Year = QStringLiteral("1999");
    t.SetTrackNo(QStringLiteral("4"));
    t.Title = QStringLiteral("Live | Acoustic");
    t.SetDiscNo(QStringLiteral("2"));
    t.SetFilenum(42);
    TrackInfo plain = entryAt(QStringLiteral("/m/plain.mp3"), 43);
    plain.SetDiscNo(QStringLiteral("1"));
    const auto db = openDatabase();
    db->Add(t);
    db->Add(plain);

    ASSERT_TRUE(db->WriteDatabase());
    const auto back = openDatabase();
    back->ReadDatabase(kNoFixing);
    EXPECT_EQ(lines(*back), lines(*db));
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->ItemAt(1)->Title, QStringLiteral("Live | Acoustic"));
    EXPECT_EQ(back->ItemAt(1)->AlbumArtist, QStringLiteral("A\r\nB"));
    EXPECT_EQ(back->ItemAt(1)->FileName(), QStringLiteral("/m/odd|name\n.mp3"));
    // The file has exactly three lines: version and two entries.
    EXPECT_EQ(readAll(dbPath()).count("\r\n"), 3);
}

TEST_F(DatabaseFolder, OlderDatabaseIsKeptAsBackupBeforeTheFirstWriteReplacesIt)
{
    const QByteArray older = "DBVersion=1\r\nC:\\Music\\a.mp3|Rock\r\n";
    writeAll(dbPath(), older);
    const auto db = openDatabase();
    db->ReadDatabase(kNoFixing);
    ASSERT_TRUE(db->WriteDatabase());
    EXPECT_EQ(readAll(LibraryStore::BackupPath(dbPath())), older);
    EXPECT_EQ(readAll(dbPath()), QByteArray("DBVersion=2\r\n"));

    // Later writes of the run leave the backup as it is.
    db->Add(entryAt(QStringLiteral("/m/new.mp3")));
    ASSERT_TRUE(db->WriteDatabase());
    EXPECT_EQ(readAll(LibraryStore::BackupPath(dbPath())), older);
    EXPECT_TRUE(readAll(dbPath()).contains("/m/new.mp3"));
}

// A Windows-1252 file is read right and written back as UTF-8: the letters are kept.
TEST_F(DatabaseFolder, Windows1252FileIsWrittenBackAsUtf8)
{
    writeAll(dbPath(), "DBVersion=2\r\n/m/a.mp3|Pop|Beyonc\xe9|Beyonc\xe9|\x80uro|2006|01|D\xe9j\xe0 Vu|01|1\r\n");
    const auto db = openDatabase();
    db->ReadDatabase(kNoFixing);
    ASSERT_TRUE(db->WriteDatabase());
    EXPECT_EQ(readAll(dbPath()), QByteArray("DBVersion=2\r\n/m/a.mp3|Pop|Beyonc\xc3\xa9|Beyonc\xc3\xa9|\xe2\x82\xacuro|2006|01|"
                                            "D\xc3\xa9j\xc3\xa0 Vu|01|1\r\n"));
}

// A file whose name is not UTF-8 keeps its entry: the line names the same bytes, the size is
// read from the file, and the prune pass finds it present.
TEST_F(DatabaseFolder, EntryWhoseNameIsNotUtf8SurvivesAWriteAReadAndThePrune)
{
    const QByteArray raw = QFile::encodeName(dir.path()) + "/bad\xffname.mp3";
    ASSERT_EQ(std::rename(QFile::encodeName(media(QStringLiteral("x"))).constData(), raw.constData()), 0);
    const QString name = FileSystemName::Decode(raw);
    TrackInfo t = entryAt(name, 1);
    t.Title = QStringLiteral("t");
    t.SetDiscNo(QStringLiteral("1"));
    const auto db = openDatabase();
    db->Add(t);
    ASSERT_TRUE(db->WriteDatabase());
    const QByteArray written = readAll(dbPath());
    EXPECT_TRUE(written.contains(QFile::encodeName(dir.path()) + "/bad%FFname.mp3|"));
    EXPECT_TRUE(written.endsWith("|%\r\n"));

    const auto back = openDatabase();
    back->ReadDatabase(kNoFixing);
    ASSERT_EQ(back->Count(), 1);
    EXPECT_EQ(FileSystemName::Encode(back->ItemAt(1)->FileName()), raw);
    RecordingProgress progress;
    back->PruneLibrary(progress);
    EXPECT_EQ(back->Count(), 1);
    EXPECT_EQ(back->ItemAt(1)->FileSize, 10);
    EXPECT_EQ(readAll(dbPath()), written);
}

// A Db.txt that cannot be read (here a folder of that name, which even root cannot read as a
// file) is never replaced: its copy cannot be made, so every write fails.
TEST_F(DatabaseFolder, UnreadableFileIsReportedAndNeverReplaced)
{
    ASSERT_TRUE(QDir().mkpath(dbPath() + QStringLiteral("/inside")));
    const auto db = openDatabase();
    EXPECT_EQ(db->ReadDatabase(kNoFixing), LibraryStore::ReadResult::Unreadable);
    EXPECT_EQ(views.populated, 0);
    db->Add(entryAt(QStringLiteral("/m/new.mp3")));
    EXPECT_FALSE(db->WriteDatabase());
    EXPECT_TRUE(QFileInfo(dbPath() + QStringLiteral("/inside")).isDir());
    EXPECT_FALSE(QFile::exists(LibraryStore::BackupPath(dbPath())));
    EXPECT_TRUE(LibraryStore::UnreadableMessage(dbPath()).contains(dbPath()));
}

// The shutdown may come while the start-up read runs: it must not replace the file with the
// part loaded so far, from the owner thread or from another.
TEST_F(DatabaseFolder, WriteDuringTheReadIsRefused)
{
    const QByteArray content = "DBVersion=2\r\n/m/a.mp3|g|b|b|al|y|01|t|01|1\r\n/m/b.mp3|g|b|b|al|y|01|t|01|2\r\n";
    writeAll(dbPath(), content);
    const auto db = openDatabase();
    db->BeginLoad();
    auto loaded = std::make_unique<Tracks>();
    ASSERT_EQ(db->LoadFile(*loaded, kNoFixing, {}), LibraryStore::ReadResult::Loaded);
    EXPECT_FALSE(db->WriteDatabase());
    EXPECT_FALSE(db->WriteDatabaseShared({}).written);
    EXPECT_EQ(readAll(dbPath()), content);
    db->FinishLoad(LibraryStore::ReadResult::Loaded, std::move(loaded));
    EXPECT_EQ(db->Count(), 2);
    EXPECT_TRUE(db->WriteDatabase());
}

TEST_F(DatabaseFolder, CurrentDatabaseMakesNoBackup)
{
    writeAll(dbPath(), "DBVersion=2\r\n");
    const auto db = openDatabase();
    db->ReadDatabase(kNoFixing);
    ASSERT_TRUE(db->WriteDatabase());
    EXPECT_FALSE(QFile::exists(LibraryStore::BackupPath(dbPath())));
}

// A write that fails part-way (here: the file-size limit) leaves the old file whole.
TEST_F(DatabaseFolder, FailedWriteLeavesTheOldFileWhole)
{
    const QByteArray old = "DBVersion=2\r\n/m/a.mp3|g|b|b|al|y|01|t|01|1\r\n";
    writeAll(dbPath(), old);
    const auto db = openDatabase();
    for (int i = 0; i < 2000; ++i)
        db->Add(entryAt(QStringLiteral("/music/some/long/folder/name/track%1.mp3").arg(i), i + 1));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = db->WriteDatabase();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(dbPath()), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Db.txt")});
}

TEST_F(DatabaseFolder, PruneDropsVanishedAndExactRepeatsAndKeepsLetterCaseVariants)
{
    const QString a = media(QStringLiteral("a.mp3"));
    const QString upper = media(QStringLiteral("A.mp3"));
    const QString b = media(QStringLiteral("sub/b.mp3"));
    const QString gone = dir.filePath(QStringLiteral("gone.mp3"));
    const QByteArray content = ("DBVersion=2\r\n" + a + "|g|x|x|al|y|1|first|1|1\r\n" + gone
                                + "|g|x|x|al|y|1|gone|1|2\r\n" + upper + "|g|x|x|al|y|1|upper|1|3\r\n" + a
                                + "|g|x|x|al|y|1|repeat|1|4\r\n" + b + "|g|x|x|al|y|1|b|1|5\r\n" + upper
                                + "|g|x|x|al|y|1|upper again|1|6\r\n")
                                   .toUtf8();
    writeAll(dbPath(), content);
    const auto db = openDatabase();
    db->ReadDatabase(kNoFixing);
    ASSERT_EQ(db->Count(), 6);

    RecordingProgress progress;
    db->PruneLibrary(progress);

    QStringList titles;
    for (const TrackInfo &t : *db)
        titles << t.Title;
    EXPECT_EQ(titles, (QStringList{"first", "upper", "b"}));
    EXPECT_EQ(views.removedRows, (QStringList{"t2", "t4", "t6"}));
    EXPECT_EQ(progress.calls, QStringList{QStringLiteral("0/6")});
    EXPECT_EQ(progress.increments, 6);
    const QByteArray written = readAll(dbPath());
    EXPECT_TRUE(written.contains("first"));
    EXPECT_FALSE(written.contains("repeat"));
    EXPECT_FALSE(written.contains("gone"));
    EXPECT_EQ(written.count("\r\n"), 4);
}

// A large library is asked about in batches, split between two threads: every entry gets its
// own file's answer, whichever half it fell in, and keeps its place.
TEST_F(DatabaseFolder, PruneOfALargeLibraryGivesEachEntryItsOwnAnswer)
{
    constexpr int kEntries = 9000;  // more than one batch, each split in two
    QByteArray content = "DBVersion=2\r\n";
    for (int i = 1; i <= kEntries; ++i)
        content += "/music/" + QByteArray::number(i) + ".mp3|g|x|x|al|y|1|t" + QByteArray::number(i) + "|1|"
                   + QByteArray::number(i) + "\r\n";
    writeAll(dbPath(), content);
    // Every third file has gone; the others are as large as their number.
    const auto db = openDatabase([](const QString &path) -> std::optional<qint64> {
        const qint64 number = QFileInfo(path).completeBaseName().toLongLong();
        return number % 3 == 0 ? std::nullopt : std::optional<qint64>(number);
    });
    db->ReadDatabase(kNoFixing);
    RecordingProgress progress;
    EXPECT_EQ(db->PruneLibrary(progress), kEntries / 3);
    EXPECT_EQ(progress.increments, kEntries);
    qint64 expected = 0;
    for (const TrackInfo &t : *db) {
        do
            ++expected;
        while (expected % 3 == 0);
        ASSERT_EQ(t.FileSize, expected) << t.FileName().toStdString();
        ASSERT_EQ(t.Title, QStringLiteral("t%1").arg(expected));
    }
    EXPECT_EQ(expected, kEntries - 1);
}

// The times the check finds are kept only when asked for (a sync follows), by entry.
TEST_F(DatabaseFolder, PruneKeepsTheFilesTimesOnlyWhenAsked)
{
    writeAll(dbPath(), "DBVersion=2\r\n/m/1.mp3|g|x|x|al|y|1|a|1|1\r\n/m/2.mp3|g|x|x|al|y|1|b|1|2\r\n");
    const LibraryStore::FileFactsQuery facts = [](const QString &path) -> std::optional<LibraryStore::FileFacts> {
        return LibraryStore::FileFacts{100, path.endsWith(QLatin1String("1.mp3")) ? 111 : 222};
    };
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        LibraryStore db(dbPath(), facts);
        db.ReadDatabase(kNoFixing);
        db.KeepFileTimes(keep);
        RecordingProgress progress;
        db.PruneLibrary(progress);
        ASSERT_EQ(db.Count(), 2);
        EXPECT_EQ(db.CheckedFileTime(*db.ItemAt(1)), keep ? std::optional<qint64>(111) : std::nullopt);
        EXPECT_EQ(db.CheckedFileTime(*db.ItemAt(2)), keep ? std::optional<qint64>(222) : std::nullopt);
        EXPECT_EQ(db.ItemAt(2)->FileSize, 100);
    }
}

// What a folder listing has just shown is taken as it is: only the files it cannot tell
// about are asked, and one it shows gone is dropped without asking.
TEST_F(DatabaseFolder, PruneAsksOnlyAboutFilesTheListingCannotTell)
{
    writeAll(dbPath(), "DBVersion=2\r\n/m/listed.mp3|g|x|x|al|y|1|a|1|1\r\n/m/gone.mp3|g|x|x|al|y|1|b|1|2\r\n"
                       "/o/asked.mp3|g|x|x|al|y|1|c|1|3\r\n/o/missing.mp3|g|x|x|al|y|1|d|1|4\r\n");
    QStringList asked;
    LibraryStore db(dbPath(), LibraryStore::FileFactsQuery([&asked](const QString &path) -> std::optional<LibraryStore::FileFacts> {
        asked << path;
        if (path.endsWith(QLatin1String("missing.mp3")))
            return std::nullopt;
        return LibraryStore::FileFacts{100, 1};
    }));
    db.ReadDatabase(kNoFixing);
    const LibraryStore::KnownPresence known = [](const QString &path) -> std::optional<bool> {
        if (path.startsWith(QLatin1String("/m/")))
            return path.endsWith(QLatin1String("listed.mp3"));
        return std::nullopt;
    };
    RecordingProgress progress;
    EXPECT_EQ(db.PruneLibrary(progress, known), 2);
    asked.sort();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("/o/asked.mp3"), QStringLiteral("/o/missing.mp3")}));
    ASSERT_EQ(db.Count(), 2);
    const TrackInfo *listed = db.ByFile(QStringLiteral("/m/listed.mp3"));
    const TrackInfo *checked = db.ByFile(QStringLiteral("/o/asked.mp3"));
    ASSERT_TRUE(listed && checked);
    EXPECT_EQ(listed->FileSize, TrackInfo::kSizeNotAsked);
    EXPECT_EQ(checked->FileSize, 100);
}

// The start-up does not rewrite a file the prune left as it was; a change to the library, or
// a file that is not yet ours, is written.
TEST_F(DatabaseFolder, PruneRewritesTheFileOnlyWhenItDroppedSomething)
{
    const QString a = media(QStringLiteral("a.mp3"));
    const QByteArray asFound = ("DBVersion=2\n" + a + "|g|x|x|al|y|1|t\n").toUtf8();
    writeAll(dbPath(), asFound);
    const auto db = openDatabase();
    db->ReadDatabase(kNoFixing);
    RecordingProgress progress;
    EXPECT_EQ(db->PruneLibrary(progress), 0);
    EXPECT_EQ(readAll(dbPath()), asFound);
    EXPECT_FALSE(db->NeedsWrite());

    QFile::remove(a);
    EXPECT_EQ(db->PruneLibrary(progress), 1);
    EXPECT_EQ(readAll(dbPath()), QByteArray("DBVersion=2\r\n"));
}

// Every change to the library since the file was read or written makes the next write due.
TEST_F(DatabaseFolder, ChangesMakeTheNextWriteDue)
{
    writeAll(dbPath(), "DBVersion=2\r\n/m/a.mp3|g|b|b|al|y|01|t|01|1\r\n");
    const auto db = openDatabase();
    db->ReadDatabase(kNoFixing);
    EXPECT_FALSE(db->NeedsWrite());
    const std::function<void()> changes[] = {
        [&] { db->Add(entryAt(QStringLiteral("/m/b.mp3"), 2)); },
        [&] { db->Change(TrackKey(1), [](TrackInfo &entry) { entry.Title = QStringLiteral("x"); }); },
        [&] { db->Remove(TrackKey(2)); },
    };
    for (const auto &change : changes) {
        change();
        EXPECT_TRUE(db->NeedsWrite());
        ASSERT_TRUE(db->WriteDatabase());
        EXPECT_FALSE(db->NeedsWrite());
    }
    EXPECT_EQ(readAll(dbPath()), QByteArray("DBVersion=2\r\n/m/a.mp3|g|b|b|al|y|01|x|01|1\r\n"));
}

TEST_F(DatabaseFolder, PruneOfAnEmptyLibraryWritesNothing)
{
    RecordingProgress progress;
    openDatabase()->PruneLibrary(progress);
    EXPECT_FALSE(QFile::exists(dbPath()));
    EXPECT_TRUE(progress.calls.isEmpty());
}

} // namespace
