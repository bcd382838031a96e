// File names as bytes, and folder listings, on real temporary folders.
#include "platform/FileSystem.h"
#include "platform/FileSystemName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One file name as raw bytes and what decoding must make of it. The byte order mark row has valid
// set to false although its bytes are proper UTF-8, because there the result differs from Qt's.
struct NameCase {
    const char *name;
    QByteArray bytes;
    bool valid;     // valid UTF-8: decodes exactly as Qt decodes UTF-8
    int escaped;    // bytes that become escapes
};

class FileSystemNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileSystemNameTest, DecodesAndEncodesBackToTheSameBytes)
{
    const NameCase &c = GetParam();
    const QString decoded = FileSystemName::Decode(c.bytes);
    // Encoding must give back the exact bytes, even for names that are not UTF-8, or the file
    // could not be found again.
    EXPECT_EQ(FileSystemName::Encode(decoded), c.bytes);
    EXPECT_EQ(FileSystemName::HasEscapedBytes(decoded), c.escaped > 0);
    if (c.valid) {
        EXPECT_EQ(decoded, QString::fromUtf8(c.bytes));
    }
    const QString shown = FileSystemName::Displayable(decoded);
    // Each escaped byte is shown as one U+FFFD. Those already in the name are subtracted:
    // real_replacement_character has one before and one after, which leaves 0 escapes.
    EXPECT_EQ(shown.count(QChar(0xFFFD)) - decoded.count(QChar(0xFFFD)), c.escaped);
    EXPECT_FALSE(FileSystemName::HasEscapedBytes(shown));
    // The displayed form is ordinary text without escapes, so a trip through bytes must not change
    // it.
    EXPECT_EQ(FileSystemName::Decode(FileSystemName::Encode(shown)), shown);
}

// A broken sequence is escaped byte by byte, so the two bytes of truncated_sequence count as 2.
// overlong_slash must not decode to a real slash, which would split the path. encoded_surrogate
// spells U+DCFF, a lone surrogate that UTF-8 does not allow, so its three bytes are escaped one by
// one. In supplementary_then_byte the character U+1F080 is D83C DC80 in UTF-16; its second half
// belongs to the pair and only the stray byte after it counts.
INSTANTIATE_TEST_SUITE_P(
    Names, FileSystemNameTest,
    ::testing::Values(
        NameCase{"ascii", "/music/a b.mp3", true, 0},
        NameCase{"utf8", "/m/Beyonc\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5.mp3", true, 0},
        // Kept as part of the name, where QString::fromUtf8 drops it.
        NameCase{"byte_order_mark", "\xef\xbb\xbfname", false, 0},
        NameCase{"real_replacement_character", "a\xef\xbf\xbd" "b", true, 0},
        NameCase{"windows_1252_byte", "/m/bad\xffname.mp3", false, 1},
        NameCase{"latin1_name", "Beyonc\xe9 - D\xe9j\xe0 vu.mp3", false, 3},
        NameCase{"truncated_sequence", "a\xe2\x82", false, 2},
        NameCase{"lone_continuation", "\x80\xbf", false, 2},
        NameCase{"overlong_slash", "a\xc0\xaf" "b", false, 2},
        NameCase{"encoded_surrogate", "\xed\xb3\xbf", false, 3},
        NameCase{"beyond_unicode", "\xf4\x90\x80\x80", false, 4},
        // A real character whose second UTF-16 half lies in the escape range, next to a byte.
        NameCase{"supplementary_then_byte", "\xf0\x9f\x82\x80\x80", false, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FileSystemName, UrlLeadsToTheSameBytes)
{
    const QString name = FileSystemName::Decode("/m/bad\xffname one.mp3");
    const QUrl url = FileSystemName::LocalFileUrl(name);
    // The byte FF goes into the URL as %FF, not as the UTF-8 form of some character, so decoding
    // the percent signs gives the name on disk.
    EXPECT_EQ(url.toEncoded(), QByteArray("file:///m/bad%FFname%20one.mp3"));
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), "/m/bad\xffname one.mp3");
    EXPECT_EQ(FileSystemName::LocalFileUrl(QStringLiteral("/m/ok.mp3")), QUrl::fromLocalFile(QStringLiteral("/m/ok.mp3")));
}

