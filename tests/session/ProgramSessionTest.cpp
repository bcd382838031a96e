/*
 * Checks that a session switches to a listed profile by its key and refuses an unknown key without
 * side effects.
 */
#include "session/ProgramSession.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramSession, SetProfileMakesAListedProfileCurrentAndAnUnknownKeyKeepsEverything)
{
    ProgramSession session{QString()};
    session.profiles.LoadProfilesFromText("GEN|Generic Player|\\MUSIC|mp3,wma|%ARTIST%|\\VIDEO|avi,mp4||1");
    session.profile.SetRemoteDrive(QStringLiteral("/media/p"));
    ASSERT_TRUE(session.SetProfile(QStringLiteral("GEN")));
    EXPECT_EQ(session.profile.Key(), QStringLiteral("GEN"));
    // The drive set before the switch must survive it, and the backslash of the profile's folder
    // becomes a slash.
    EXPECT_EQ(session.profile.AudioTargetPath(), QStringLiteral("/media/p/MUSIC"));

    // A copy, so the refused switch cannot alter the values compared against.
    const ActiveProfile before = session.profile;
    EXPECT_FALSE(session.SetProfile(QStringLiteral("XYZ")));
    EXPECT_EQ(session.profile.Key(), before.Key());
    EXPECT_EQ(session.profile.AudioTargetPath(), before.AudioTargetPath());
    EXPECT_EQ(session.profile.VideoTargetPath(), before.VideoTargetPath());
    EXPECT_EQ(session.profile.AudioFilter(), before.AudioFilter());
}

} // namespace
