/*
 * Checks the mobile library, the list of tracks chosen for a player, using real files in temporary
 * folders and a fake player. A test sets the fake card's size, serial or presence, calls the
 * library to refresh, load or change its list, and then compares the list, the label, the player
 * figures and the bytes of the RemoteDb files. Which of those files is in use depends on the
 * card's serial and on the answer to the card question, which the fixture counts. Files are
 * planted before the call that reads them.
 */
#include "support/SyncRecorders.h"
#include "support/SyncTestSupport.h"
#include "sync/MobileLibrary.h"
#include "sync/RemoteDbFile.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

namespace {

// A data folder, a library of real files and a player whose figures the test sets.
class MobileLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An add runs as a job, whose reports arrive through the event loop.
        testApplication();
        // Expected labels spell out numbers such as -12.5, so the decimal point must not follow
        // the machine's locale.
        QLocale::setDefault(QLocale::c());
        mobile.SetClusterSize(4096);
        // The answer is read when the question is asked, so a test can set it after SetUp; the
        // count shows whether the library asked at all.
        mobile.SetCardQuestion([this] {
            ++questions;
            return answer;
        });
        // The pointers are kept while more tracks are added, so the tests rely on entries staying
        // at their address in the store.
        a = &addTrack(db, media.path(), QStringLiteral("a.mp3"), 5000, QStringLiteral("Ann"),
                      QStringLiteral("One"));
        b = &addTrack(db, media.path(), QStringLiteral("b.mp3"), 9000, QStringLiteral("Bob"),
                      QStringLiteral("Two"));
        c = &addTrack(db, media.path(), QStringLiteral("c.avi"), 100, QStringLiteral("Cy"),
                      QStringLiteral("Three"));
    }
    // The default locale is global to the process, so it is put back for the tests that follow.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    QString file(const QString &name) const { return QDir(data.path()).filePath(name); }
    void setSize(const TrackInfo &track, qint64 size)
    {
        // This sets the size held in the store and leaves the file's length alone, so a test can
        // claim 20 MiB without writing it.
        db.Change(track.Key, [size](TrackInfo &entry) { entry.FileSize = size; });
    }
    // Entries are keyed by file name here, while Add takes the store's track keys; that is why
    // tests add with Key but remove with FileName.
    QStringList listed() const { return mobile.RemoteLib().Keys(); }

    QTemporaryDir data;
    QTemporaryDir media;
    LibraryStore db;
    FakePlayer player;
    ActiveProfile profile = activeProfile(makeProfile(), player.point());
    // Members are built in the order they are declared, so data, db, player and profile must stay
    // above the library constructed from them.
    MobileLibrary mobile{db, profile, player.volume(), data.path()};
    int questions = 0;
    bool answer = false;
    const TrackInfo *a = nullptr;
    const TrackInfo *b = nullptr;
    const TrackInfo *c = nullptr;
};

TEST_F(MobileLibraryTest, ReadingDropsGoneUnknownAndRepeatedEntries)
{
    // b stays in the store, but without its file its line is dropped. Of the five entries written
    // below, the third is unknown to the store and the fourth repeats a, so a and c remain.
    QFile::remove(b->FileName());
    writeBytes(file(QStringLiteral("RemoteDb.txt")),
               RemoteDbFile::Format({a->FileName(), b->FileName(), QStringLiteral("/not/in/db.mp3"),
                                     a->FileName(), c->FileName()}));
    mobile.ReadRemoteDB(QString());
    EXPECT_EQ(listed(), (QStringList{a->FileName(), c->FileName()}));
    EXPECT_EQ(mobile.RemoteLib().Entries().front().Text, a->Desc());

    // The next change leaves the dropped lines out of the file for good.
    ASSERT_TRUE(mobile.Remove({}));
    // Removing nothing still writes the file, so two entries replace the five.
    EXPECT_EQ(readBytes(file(QStringLiteral("RemoteDb.txt"))),
              RemoteDbFile::Format({a->FileName(), c->FileName()}));
}

