/*
 * Checks which folders and files a SearchDir search reports, and in what order, over small trees
 * made on disk. Search emits the folder count first, then a start, the files and an end for each
 * folder, and has emitted them all when it returns, so the tests compare the log right after the
 * call. EventLog turns these signals into lines, and its hook lets a test call back into the
 * walker in the middle of a search. FolderWalk, which lists the folders of a tree, is also tested
 * on its own.
 */
#include "DiscoveryTestSupport.h"
#include "discovery/SearchDir.h"

#include <gtest/gtest.h>

namespace {

// Every event of a search as one line, with paths relative to the tree.
class EventLog {
public:
    // The connections keep a pointer to this log and last as long as the walker, so the log must
    // stay where it is until the last search has ended.
    EventLog(SearchDir &walker, const TempTree &tree)
    {
        const QString root = tree.path();
        // The root is copied into the lambda because the handlers outlive this constructor. The
        // root itself becomes "R"; below it the rest of the path is kept with its slash, so root +
        // "/A/a.mp3" becomes "R/A/a.mp3".
        const auto rel = [root](const QString &p) {
            return p == root ? QStringLiteral("R") : QStringLiteral("R") + p.mid(root.size());
        };
        QObject::connect(&walker, &SearchDir::DirCount, [this](qint64 n) { lines << QStringLiteral("count %1").arg(n); });
        QObject::connect(&walker, &SearchDir::DirectoryStart, [this, rel](const QString &d) { lines << "start " + rel(d); });
        QObject::connect(&walker, &SearchDir::DirectoryEnd, [this, rel](const QString &d) { lines << "end " + rel(d); });
        QObject::connect(&walker, &SearchDir::File, [this, rel](const QString &code, const QString &f) {
            lines << "file " + code + " " + rel(f);
            if (onFile)
                onFile(f);
        });
    }
    QStringList lines;
    // Optional; an empty function is skipped. It runs inside the File signal, after the line is
    // logged, so the file that triggers a cancel is still in the log.
    std::function<void(const QString &)> onFile;
};

// The count of 4 takes in the root with A, A/A1 and B. A reports its own files before A1 is
// entered, and the root's files come after all subfolders. b.txt is reported too: the walker does
// not filter by type, and "audio" is just the caller's code handed back with each file.
TEST(SearchDir, VisitsEachFolderBeforeItsSubfoldersAndTheRootLast)
{
    TempTree tree;
    tree.file(QStringLiteral("A/A1/deep.mp3"));
    tree.file(QStringLiteral("A/a.mp3"));
    tree.file(QStringLiteral("B/b.txt"));
    tree.file(QStringLiteral("root.avi"));
    SearchDir walker;
    EventLog log(walker, tree);
    walker.Search(tree.path(), QStringLiteral("audio"));
    EXPECT_EQ(log.lines, (QStringList{"count 4",
                                      "start R/A", "file audio R/A/a.mp3", "end R/A",
                                      "start R/A/A1", "file audio R/A/A1/deep.mp3", "end R/A/A1",
                                      "start R/B", "file audio R/B/b.txt", "end R/B",
                                      "start R", "file audio R/root.avi", "end R"}));
    EXPECT_EQ(walker.DirCountValue(), 4);
}

// The count is 2, for "shown" and the root: a hidden folder is left out of the total as well, so a
// progress bar based on it can still fill up.
TEST(SearchDir, HiddenFilesAndFoldersAreNeitherReportedNorEntered)
{
    TempTree tree;
    tree.file(QStringLiteral(".hidden.mp3"));
    tree.file(QStringLiteral(".cache/in_hidden.mp3"));
    tree.file(QStringLiteral("shown/.dot.mp3"));
    tree.file(QStringLiteral("shown/ok.mp3"));
    SearchDir walker;
    EventLog log(walker, tree);
    walker.Search(tree.path(), QStringLiteral("x"));
    EXPECT_EQ(log.lines, (QStringList{"count 2", "start R/shown", "file x R/shown/ok.mp3", "end R/shown",
                                      "start R", "end R"}));
}

// A root that does not exist is still counted, started and ended, only without files. Callers
// therefore get the same frame of events and cannot tell a missing folder from an empty one by
// them.
TEST(SearchDir, RootWithoutSubfoldersAndMissingRoot)
{
    TempTree tree;
    tree.file(QStringLiteral("only.mp3"));
    SearchDir walker;
    EventLog log(walker, tree);
    walker.Search(tree.path(), QStringLiteral("c"));
    EXPECT_EQ(log.lines, (QStringList{"count 1", "start R", "file c R/only.mp3", "end R"}));

    log.lines.clear();
    walker.Search(tree.path(QStringLiteral("missing")), QStringLiteral("c"));
    EXPECT_EQ(log.lines, (QStringList{"count 1", "start R/missing", "end R/missing"}));
}

// Links are followed only to what lies inside the searched folder, and what they lead to is
// reported once, by its real path: the root as given, then the real folders below it.
class LinkedTree : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("music/a/song.mp3"));
        tree.file(QStringLiteral("music/root.mp3"));
        tree.file(QStringLiteral("music/.stash/album/h.mp3"));
        tree.file(QStringLiteral("music/.stash/solo.mp3"));
        tree.file(QStringLiteral("elsewhere/outside.mp3"));
        // The target comes first and the name of the new link second, as in ln -s. Targets are
        // full paths, so a link means the same wherever it is placed.
        const auto link = [this](const char *target, const char *name) {
            ASSERT_TRUE(tree.link(tree.path(QString::fromUtf8(target)), QString::fromUtf8(name)));
        };
        link("music", "music/a/loop");                          // back to the root
        link("", "music/a/up");                                 // an ancestor outside
        link("music/a", "music/b_to_a");                        // a folder walked anyway
        link("elsewhere", "music/c_out");                       // outside
        link("music/.stash/album", "music/stash_link");         // inside, reached only here
        link("elsewhere/outside.mp3", "music/e.mp3");           // a file outside
        link("nothing", "music/f.mp3");                         // dangling
        link("music/a/song.mp3", "music/g.mp3");                // a file reported anyway
        link("music/.stash/album/h.mp3", "music/h2.mp3");       // in a folder reached by a link
        link("music/.stash/solo.mp3", "music/solo_again.mp3");  // two links to a file that is
        link("music/.stash/solo.mp3", "music/solo_link.mp3");   // reported only through them
        link("music", "music_link");                            // the root itself a link
    }
    TempTree tree;
};