// Builds test files through system calls with raw byte names, so that the setup does not depend on
// the code under test or on how QFile encodes names. raw gives the bytes for those calls, path the
// decoded text that FileSystem takes.
class FileSystemOnDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // By bytes: QTemporaryDir cannot remove a file whose name is not UTF-8.
    void TearDown() override { std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString()); }
    QByteArray raw(const QByteArray &relative) const { return QFile::encodeName(dir.path()) + '/' + relative; }
    QString path(const QByteArray &relative) const { return FileSystemName::Decode(raw(relative)); }
    // A failed ASSERT in here leaves only this helper, not the calling test, which then goes on
    // without the file.
    void make(const QByteArray &relative, const QByteArray &content = "data")
    {
        const int fd = ::open(raw(relative).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.constData(), content.size()), content.size());
        ::close(fd);
    }
    QTemporaryDir dir;
};

TEST_F(FileSystemOnDisk, NameThatIsNotUtf8IsListedSizedAndOpened)
{
    make("bad\xffname.mp3", "twelve bytes");
    const FileSystem::FolderListing listing = FileSystem::ListFolder(path(""), true);
    ASSERT_EQ(listing.files.size(), 1);
    const QString name = listing.files.first();
    EXPECT_EQ(FileSystemName::Encode(name), QByteArray("bad\xffname.mp3"));

    // name is already decoded, so it is joined as text. Passing it through path would need bytes.
    const QString full = dir.path() + QLatin1Char('/') + name;
    EXPECT_EQ(FileSystem::RegularFileSize(full), 12);
    // The path must come back unchanged, escape included. This holds only while the temporary
    // folder itself is not reached through a link.
    EXPECT_EQ(FileSystem::RealPath(full), full);
    QFile file;
    ASSERT_TRUE(FileSystem::OpenForReading(full, file));
    EXPECT_EQ(file.readAll(), QByteArray("twelve bytes"));
    // What QFile makes of the name leads nowhere.
    EXPECT_FALSE(FileSystem::FileIsPresent(QFile::decodeName(raw("bad\xffname.mp3"))));
}

TEST_F(FileSystemOnDisk, LinksAreListedApartAndOnlyWhenAsked)
{
    make("song.mp3");
    ASSERT_EQ(::mkdir(raw("sub").constData(), 0755), 0);
    ASSERT_EQ(::symlink(raw("song.mp3").constData(), raw("song-link.mp3").constData()), 0);
    ASSERT_EQ(::symlink(raw("sub").constData(), raw("sub-link").constData()), 0);
    // This link has no target, so it is neither a file nor a folder and must turn up in none of
    // the four lists.
    ASSERT_EQ(::symlink(raw("nothing").constData(), raw("dangling.mp3").constData()), 0);

    FileSystem::FolderListing listing = FileSystem::ListFolder(path(""), true);
    EXPECT_EQ(listing.files, QStringList{"song.mp3"});
    EXPECT_EQ(listing.folders, QStringList{"sub"});
    EXPECT_EQ(listing.linkedFiles, QStringList{"song-link.mp3"});
    EXPECT_EQ(listing.linkedFolders, QStringList{"sub-link"});
    EXPECT_EQ(FileSystem::RealPath(path("sub-link")), FileSystem::RealPath(path("sub")));
    EXPECT_FALSE(FileSystem::RealPath(path("dangling.mp3")));

    // With links not asked for they are left out altogether, not mixed in with the plain files and
    // folders.
    listing = FileSystem::ListFolder(path(""), false);
    EXPECT_EQ(listing.files, QStringList{"song.mp3"});
    EXPECT_EQ(listing.folders, QStringList{"sub"});
    EXPECT_TRUE(listing.linkedFiles.isEmpty());
    EXPECT_TRUE(listing.linkedFolders.isEmpty());
}

