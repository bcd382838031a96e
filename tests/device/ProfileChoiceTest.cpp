/*
 * Checks what is offered when a profile and a player are chosen, and what accepting the choice
 * does. The profiles and players come back as lists of items, with the row to preselect; Accept
 * takes the chosen texts, works out the key and carries the choice out through the actions of
 * DeviceRecorder. What it sets off depends on the profile in the settings and on whether this is
 * the first run. Tests compare the outcome, the settings and the order of calls.
 */
#include "DeviceRecorder.h"
#include "device/ProfileChoice.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class ProfileChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SAN and SA2 share the title Twin and LONG has a key of four letters, which the tests on
        // preselection and on keys depend on.
        recorder.session.profiles.LoadProfilesFromText("GEN|Generic|\\MUSIC|mp3||\\VIDEO|avi||1\n"
                                      "SAN|Twin|\\Music|mp3||\\Video|mp4||0\n"
                                      "LONG|Four-letter key|\\M|mp3||\\V|avi|\n"
                                      "SA2|Twin|\\Music|mp3,ogg||\\Video|mp4||0\n");
    }

    // The drive is set first, then the profile, both without a trace in calls, so that what calls
    // holds afterwards comes from Accept alone.
    void chosen(const QString &key, const QString &drive)
    {
        recorder.setRemoteDrive(drive);
        ASSERT_TRUE(recorder.makeCurrent(key));
    }
    ProfileChoice::Outcome accept(const QString &profileText, const QString &driveText)
    {
        return ProfileChoice::Accept(active, state.RemoteProfile, firstRun, profiles, recorder.actions(),
                                     profileText, driveText);
    }

    DeviceRecorder recorder;
    Settings &state = recorder.session.settings;
    const ActiveProfile &active = recorder.session.profile;
    const ProfileList &profiles = recorder.session.profiles;
    bool firstRun = false;
};

// The prompt takes row 0 even with no profiles, so the profile at position n of the list, counted
// from 0, is row n + 1.
TEST_F(ProfileChoiceTest, ProfileListStartsWithThePrompt)
{
    EXPECT_EQ(ProfileChoice::ProfileItems(profiles),
              (QStringList{QStringLiteral("- Select a profile"), QStringLiteral("GEN Generic"), QStringLiteral("SAN Twin"),
                           QStringLiteral("LONG Four-letter key"), QStringLiteral("SA2 Twin")}));
    EXPECT_EQ(ProfileChoice::ProfileItems(ProfileList()), QStringList{QStringLiteral("- Select a profile")});
}

TEST_F(ProfileChoiceTest, PreselectionIsByTitleAndTheLaterTwinWins)
{
    EXPECT_EQ(ProfileChoice::PreselectedProfile(profiles, active, state.RemoteProfile), 0) << "nothing chosen yet";
    chosen(QStringLiteral("GEN"), QString());
    EXPECT_EQ(ProfileChoice::PreselectedProfile(profiles, active, state.RemoteProfile), 1);
    chosen(QStringLiteral("SAN"), QString());
    // SAN itself is row 2, but the search goes by the title Twin and the last match, SA2 in row 4,
    // is returned.
    EXPECT_EQ(ProfileChoice::PreselectedProfile(profiles, active, state.RemoteProfile), 4);
    chosen(QStringLiteral("SA2"), QString());
    EXPECT_EQ(ProfileChoice::PreselectedProfile(profiles, active, state.RemoteProfile), 4);
    state.RemoteProfile.clear();
    EXPECT_EQ(ProfileChoice::PreselectedProfile(profiles, active, state.RemoteProfile), 0) << "a current profile without the setting";
}

TEST_F(ProfileChoiceTest, PlayerListAddsTheStoredPlayerWhenNotMounted)
{
    QLocale::setDefault(QLocale::c());
    // Sizes are counted in units of 1024 x 1024 x 1024 bytes: 7945000000 / 1073741824 is about
    // 7.4. The second volume has no label, so the last part of its mount point, B, is shown.
    const QList<RemovableVolume> mounted{{QStringLiteral("/media/u/A"), QStringLiteral("PLAYER"), 7945000000},
                                         {QStringLiteral("/media/u/B"), QString(), 1073741824}};
    const QList<ProfileChoice::PlayerItem> listed{
        {QStringLiteral("PLAYER (7.4 GB) - /media/u/A"), QStringLiteral("/media/u/A")},
        {QStringLiteral("B (1.0 GB) - /media/u/B"), QStringLiteral("/media/u/B")}};
    EXPECT_EQ(ProfileChoice::PlayerItems(mounted, QStringLiteral("/media/u/B")), listed);
    const QList<ProfileChoice::PlayerItem> items = ProfileChoice::PlayerItems(mounted, QStringLiteral("/media/u/OLD"));
    const ProfileChoice::PlayerItem stored{QStringLiteral("/media/u/OLD"), QStringLiteral("/media/u/OLD")};
    // A stored player that is not mounted goes to the end, with its bare path as text and no label
    // or size.
    EXPECT_EQ(items, listed + QList<ProfileChoice::PlayerItem>{stored});
    EXPECT_EQ(ProfileChoice::PlayerItems(mounted, QString()), listed);
    EXPECT_TRUE(ProfileChoice::PlayerItems({}, QString()).isEmpty());
    EXPECT_EQ(ProfileChoice::PreselectedPlayer(items, QStringLiteral("/media/u/OLD")), 2);
    EXPECT_EQ(ProfileChoice::PreselectedPlayer(items, QStringLiteral("/media/u/A")), 0);
    // There is no prompt row among the players, so no choice is -1 and not 0 as with the profiles.
    EXPECT_EQ(ProfileChoice::PreselectedPlayer(items, QString()), -1);
}