// Three folders count: a, the album reached by its link, and the root. solo.mp3 has two links but
// is reported once, under the root that holds them, because its own folder .stash is hidden and
// not walked. g.mp3 and h2.mp3 give nothing, as their targets are reported in their own folders.
TEST_P(LinkedTree, LinksInsideAreReportedOnceByRealPathAndLinksOutsideNotAtAll)
{
    const QString root = QString::fromUtf8(GetParam());
    SearchDir walker;
    EventLog log(walker, tree);
    walker.Search(tree.path(root), QStringLiteral("audio"));
    QStringList expected{"count 3",
                         "start R/$/a", "file audio R/$/a/song.mp3", "end R/$/a",
                         "start R/$/.stash/album", "file audio R/$/.stash/album/h.mp3", "end R/$/.stash/album",
                         "start R/$", "file audio R/$/root.mp3", "file audio R/$/.stash/solo.mp3", "end R/$"};
    // Puts the root's name in place of the mark: for music_link the first folder becomes
    // "R/music_link/a". Paths keep the root as the caller gave it, even when it is a link.
    expected.replaceInStrings(QStringLiteral("$"), root);
    EXPECT_EQ(log.lines, expected);
}

// The same tree is searched through the real folder and through a link to it, and both must give
// the same events apart from the root's name.
INSTANTIATE_TEST_SUITE_P(Roots, LinkedTree, ::testing::Values("music", "music_link"));

TEST(SearchDir, WithoutFollowingLinksOnlyRealFoldersAndFilesCount)
{
    TempTree tree;
    tree.file(QStringLiteral("player/MUSIC/a.mp3"));
    tree.file(QStringLiteral("other/b.mp3"));
    ASSERT_TRUE(tree.link(tree.path(QStringLiteral("other")), QStringLiteral("player/link")));
    ASSERT_TRUE(tree.link(tree.path(QStringLiteral("other/b.mp3")), QStringLiteral("player/c.mp3")));
    SearchDir walker;
    // Must be set before Search. With it off, even targets that could be read are passed over,
    // both the linked folder and the linked file.
    walker.SetFollowSymlinks(false);
    QStringList files;
    QObject::connect(&walker, &SearchDir::File, [&files](const QString &, const QString &f) { files << f; });
    walker.Search(tree.path(QStringLiteral("player")), QString());
    EXPECT_EQ(files, QStringList{tree.path(QStringLiteral("player/MUSIC/a.mp3"))});
}