// The player listing and the quick check's file figures.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The player listing: one pass, lstat figures, links never followed, hidden names kept.
TEST(ListFolderEntries, TellsKindSizeAndTimeWithoutFollowingLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(put(dir.filePath(QStringLiteral("song.mp3")), QByteArray(1234, 'a')));
    ASSERT_TRUE(put(dir.filePath(QStringLiteral(".hidden")), "h"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("song.mp3")), dir.filePath(QStringLiteral("link.mp3"))));
    // 42 seconds and 7 nanoseconds: the last digit shows whether the listing keeps full precision.
    ASSERT_TRUE(FileSystem::SetModificationTime(dir.filePath(QStringLiteral("song.mp3")), 42'000'000'007));

    auto entries = FileSystem::ListFolderEntries(dir.path());
    ASSERT_TRUE(entries.has_value());
    // A folder is read in no fixed order, so the entries are sorted before they are checked by
    // index. The dot sorts before letters, which puts .hidden first.
    std::sort(entries->begin(), entries->end(),
              [](const auto &a, const auto &b) { return a.name < b.name; });
    ASSERT_EQ(entries->size(), 4u);
    using Kind = FileSystem::FolderEntry::Kind;
    EXPECT_EQ((*entries)[0].name, QStringLiteral(".hidden"));
    EXPECT_EQ((*entries)[1].name, QStringLiteral("link.mp3"));
    EXPECT_EQ((*entries)[1].kind, Kind::Link);
    EXPECT_EQ((*entries)[2].name, QStringLiteral("song.mp3"));
    EXPECT_EQ((*entries)[2].kind, Kind::File);
    EXPECT_EQ((*entries)[2].size, 1234);
    EXPECT_EQ((*entries)[2].mtimeNs, 42'000'000'007);
    EXPECT_EQ((*entries)[3].kind, Kind::Folder);
    // An unreadable folder gives no value, which keeps it apart from an empty folder with an empty
    // list.
    EXPECT_FALSE(FileSystem::ListFolderEntries(dir.filePath(QStringLiteral("missing"))).has_value());

    // Setting a link's time never reaches the file behind it.
    ASSERT_TRUE(FileSystem::SetModificationTime(dir.filePath(QStringLiteral("link.mp3")), 99'000'000'000));
    // The time was set on link.mp3, so song.mp3 must still have the one given to it earlier.
    EXPECT_EQ(FileSystem::StatusOf(dir.filePath(QStringLiteral("song.mp3")))->mtimeNs, 42'000'000'007);
    // Refuse gives no status for a link, while the default on the next line follows it and reports
    // the 1234 bytes of song.mp3.
    EXPECT_FALSE(FileSystem::StatusOf(dir.filePath(QStringLiteral("link.mp3")), FileSystem::Symlinks::Refuse));
    EXPECT_EQ(FileSystem::StatusOf(dir.filePath(QStringLiteral("link.mp3")))->size, 1234);
}

// Asked folder by folder, answered in the order given.
TEST(StatusOfFiles, AnswersEachPathInOrderAcrossFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("b")));
    ASSERT_TRUE(put(dir.filePath(QStringLiteral("a.mp3")), QByteArray(1, 'a')));
    ASSERT_TRUE(put(dir.filePath(QStringLiteral("b/b.mp3")), QByteArray(2, 'b')));
    ASSERT_TRUE(put(dir.filePath(QStringLiteral("c.mp3")), QByteArray(3, 'c')));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("c.mp3")), dir.filePath(QStringLiteral("b/link.mp3"))));
    // Paths from the two folders alternate, so answers gathered folder by folder must be put back
    // in the caller's order. The files have sizes 1, 2 and 3, so a swapped answer shows.
    const QStringList paths{dir.filePath(QStringLiteral("c.mp3")), dir.filePath(QStringLiteral("b/b.mp3")),
                            dir.filePath(QStringLiteral("gone.mp3")), dir.filePath(QStringLiteral("a.mp3")),
                            dir.filePath(QStringLiteral("b/link.mp3")), dir.filePath(QStringLiteral("b")),
                            dir.filePath(QStringLiteral("none/x.mp3")), QString(),
                            QStringLiteral("relative.mp3")};
    // -1 stands for no status: a missing file or folder, a folder instead of a file, an empty path
    // and a relative one. The two lists differ only at index 4, the link, which gives the 3 bytes
    // of c.mp3 when followed and nothing when refused.
    const std::vector<qint64> follow{3, 2, -1, 1, 3, -1, -1, -1, -1};
    const std::vector<qint64> refuse{3, 2, -1, 1, -1, -1, -1, -1, -1};
    for (const auto &[links, sizes] : {std::pair{FileSystem::Symlinks::Follow, follow},
                                       std::pair{FileSystem::Symlinks::Refuse, refuse}}) {
        const auto statuses = FileSystem::StatusOfFiles(paths, links);
        ASSERT_EQ(statuses.size(), sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(statuses[i] ? statuses[i]->size : -1, sizes[i]) << paths[static_cast<qsizetype>(i)].toStdString();
            if (statuses[i]) {
                // The batch answer must agree with asking for the same path alone. When links are
                // refused, the link has no status and does not get here, so the default of
                // StatusOf fits both rounds.
                EXPECT_EQ(statuses[i]->mtimeNs, FileSystem::StatusOf(paths[static_cast<qsizetype>(i)])->mtimeNs);
            }
        }
    }
}

} // namespace