TEST_F(MobileLibraryTest, MissingFileKeepsTheListUnreadableFileEmptiesIt)
{
    ASSERT_TRUE(mobile.Add({a->Key}));
    // No such file exists, so the read leaves the list from the Add above as it was.
    mobile.ReadRemoteDB(QStringLiteral("RemoteDb-77.txt"));
    EXPECT_EQ(listed(), QStringList{a->FileName()});

    // A folder under the file's name exists but cannot be read as a file, which gives a library
    // that is there yet unreadable.
    QDir(data.path()).mkdir(QStringLiteral("RemoteDb-78.txt"));
    mobile.ReadRemoteDB(QStringLiteral("RemoteDb-78.txt"));
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(MobileLibraryTest, AddTwiceKeepsOneEntryEachAndWritesTheFile)
{
    ASSERT_TRUE(mobile.Add({a->Key, b->Key}));
    // a and b are already listed and keep their places, whatever the order of this call; c alone
    // is appended.
    ASSERT_TRUE(mobile.Add({b->Key, a->Key, c->Key}));
    EXPECT_EQ(listed(), (QStringList{a->FileName(), b->FileName(), c->FileName()}));
    EXPECT_EQ(readBytes(file(QStringLiteral("RemoteDb.txt"))),
              RemoteDbFile::Format({a->FileName(), b->FileName(), c->FileName()}));
}

TEST_F(MobileLibraryTest, RemoveTakesSelectedKeysAndRemoveAllEmpties)
{
    ASSERT_TRUE(mobile.Add({a->Key, b->Key, c->Key}));
    // An unknown key is passed over and the removal still succeeds.
    ASSERT_TRUE(mobile.Remove({b->FileName(), QStringLiteral("/unknown")}));
    EXPECT_EQ(listed(), (QStringList{a->FileName(), c->FileName()}));
    ASSERT_TRUE(mobile.RemoveAll());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(readBytes(file(QStringLiteral("RemoteDb.txt"))), QByteArray("#V.0.2\r\n"));
}

TEST_F(MobileLibraryTest, LabelShowsTotalAgainstThePlayerOrItsAbsence)
{
    // Available space is the player's whole size less the selection: 1048576 with nothing selected
    // gives 1024 Kb, and 1048576 - 20480 = 1028096 gives 1004 Kb.
    player.card().stats.totalBytes = 1048576;
    mobile.UpdateRmtStats();
    EXPECT_EQ(mobile.StatsText(), QStringLiteral("Total Selected: 0 Kb.\r\nAvailable Space: 1024 Kb."));

    // Sizes count whole clusters: 5000 -> 8192, 9000 -> 12288.
    ASSERT_TRUE(mobile.Add({a->Key, b->Key}));
    EXPECT_EQ(mobile.SelectionTotal(), 20480.0);
    EXPECT_EQ(mobile.StatsText(),
              QStringLiteral("Total Selected: 20 Kb.\r\nAvailable Space: 1004 Kb."));

    // The total needs no player and stays; the second line of the label is what changes.
    player.setPresent(false);
    mobile.UpdateRmtStats();
    EXPECT_EQ(mobile.StatsText(),
              QStringLiteral("Total Selected: 20 Kb.\r\nRemote Drive is Unavailable!"));
}

// Start-up reads the selection before the library's files are asked their sizes: the label
// stays empty rather than show a total of nothing, and fills once they are known.
TEST_F(MobileLibraryTest, LabelWaitsForTheSizesOfTheSelection)
{
    player.card().stats.totalBytes = 1048576;
    // One entry without a known size blanks the whole label, even though b's size is known.
    setSize(*a, TrackInfo::kSizeNotAsked);
    ASSERT_TRUE(mobile.Add({a->Key, b->Key}));
    EXPECT_EQ(mobile.StatsText(), QString());
    setSize(*a, 5000);
    mobile.UpdateRmtStats();
    EXPECT_EQ(mobile.StatsText(), QStringLiteral("Total Selected: 20 Kb.\r\nAvailable Space: 1004 Kb."));
}

TEST_F(MobileLibraryTest, LabelGoesNegativeWhenTheSelectionDoesNotFit)
{
    // 20 MiB is 20971520 bytes, already a multiple of 4096, and such a size takes one cluster
    // more.
    setSize(*a, 20 * 1024 * 1024);  // 20975616 bytes on disk
    // The player holds 7868416 bytes, so the remainder is -13107200, exactly -12.5 Mb, and it is
    // shown as negative rather than cut off at zero.
    player.card().stats.totalBytes = 20975616 - 13107200;
    ASSERT_TRUE(mobile.Add({a->Key}));
    EXPECT_EQ(mobile.StatsText(),
              QStringLiteral("Total Selected: 20 Mb.\r\nAvailable Space: -12.5 Mb."));
}

TEST_F(MobileLibraryTest, SizesCountWholeClusters)
{
    mobile.SetClusterSize(32768);
    setSize(*a, 1);
    ASSERT_TRUE(mobile.Add({a->Key}));
    EXPECT_EQ(mobile.SelectionTotal(), 32768.0);
}

TEST_F(MobileLibraryTest, DriveTypeAndFiguresComeFromThePlayer)
{
    player.card().stats = VolumeStats{5000000, 3000000, 4096, 5};
    EXPECT_TRUE(mobile.CheckRemoteSpace());
    EXPECT_EQ(mobile.Player().RemoteTotalSize, 5000000.0);
    EXPECT_EQ(mobile.Player().RemoteFreeSpace, 3000000.0);
    EXPECT_EQ(mobile.Player().RemoteDriveType, DriveType::Removable);
    EXPECT_TRUE(mobile.Player().RemoteAvailable);

    // A failing read keeps the last figures.
    player.setPresent(false);
    // The old total survives a failed read, so code that uses the sizes has to look at the
    // availability flag as well.
    EXPECT_FALSE(mobile.CheckRemoteSpace());
    EXPECT_EQ(mobile.Player().RemoteTotalSize, 5000000.0);
    EXPECT_FALSE(mobile.Player().RemoteAvailable);
}

TEST_F(MobileLibraryTest, SelectionCheckFiresOncePerGrowingChangeOnlyWithThePlayer)
{
    int messages = 0;
    QObject::connect(&mobile, &MobileLibrary::selectionTooLarge, [&messages] { ++messages; });
    player.card().stats.totalBytes = 10000;  // a (8192) fits, a + b (20480) does not
    ASSERT_TRUE(mobile.Add({a->Key}));
    EXPECT_EQ(messages, 0);
    EXPECT_TRUE(mobile.Check().StatsValid);

    // The total grows from 8192 to 20480 against a capacity of 10000, so this change sends the
    // signal.
    ASSERT_TRUE(mobile.Add({b->Key}));
    EXPECT_EQ(messages, 1);
    EXPECT_FALSE(mobile.Check().StatsValid);

    // Nothing new added: no change, no second message; a refresh never shows it.
    ASSERT_TRUE(mobile.Add({a->Key, b->Key}));
    mobile.UpdateRmtStats();
    EXPECT_EQ(messages, 1);

    // The selection was already too large; growing it by c's single cluster to 24576 sends the
    // signal again.
    ASSERT_TRUE(mobile.Add({c->Key}));
    EXPECT_EQ(messages, 2);

    // Removing never shows it; removing enough makes the selection valid again.
    ASSERT_TRUE(mobile.Remove({b->FileName(), c->FileName()}));
    EXPECT_EQ(messages, 2);
    EXPECT_TRUE(mobile.Check().StatsValid);

    // With the player absent the check stays quiet.
    ASSERT_TRUE(mobile.RemoveAll());
    player.setPresent(false);
    // 24576 bytes would not fit in 10000, but without a player the selection counts as valid.
    ASSERT_TRUE(mobile.Add({a->Key, b->Key, c->Key}));
    EXPECT_EQ(messages, 2);
    EXPECT_TRUE(mobile.Check().StatsValid);
}

TEST_F(MobileLibraryTest, NewCardAnsweredNoSharesTheDefaultLibrary)
{
    player.setPresent(false);
    ASSERT_TRUE(mobile.Add({a->Key}));  // no player yet: the default file
    player.setPresent(true);
    player.card().serial = QStringLiteral("555");
    answer = false;
    mobile.UpdateRmtStats();
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(mobile.Player().CardLibraryActive);
    // An empty name stands for the default file. The serial is still kept, although the card
    // shares that file.
    EXPECT_EQ(mobile.Player().MobileLibraryFile, QString());
    EXPECT_EQ(mobile.Player().RemoteSerial, QStringLiteral("555"));
    EXPECT_EQ(listed(), QStringList{a->FileName()});
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("RemoteDb-555.txt"))));
}

