/*
 * Checks the text file that stores a list of track paths, first as bytes in memory through Parse
 * and Format, then as files in a temporary folder through Read and Write. Parse has to take
 * several forms, with or without a version line, in UTF-8, Windows-1252 or bare name bytes, while
 * Format has a single form to write. The file tests join the two sides in a round trip and a
 * fixture of mixed encodings, and check how failed reads and writes are reported.
 */
#include "support/SyncTestSupport.h"
#include "platform/FileSystemName.h"
#include "sync/RemoteDbFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct ParseCase {
    const char *what;
    QByteArray bytes;
    QStringList entries;
};

// GoogleTest finds this function through the argument's namespace, so a failing case is shown by
// its words and not as a dump of the struct's bytes.
void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.what; }

class RemoteDbParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RemoteDbParseTest, ReadsEntries)
{
    EXPECT_EQ(RemoteDbFile::Parse(GetParam().bytes), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RemoteDbParseTest,
    ::testing::Values(
        ParseCase{"version 0.2", "#V.0.2\r\n/m/a.mp3\r\n/m/b.mp3\r\n", {"/m/a.mp3", "/m/b.mp3"}},
        ParseCase{"version 0.1 starts with an entry", "/m/a.mp3\r\n/m/b.mp3\r\n",
                  {"/m/a.mp3", "/m/b.mp3"}},
        ParseCase{"only the version line", "#V.0.2\r\n", {}},
        ParseCase{"empty file", "", {}},
        ParseCase{"LF line ends and no final line end", "#V.0.2\n/m/a.mp3\n/m/b.mp3",
                  {"/m/a.mp3", "/m/b.mp3"}},
        ParseCase{"version line later is never an entry", "/m/a.mp3\r\n#V.0.2\r\n/m/b.mp3\r\n",
                  {"/m/a.mp3", "/m/b.mp3"}},
        ParseCase{"UTF-8 paths", "#V.0.2\r\n/m/B\xc3\xa9la.mp3\r\n",
                  {QString::fromUtf8("/m/B\xc3\xa9la.mp3")}},
        ParseCase{"a path with a bar", "#V.0.2\r\n/m/a|b.mp3\r\n", {"/m/a|b.mp3"}},
        // The Windows program's code page, and a name that is not UTF-8 kept as its bytes.
        ParseCase{"byte order mark before the version line", "\xef\xbb\xbf#V.0.2\r\n/m/a.mp3\r\n", {"/m/a.mp3"}},
        ParseCase{"Windows-1252 path", "C:\\Music\\B\xe9la.mp3\r\n", {QString::fromUtf8("C:\\Music\\B\u00e9la.mp3")}},
        ParseCase{"path bytes that are not UTF-8", "#V.0.2\r\n/m/B\xe9la.mp3\r\n",
                  {FileSystemName::Decode("/m/B\xe9la.mp3")}}));

TEST(RemoteDbFile, WritesVersionLineAndCrLf)
{
    EXPECT_EQ(RemoteDbFile::Format({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")}),
              QByteArray("#V.0.2\r\n/m/a.mp3\r\n/m/b.mp3\r\n"));
    // An empty list still gets its version line; the case "only the version line" above reads it
    // back as no entries.
    EXPECT_EQ(RemoteDbFile::Format({}), QByteArray("#V.0.2\r\n"));
}

TEST(RemoteDbFile, WriteThenReadGivesTheSameEntries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RemoteDb.txt"));
    const QStringList entries{QStringLiteral("/m/x.mp3"), QString::fromUtf8("/m/\xc3\xa9.avi"),
                              FileSystemName::Decode("/m/bad\xffname.mp3")};
    ASSERT_TRUE(RemoteDbFile::Write(path, entries));
    QStringList read;
    EXPECT_EQ(RemoteDbFile::Read(path, read), RemoteDbFile::ReadStatus::Read);
    EXPECT_EQ(read, entries);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The round trip would also pass if the byte FF were written in some form that Read turns
    // back, so the bytes on disk are checked too.
    EXPECT_TRUE(file.readAll().endsWith("\r\n/m/bad\xffname.mp3\r\n"));
}

TEST(RemoteDbFile, ReadsUtf8Windows1252AndNameBytesInOneFile)
{
    QStringList read;
    ASSERT_EQ(RemoteDbFile::Read(QStringLiteral(VELMORA_FIXTURES_DIR "/sync/remote_db_windows1252_and_byte_names.txt"), read),
              RemoteDbFile::ReadStatus::Read);
    EXPECT_EQ(read, (QStringList{QString::fromUtf8("/home/ann/Music/caf\u00e9.mp3"),
                                 FileSystemName::Decode("/home/ann/Music/bad\xffname.mp3"),
                                 QString::fromUtf8("C:\\Music\\Beyonc\u00e9 - D\u00e9j\u00e0 Vu.mp3")}));
    // Format puts the mixture into one form: é goes out as C3 A9 in both paths that have it, while
    // the byte FF goes out unchanged.
    EXPECT_EQ(RemoteDbFile::Format(read),
              QByteArray("#V.0.2\r\n/home/ann/Music/caf\xc3\xa9.mp3\r\n/home/ann/Music/bad\xffname.mp3\r\n"
                         "C:\\Music\\Beyonc\xc3\xa9 - D\xc3\xa9j\xc3\xa0 Vu.mp3\r\n"));
}

TEST(RemoteDbFile, MissingAndUnreadableFilesAreToldApart)
{
    QTemporaryDir dir;
    // The list starts with an entry so that the isEmpty check proves that Read clears it when the
    // file is missing.
    QStringList read{QStringLiteral("stale")};
    EXPECT_EQ(RemoteDbFile::Read(dir.filePath(QStringLiteral("none.txt")), read),
              RemoteDbFile::ReadStatus::Missing);
    EXPECT_TRUE(read.isEmpty());
    // A folder with the file's name exists but cannot be read as a file, even by root, whom
    // permission bits would not stop.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("RemoteDb.txt")));
    EXPECT_EQ(RemoteDbFile::Read(dir.filePath(QStringLiteral("RemoteDb.txt")), read),
              RemoteDbFile::ReadStatus::Unreadable);
}

TEST(RemoteDbFile, WriteIntoAMissingFolderReportsFailure)
{
    QTemporaryDir dir;
    // The parent folders do not exist; Write must answer false and not report success.
    EXPECT_FALSE(RemoteDbFile::Write(dir.filePath(QStringLiteral("no/such/folder/x.txt")), {}));
}

} // namespace