TEST_F(ProfileChoiceTest, VolumeTextFollowsTheLocaleAndLeavesOutAnUnknownSize)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ProfileChoice::VolumeText({QStringLiteral("/media/alice/PLAYER"), QStringLiteral("PLAYER"), 7945000000}),
              QStringLiteral("PLAYER (7,4 GB) - /media/alice/PLAYER"));
    EXPECT_EQ(ProfileChoice::VolumeText({QStringLiteral("/media/alice/CARD"), QString(), 0}),
              QStringLiteral("CARD - /media/alice/CARD"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(ProfileChoiceTest, KeyOfAnItem)
{
    EXPECT_EQ(ProfileChoice::KeyOfItem(profiles, QStringLiteral("GEN Generic")), QStringLiteral("GEN"));
    // A key that is not three characters long still comes back whole.
    EXPECT_EQ(ProfileChoice::KeyOfItem(profiles, QStringLiteral("LONG Four-letter key")), QStringLiteral("LONG"));
    EXPECT_EQ(ProfileChoice::KeyOfItem(profiles, QStringLiteral("XYZ Unknown")), QStringLiteral("XYZ"));
}

TEST_F(ProfileChoiceTest, PromptStillSelectedChangesNothing)
{
    chosen(QStringLiteral("GEN"), QStringLiteral("/media/p"));
    // Set to show that the missing choice is decided before the first-run case: the outcome is
    // MustChoose and the drive stays /media/p.
    firstRun = true;
    EXPECT_EQ(accept(QStringLiteral("- Select a profile"),
                                    QStringLiteral("/media/q")),
              ProfileChoice::Outcome::MustChoose);
    EXPECT_EQ(accept(QString(), QStringLiteral("/media/q")),
              ProfileChoice::Outcome::MustChoose);
    EXPECT_EQ(state.RemoteDrive, QStringLiteral("/media/p"));
    EXPECT_TRUE(recorder.calls.isEmpty());
}

// On a first run Accept stops after writing the settings: no rebuild, no new figures, and the
// serial stays 77, although the profile goes from none to GEN.
TEST_F(ProfileChoiceTest, FirstRunStoresTheChoiceAndEndsTheWait)
{
    firstRun = true;
    recorder.RemoteSerial = QStringLiteral("77");
    EXPECT_EQ(accept(QStringLiteral("GEN Generic"),
                                    QStringLiteral("/media/p")),
              ProfileChoice::Outcome::FirstRunDone);
    EXPECT_EQ(state.RemoteProfile, QStringLiteral("GEN"));
    EXPECT_EQ(state.RemoteDrive, QStringLiteral("/media/p"));
    EXPECT_EQ(active.AudioTargetPath(), QStringLiteral("/media/p/MUSIC"));
    EXPECT_EQ(recorder.RemoteSerial, QStringLiteral("77"));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("SetProfile GEN"), QStringLiteral("WriteSettings")}));
}

// With the key unchanged the serial is kept, unlike in DetectProfile, which resets it for the same
// profile too; the settings and figures are still brought up to date.
TEST_F(ProfileChoiceTest, SameProfileOtherPlayerMovesThePathsOnly)
{
    chosen(QStringLiteral("GEN"), QStringLiteral("/media/p"));
    recorder.RemoteSerial = QStringLiteral("77");
    EXPECT_EQ(accept(QStringLiteral("GEN Generic"),
                                    QStringLiteral("/media/q")),
              ProfileChoice::Outcome::Applied);
    EXPECT_EQ(state.RemoteDrive, QStringLiteral("/media/q"));
    EXPECT_EQ(active.VideoTargetPath(), QStringLiteral("/media/q/VIDEO"));
    EXPECT_EQ(recorder.RemoteSerial, QStringLiteral("77"));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("SetProfile GEN"), QStringLiteral("WriteSettings"),
                                           QStringLiteral("UpdateRmtStats")}));
}

// A new key brings the rebuild and resets the serial. An empty drive text is accepted: it clears
// the stored player and leaves the audio target path empty.
TEST_F(ProfileChoiceTest, OtherProfileRebuildsAndForgetsTheCard)
{
    chosen(QStringLiteral("GEN"), QStringLiteral("/media/p"));
    recorder.RemoteSerial = QStringLiteral("77");
    EXPECT_EQ(accept(QStringLiteral("SAN Twin"), QString()),
              ProfileChoice::Outcome::Applied);
    EXPECT_EQ(state.RemoteProfile, QStringLiteral("SAN"));
    EXPECT_EQ(state.RemoteDrive, QString());
    EXPECT_EQ(active.AudioTargetPath(), QString()) << "no player chosen, no folder on it";
    EXPECT_EQ(recorder.RemoteSerial, QStringLiteral("0"));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("SetProfile SAN"), QStringLiteral("WriteSettings"),
                                           QStringLiteral("RebuildLibrary"), QStringLiteral("UpdateRmtStats")}));
}

TEST_F(ProfileChoiceTest, ProfileWithoutSettingCountsAsChangedLater)
{
    // A profile current without the setting (not possible at start-up, but the rule is by setting).
    ASSERT_TRUE(recorder.session.SetProfile(QStringLiteral("GEN")));
    // Accept compares with state.RemoteProfile, which is still empty, and not with the key of the
    // current profile, so GEN counts as new.
    accept(QStringLiteral("GEN Generic"), QString());
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("RebuildLibrary")));
}

} // namespace