TEST_F(MobileLibraryTest, NewCardAnsweredYesStartsEmptyAndLeavesOtherFilesAlone)
{
    player.setPresent(false);
    ASSERT_TRUE(mobile.Add({a->Key}));
    player.setPresent(true);
    // Taken before the card is seen, to show later that neither the new library nor its Add
    // touches the default file.
    const QByteArray defaultBytes = readBytes(file(QStringLiteral("RemoteDb.txt")));
    player.card().serial = QStringLiteral("-42");
    answer = true;
    mobile.UpdateRmtStats();
    EXPECT_TRUE(mobile.Player().CardLibraryActive);
    // A negative serial gives two hyphens in a row.
    EXPECT_EQ(mobile.Player().MobileLibraryFile, QStringLiteral("RemoteDb--42.txt"));
    // a was listed a moment ago; the card's library does not take over the default list.
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(readBytes(file(QStringLiteral("RemoteDb--42.txt"))), QByteArray("#V.0.2\r\n"));

    // Changes now go to the card's file only.
    ASSERT_TRUE(mobile.Add({b->Key}));
    EXPECT_EQ(readBytes(file(QStringLiteral("RemoteDb--42.txt"))),
              RemoteDbFile::Format({b->FileName()}));
    EXPECT_EQ(readBytes(file(QStringLiteral("RemoteDb.txt"))), defaultBytes);
}