// The cancel comes from inside the report of 1.mp3, so 2.mp3 in the same folder and 3.mp3 in the
// next are held back. Starts and ends still come in pairs, which keeps a listener that counts them
// in balance.
TEST(SearchDir, CancelStopsFileReportsButEveryFolderStillStartsAndEnds)
{
    TempTree tree;
    tree.file(QStringLiteral("A/1.mp3"));
    tree.file(QStringLiteral("A/2.mp3"));
    tree.file(QStringLiteral("B/3.mp3"));
    SearchDir walker;
    EventLog log(walker, tree);
    log.onFile = [&walker](const QString &) { walker.Cancel(); };
    walker.Search(tree.path(), QStringLiteral("a"));
    EXPECT_EQ(log.lines, (QStringList{"count 3", "start R/A", "file a R/A/1.mp3", "end R/A",
                                      "start R/B", "end R/B", "start R", "end R"}));

    // The next search is not affected.
    log.lines.clear();
    log.onFile = nullptr;
    // The same walker is used again: the cancel ended with its own search, and 3.mp3, held back
    // before, is now reported.
    walker.Search(tree.path(QStringLiteral("B")), QStringLiteral("a"));
    EXPECT_EQ(log.lines, (QStringList{"count 1", "start R/B", "file a R/B/3.mp3", "end R/B"}));
}

// The inner search runs on the same walker while the outer one is inside a File signal. Afterwards
// the outer search must go on with y, still under its own code "out".
TEST(SearchDir, NestedSearchKeepsTheOuterSearchsFolders)
{
    TempTree tree;
    tree.file(QStringLiteral("outer/x/1.mp3"));
    tree.file(QStringLiteral("outer/y/2.mp3"));
    tree.file(QStringLiteral("inner/3.mp3"));
    SearchDir walker;
    QStringList files;
    bool nested = false;
    QObject::connect(&walker, &SearchDir::File, [&](const QString &code, const QString &f) {
        files << code + ":" + QFileInfo(f).fileName();
        // The inner search reports its file to this same handler, which without the flag would
        // start the inner search again without end.
        if (!nested) {
            nested = true;
            walker.Search(tree.path(QStringLiteral("inner")), QStringLiteral("in"));
        }
    });
    walker.Search(tree.path(QStringLiteral("outer")), QStringLiteral("out"));
    EXPECT_EQ(files, (QStringList{"out:1.mp3", "in:3.mp3", "out:2.mp3"}));
}

TEST(SearchDir, ListingAsksToStopOncePerFolderAndEndsWhenTold)
{
    TempTree tree;
    tree.folder(QStringLiteral("a/b/c"));
    tree.folder(QStringLiteral("d"));
    FolderWalk walk(tree.path(), true);
    int asked = 0;
    // The callback answers whether to stop: false lets the listing go on.
    walk.List([&asked] {
        ++asked;
        return false;
    });
    EXPECT_EQ(asked, 5);  // root, a, a/b, a/b/c, d
    EXPECT_EQ(walk.folders().size(), 5);

    // A listing that is stopped keeps what it has reached: a/b/c is there, d is not. After a stop,
    // a folder missing from the walk may still exist on disk.
    FolderWalk stopped(tree.path(), true);
    stopped.List([] { return true; });
    EXPECT_FALSE(stopped.HasFolder(tree.path(QStringLiteral("d"))));
    EXPECT_TRUE(stopped.HasFolder(tree.path(QStringLiteral("a/b/c"))));
}

TEST(SearchDir, VeryDeepTreeIsWalkedWithoutRecursion)
{
    TempTree tree;
    QString relative = QStringLiteral("d");
    for (int i = 0; i < 300; ++i)
        relative += QStringLiteral("/d");
    tree.file(relative + QStringLiteral("/bottom.mp3"));
    SearchDir walker;
    QStringList files;
    QObject::connect(&walker, &SearchDir::File, [&files](const QString &, const QString &f) { files << f; });
    walker.Search(tree.path(), QString());
    // The first "d" and 300 more make 301 nested folders, and the root makes 302.
    EXPECT_EQ(walker.DirCountValue(), 302);
    // An ASSERT, because first() below needs an element.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(QStringLiteral("/d/bottom.mp3")));
}

// A plain join of "/" and "music" would give "//music", which as text differs from "/music" and
// would fail a comparison of paths.
TEST(SearchDir, JoinDoesNotDoubleARootSeparator)
{
    EXPECT_EQ(FolderWalk::Join(QStringLiteral("/"), QStringLiteral("music")), QStringLiteral("/music"));
    EXPECT_EQ(FolderWalk::Join(QStringLiteral("/m"), QStringLiteral("a")), QStringLiteral("/m/a"));
}

} // namespace
