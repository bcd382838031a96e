// File names as bytes, and folder listings, on real temporary folders.
#include "platform/FileSystem.h"
#include "platform/FileSystemName.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    EXPECT_EQ(FileSystemName::Encode(decoded), c.bytes);
    EXPECT_EQ(FileSystemName::HasEscapedBytes(decoded), c.escaped > 0);
    if (c.valid) {
        EXPECT_EQ(decoded, QString::fromUtf8(c.bytes));
    }
    const QString shown = FileSystemName::Displayable(decoded);
    EXPECT_EQ(shown.count(QChar(0xFFFD)) - decoded.count(QChar(0xFFFD)), c.escaped);
    EXPECT_FALSE(FileSystemName::HasEscapedBytes(shown));
    EXPECT_EQ(FileSystemName::Decode(FileSystemName::Encode(shown)), shown);
}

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
    EXPECT_EQ(url.toEncoded(), QByteArray("file:///m/bad%FFname%20one.mp3"));
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), "/m/bad\xffname one.mp3");
    EXPECT_EQ(FileSystemName::LocalFileUrl(QStringLiteral("/m/ok.mp3")), QUrl::fromLocalFile(QStringLiteral("/m/ok.mp3")));
}

class FileSystemOnDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // By bytes: QTemporaryDir cannot remove a file whose name is not UTF-8.
    void TearDown() override { std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString()); }
    QByteArray raw(const QByteArray &relative) const { return QFile::encodeName(dir.path()) + '/' + relative; }
    QString path(const QByteArray &relative) const { return FileSystemName::Decode(raw(relative)); }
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

    const QString full = dir.path() + QLatin1Char('/') + name;
    EXPECT_EQ(FileSystem::RegularFileSize(full), 12);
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
    ASSERT_EQ(::symlink(raw("nothing").constData(), raw("dangling.mp3").constData()), 0);

    FileSystem::FolderListing listing = FileSystem::ListFolder(path(""), true);
    EXPECT_EQ(listing.files, QStringList{"song.mp3"});
    EXPECT_EQ(listing.folders, QStringList{"sub"});
    EXPECT_EQ(listing.linkedFiles, QStringList{"song-link.mp3"});
    EXPECT_EQ(listing.linkedFolders, QStringList{"sub-link"});
    EXPECT_EQ(FileSystem::RealPath(path("sub-link")), FileSystem::RealPath(path("sub")));
    EXPECT_FALSE(FileSystem::RealPath(path("dangling.mp3")));

    listing = FileSystem::ListFolder(path(""), false);
    EXPECT_EQ(listing.files, QStringList{"song.mp3"});
    EXPECT_EQ(listing.folders, QStringList{"sub"});
    EXPECT_TRUE(listing.linkedFiles.isEmpty());
    EXPECT_TRUE(listing.linkedFolders.isEmpty());
}

} // namespace