TEST_F(MobileLibraryTest, TwoCardsKeepTheirOwnLibrariesAndReinsertionAsksNothing)
{
    answer = true;
    player.card().serial = QStringLiteral("1");
    mobile.UpdateRmtStats();
    ASSERT_TRUE(mobile.Add({a->Key}));
    // A new serial on a player that stays present is enough to switch libraries; no removal has to
    // be seen in between.
    player.card().serial = QStringLiteral("2");
    mobile.UpdateRmtStats();
    ASSERT_TRUE(mobile.Add({b->Key}));
    EXPECT_EQ(questions, 2);

    // Pulling the card falls back to the default library.
    player.setPresent(false);
    mobile.UpdateRmtStats();
    EXPECT_FALSE(mobile.Player().CardLibraryActive);
    EXPECT_EQ(mobile.Player().RemoteSerial, QString());
    EXPECT_FALSE(mobile.Player().RemoteAvailable);

    // Both cards have a file by now, so coming back loads it without asking and the count stays at
    // 2.
    player.setPresent(true);
    player.card().serial = QStringLiteral("1");
    mobile.UpdateRmtStats();
    EXPECT_EQ(listed(), QStringList{a->FileName()});
    player.card().serial = QStringLiteral("2");
    mobile.UpdateRmtStats();
    EXPECT_EQ(listed(), QStringList{b->FileName()});
    EXPECT_EQ(questions, 2);
}

TEST_F(MobileLibraryTest, SerialZeroMakesTheNextCheckIdentifyTheCardAgain)
{
    answer = false;
    player.card().serial = QStringLiteral("9");
    mobile.UpdateRmtStats();
    // The no wrote no file for serial 9, so once the card is forgotten it is asked about again.
    mobile.ForgetCard();
    mobile.UpdateRmtStats();
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(mobile.Player().RemoteSerial, QStringLiteral("9"));
}

TEST_F(MobileLibraryTest, APlayerWithoutIdentityUsesTheDefaultLibraryNeverAZeroFile)
{
    writeBytes(file(QStringLiteral("RemoteDb.txt")), RemoteDbFile::Format({a->FileName()}));
    // A file an earlier version wrote for every player it could not identify.
    writeBytes(file(QStringLiteral("RemoteDb-0.txt")), RemoteDbFile::Format({b->FileName()}));
    // With yes set, a question asked by mistake would switch to a card file and fail the checks
    // below.
    answer = true;
    for (const QString &serial : {QString(), QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("000")}) {
        player.card().serial = serial;
        // Forgetting the card makes the library judge each serial afresh, not as a continuation of
        // the one before.
        mobile.ForgetCard();
        mobile.UpdateRmtStats();
        EXPECT_FALSE(mobile.Player().CardLibraryActive) << serial.toStdString();
        EXPECT_EQ(listed(), QStringList{a->FileName()}) << serial.toStdString();
    }
    mobile.LoadAtStartup();
    EXPECT_EQ(listed(), QStringList{a->FileName()});
    EXPECT_EQ(questions, 0);
    ASSERT_TRUE(mobile.Add({c->Key}));
    EXPECT_EQ(readBytes(file(QStringLiteral("RemoteDb-0.txt"))), RemoteDbFile::Format({b->FileName()}));
    EXPECT_EQ(readBytes(file(QStringLiteral("RemoteDb.txt"))),
              RemoteDbFile::Format({a->FileName(), c->FileName()}));
}

