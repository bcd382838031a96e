/*
 * Checks the media folder list file, the import dialog's filter strings and the folder and text
 * helpers of MediaRoutines, with no window or event loop. List tests write folders, then compare
 * the file's raw bytes and what Read gives back, so the format and the round trip are pinned
 * apart. Filter tests join an audio and a video pair into one string, and the parameterised cases
 * go on to split it into dialog choices.
 */
#include "DiscoveryTestSupport.h"
#include "discovery/ImportFilter.h"
#include "discovery/MediaFoldersFile.h"
#include "discovery/MediaRoutines.h"
#include "platform/FileSystemName.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaFoldersFile, ReadsLinesInOrderWithoutEmptiesOrRepeats)
{
    TempTree tree;
    // Mixed line endings, an empty line, a repeat, the root and a folder name beyond ASCII.
    const QString path = QStringLiteral(VELMORA_FIXTURES_DIR "/discovery/media_folders_mixed.txt");
    EXPECT_EQ(MediaFoldersFile(path).Read(),
              (QStringList{"/music", "/video", "/", QString::fromUtf8("/ünïcode folder")}));
    EXPECT_TRUE(MediaFoldersFile(path).exists());
    EXPECT_TRUE(MediaFoldersFile(tree.path(QStringLiteral("none.txt"))).Read().isEmpty());
}

TEST(MediaFoldersFile, WritesCrLfLinesThatReadBack)
{
    TempTree tree;
    const MediaFoldersFile list(tree.path(QStringLiteral("MediaFolders.txt")));
    const QStringList folders{QStringLiteral("/a b"), QStringLiteral("/"), QStringLiteral("/c|d")};
    ASSERT_TRUE(list.Write(folders));
    // Opened without QIODevice::Text, so the CR LF pairs reach the comparison untranslated; the
    // last line must end in one too.
    QFile file(list.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("/a b\r\n/\r\n/c|d\r\n"));
    EXPECT_EQ(list.Read(), folders);
    ASSERT_TRUE(list.Write({}));
    EXPECT_TRUE(list.Read().isEmpty());
}

// A list saved by the Windows program (Windows-1252), and a folder whose name is not UTF-8,
// kept as the file system's bytes.
TEST(MediaFoldersFile, Windows1252LinesAndFolderNamesThatAreNotUtf8)
{
    const QString path = QStringLiteral(VELMORA_FIXTURES_DIR "/discovery/media_folders_windows1252.txt");
    const QStringList folders = MediaFoldersFile(path).Read();
    EXPECT_EQ(folders, (QStringList{QString::fromUtf8("C:\\Musique\\Beyonc\u00e9"),
                                    FileSystemName::Decode("/media/caf\xe9"),
                                    QString::fromUtf8("/media/utf8 \u00e9")}));

    TempTree tree;
    const MediaFoldersFile list(tree.path(QStringLiteral("MediaFolders.txt")));
    ASSERT_TRUE(list.Write(folders));
    QFile file(list.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The é of the first and third lines goes out as the UTF-8 bytes C3 A9, while the name decoded
    // from a lone E9 gets that byte back. One file thus mixes both forms, and Read must still
    // return the same list.
    EXPECT_EQ(file.readAll(), QByteArray("C:\\Musique\\Beyonc\xc3\xa9\r\n/media/caf\xe9\r\n/media/utf8 \xc3\xa9\r\n"));
    EXPECT_EQ(list.Read(), folders);
}

TEST(MediaFoldersFile, FolderWithALineBreakIsNeitherAddedNorWritten)
{
    // An entry takes one line, so a name holding LF or CR would read back as something else.
    for (const QString &name : {QStringLiteral("/m/two\nlines"), QStringLiteral("/m/cr\r"), QStringLiteral("/m/\r\n")}) {
        EXPECT_FALSE(MediaFoldersFile::CanBeListed(name));
        QStringList folders{QStringLiteral("/a")};
        EXPECT_FALSE(MediaFoldersFile::AddFolder(folders, name));
        EXPECT_EQ(folders, QStringList{QStringLiteral("/a")});
    }
    EXPECT_TRUE(MediaFoldersFile::CanBeListed(QStringLiteral("/m/tab\tand | bar")));
    TempTree tree;
    const MediaFoldersFile list(tree.path(QStringLiteral("MediaFolders.txt")));
    // Write reports success though it leaves the middle name out, and does not split it into /b
    // and c.
    ASSERT_TRUE(list.Write({QStringLiteral("/a"), QStringLiteral("/b\nc"), QStringLiteral("/d")}));
    EXPECT_EQ(list.Read(), (QStringList{"/a", "/d"}));
}

TEST(MediaFoldersFile, ListRulesAddOnceAndRemoveKeepsOrder)
{
    // The refused adds leave /a, /b; /A is then appended as a different folder, and removing /a
    // spares that letter-case variant, which gives /b, /A.
    QStringList folders{QStringLiteral("/a"), QStringLiteral("/b")};
    EXPECT_FALSE(MediaFoldersFile::AddFolder(folders, QStringLiteral("/a")));
    EXPECT_FALSE(MediaFoldersFile::AddFolder(folders, QString()));
    EXPECT_TRUE(MediaFoldersFile::AddFolder(folders, QStringLiteral("/A")));
    EXPECT_TRUE(MediaFoldersFile::RemoveFolder(folders, QStringLiteral("/a")));
    EXPECT_FALSE(MediaFoldersFile::RemoveFolder(folders, QStringLiteral("/x")));
    EXPECT_EQ(folders, (QStringList{"/b", "/A"}));
}

// The audio and video texts are label|patterns pairs, filter is the joined string and dialog the
// choices made from it. The name ends up in the gtest test name, so it keeps to letters, digits
// and underscores.
struct FilterCase {
    const char *name;
    const char *audio;
    const char *video;
    const char *filter;
    QStringList dialog;
};

class ImportFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ImportFilterTest, BuildsTheThreeChoices)
{
    const QString filter = ImportFilter::FilterString(QString::fromUtf8(GetParam().audio), QString::fromUtf8(GetParam().video));
    EXPECT_EQ(filter, QString::fromUtf8(GetParam().filter));
    EXPECT_EQ(ImportFilter::DialogFilters(filter), GetParam().dialog);
}

