#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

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
    ASSERT_TRUE(FileSystem::SetModificationTime(dir.filePath(QStringLiteral("song.mp3")), 42'000'000'007));

    auto entries = FileSystem::ListFolderEntries(dir.path());
    ASSERT_TRUE(entries.has_value());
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
    EXPECT_FALSE(FileSystem::ListFolderEntries(dir.filePath(QStringLiteral("missing"))).has_value());

    // Setting a link's time never reaches the file behind it.
    ASSERT_TRUE(FileSystem::SetModificationTime(dir.filePath(QStringLiteral("link.mp3")), 99'000'000'000));
    EXPECT_EQ(FileSystem::StatusOf(dir.filePath(QStringLiteral("song.mp3")))->mtimeNs, 42'000'000'007);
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
    const QStringList paths{dir.filePath(QStringLiteral("c.mp3")), dir.filePath(QStringLiteral("b/b.mp3")),
                            dir.filePath(QStringLiteral("gone.mp3")), dir.filePath(QStringLiteral("a.mp3")),
                            dir.filePath(QStringLiteral("b/link.mp3")), dir.filePath(QStringLiteral("b")),
                            dir.filePath(QStringLiteral("none/x.mp3")), QString(),
                            QStringLiteral("relative.mp3")};
    const std::vector<qint64> follow{3, 2, -1, 1, 3, -1, -1, -1, -1};
    const std::vector<qint64> refuse{3, 2, -1, 1, -1, -1, -1, -1, -1};
    for (const auto &[links, sizes] : {std::pair{FileSystem::Symlinks::Follow, follow},
                                       std::pair{FileSystem::Symlinks::Refuse, refuse}}) {
        const auto statuses = FileSystem::StatusOfFiles(paths, links);
        ASSERT_EQ(statuses.size(), sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(statuses[i] ? statuses[i]->size : -1, sizes[i]) << paths[static_cast<qsizetype>(i)].toStdString();
            if (statuses[i]) {
                EXPECT_EQ(statuses[i]->mtimeNs, FileSystem::StatusOf(paths[static_cast<qsizetype>(i)])->mtimeNs);
            }
        }
    }
}

} // namespace