// The card question runs the event loop; the mount monitor refreshes from inside it.
TEST_F(MobileLibraryTest, OneCardQuestionAtATimeAndChangesMeanwhileComeAfter)
{
    struct Case {
        const char *what;
        bool pullDuringQuestion;
        bool forgetDuringQuestion;
        int questions;
        bool availableAfter;
    };
    const Case cases[] = {
        {"unrelated mounts come and go", false, false, 1, true},
        {"the card is pulled meanwhile", true, false, 1, false},
        // Detection makes the card count as new: asked once more, after the answer.
        {"the card is detected again meanwhile", false, true, 2, true},
    };
    for (const Case &c : cases) {
        // Each case gets a new library, so the card is unknown again. Inside the loop c is the
        // case, not the fixture's track.
        MobileLibrary fresh{db, profile, player.volume(), data.path()};
        player.setPresent(true);
        player.card().serial = QStringLiteral("4711");
        int asked = 0;
        int nested = 0;
        fresh.SetCardQuestion([&] {
            ++asked;
            // The first question alone refreshes and forgets; if the second forgot the card too,
            // it would count as new once more.
            if (asked == 1) {
                for (int i = 0; i < 12; ++i) {
                    // A refresh from inside the question returns without asking again, so the
                    // first case ends with one question after all twelve.
                    fresh.UpdateRmtStats();
                    ++nested;
                }
                if (c.pullDuringQuestion)
                    player.setPresent(false);
                if (c.forgetDuringQuestion)
                    fresh.ForgetCard();
                // This refresh follows the pull or the forgetting but precedes the answer, so the
                // change has to be taken up once the question returns.
                fresh.UpdateRmtStats();
            }
            return false;
        });
        fresh.UpdateRmtStats();
        EXPECT_EQ(nested, 12) << c.what;
        EXPECT_EQ(asked, c.questions) << c.what;
        EXPECT_EQ(fresh.Player().RemoteAvailable, c.availableAfter) << c.what;
        EXPECT_EQ(fresh.Player().RemoteSerial, c.availableAfter ? QStringLiteral("4711") : QString()) << c.what;
    }
}

TEST_F(MobileLibraryTest, ReadOnlyLibraryUsesANewCardLibraryWithoutWritingIt)
{
    mobile.SetReadOnly(true);
    answer = true;
    player.card().serial = QStringLiteral("808");
    // The yes switches to an empty list in memory, but the file a writable library would create,
    // as in the -42 test, is not written.
    mobile.UpdateRmtStats();
    EXPECT_TRUE(mobile.Player().CardLibraryActive);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("RemoteDb-808.txt"))));
}

TEST_F(MobileLibraryTest, StartupLoadsTheCardLibraryWhenItExists)
{
    // Both files exist, so the result shows that the card's own file is preferred; having it is
    // also why nothing is asked.
    writeBytes(file(QStringLiteral("RemoteDb-31.txt")), RemoteDbFile::Format({c->FileName()}));
    writeBytes(file(QStringLiteral("RemoteDb.txt")), RemoteDbFile::Format({a->FileName()}));
    player.card().serial = QStringLiteral("31");
    mobile.LoadAtStartup();
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(mobile.Player().CardLibraryActive);
    EXPECT_EQ(mobile.Player().MobileLibraryFile, QStringLiteral("RemoteDb-31.txt"));
    EXPECT_EQ(listed(), QStringList{c->FileName()});
}

TEST_F(MobileLibraryTest, StartupWithUnknownCardAnsweredNoLoadsTheDefault)
{
    writeBytes(file(QStringLiteral("RemoteDb.txt")), RemoteDbFile::Format({a->FileName()}));
    player.card().serial = QStringLiteral("32");
    answer = false;
    mobile.LoadAtStartup();
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(mobile.Player().CardLibraryActive);
    EXPECT_EQ(mobile.Player().MobileLibraryFile, QString());
    EXPECT_EQ(listed(), QStringList{a->FileName()});
}

TEST_F(MobileLibraryTest, StartupWithoutPlayerLoadsTheDefault)
{
    writeBytes(file(QStringLiteral("RemoteDb.txt")), RemoteDbFile::Format({b->FileName()}));
    player.setPresent(false);
    mobile.LoadAtStartup();
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(listed(), QStringList{b->FileName()});
    // Loading at start-up also fills the label, without a separate refresh.
    EXPECT_TRUE(mobile.StatsText().endsWith(QStringLiteral("Remote Drive is Unavailable!")));
}

TEST_F(MobileLibraryTest, WriteFailureFailsTheChangeButKeepsTheList)
{
    // This folder is never created, so the write fails. The entry is in the list all the same;
    // false tells that it was not saved.
    MobileLibrary elsewhere{db, profile, player.volume(), data.filePath(QStringLiteral("gone"))};
    EXPECT_FALSE(elsewhere.Add({a->Key}));
    EXPECT_EQ(elsewhere.RemoteLib().Keys(), QStringList{a->FileName()});
}

} // namespace