// With no video patterns the join still puts its semicolon in, giving "*.mp3;", and DialogFilters
// drops the empty pattern after it. When no pattern is left the choice becomes (*). With both
// pairs empty, "Supported Media (;)|;||" yields two choices, the second without a label.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ImportFilterTest,
    ::testing::Values(
        FilterCase{"audio_and_video", "Music (*.mp3;*.wma)|*.mp3;*.wma", "Video (*.avi)|*.avi",
                   "Supported Media (*.mp3;*.wma;*.avi)|*.mp3;*.wma;*.avi|Music (*.mp3;*.wma)|*.mp3;*.wma|Video (*.avi)|*.avi",
                   {"Supported Media (*.mp3;*.wma;*.avi) (*.mp3 *.wma *.avi)", "Music (*.mp3;*.wma) (*.mp3 *.wma)",
                    "Video (*.avi) (*.avi)"}},
        FilterCase{"no_video", "Music (*.mp3)|*.mp3", "Video ()|",
                   "Supported Media (*.mp3;)|*.mp3;|Music (*.mp3)|*.mp3|Video ()|",
                   {"Supported Media (*.mp3;) (*.mp3)", "Music (*.mp3) (*.mp3)", "Video () (*)"}},
        FilterCase{"no_profile", "", "", "Supported Media (;)|;||", {"Supported Media (;) (*)", " (*)"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ImportFilter, MatchesTheProfilesOwnFilterPairs)
{
    GenericProfile profile;
    EXPECT_EQ(ImportFilter::FilterString(profile.active.AudioFilter(), profile.active.VideoFilter()),
              QStringLiteral("Supported Media (*.mp3;*.wma;*.avi)|*.mp3;*.wma;*.avi|Music (*.mp3;*.wma)|*.mp3;*.wma|Video (*.avi)|*.avi"));
}

TEST(MediaRoutines, FolderIsUsableWhenListableOrMissingFromAPresentParent)
{
    TempTree tree;
    tree.file(QStringLiteral("file.mp3"));
    EXPECT_TRUE(MediaRoutines::FolderIsUsable(tree.path()));
    EXPECT_TRUE(MediaRoutines::FolderIsUsable(tree.path(QStringLiteral("not-yet"))));
    // A missing folder passes if its parent exists, as not-yet does; here absent/drive is missing
    // as well. The existing file fails because it cannot be listed as a folder.
    EXPECT_FALSE(MediaRoutines::FolderIsUsable(tree.path(QStringLiteral("absent/drive/music"))));
    EXPECT_FALSE(MediaRoutines::FolderIsUsable(tree.path(QStringLiteral("file.mp3"))));
    EXPECT_FALSE(MediaRoutines::FolderIsUsable(QString()));
}

TEST(MediaRoutines, ReplaceAllNeverSearchesReplacedText)
{
    // The replacement contains the search text, so a search that started again inside "ba" would
    // find a new "a" each time and not end.
    QString text = QStringLiteral("aXa");
    MediaRoutines::ReplaceAll(text, QStringLiteral("a"), QStringLiteral("ba"));
    EXPECT_EQ(text, QStringLiteral("baXba"));
    MediaRoutines::ReplaceAll(text, QStringLiteral("A"), QStringLiteral("z"));
    EXPECT_EQ(text, QStringLiteral("baXba"));
    MediaRoutines::ReplaceAll(text, QString(), QStringLiteral("z"));
    EXPECT_EQ(text, QStringLiteral("baXba"));
    // The dot is looked for in the whole path, so one in a folder name counts when the file name
    // has none.
    EXPECT_EQ(MediaRoutines::ExtensionOf(QStringLiteral("/My.Music/track")), QStringLiteral("music/track"));
    EXPECT_EQ(MediaRoutines::ExtensionOf(QStringLiteral("/m/a.MP3")), QStringLiteral("mp3"));
}

} // namespace
