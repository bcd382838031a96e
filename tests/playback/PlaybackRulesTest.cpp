/*
 * Checks the arithmetic behind the playback controls with plain values, without a player, a window
 * or a sound device. Apart from the position text, each rule is stated once in a parameterised
 * test, and the table below it lists inputs with their expected results, so a new case is just one
 * more entry. The cases share no state and can run in any order. The tables mix ordinary values
 * with the limits and with input beyond them.
 */
#include "playback/PlaybackRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PositionTextTest, JoinsPositionAndDuration)
{
    // Fractions of a second are cut off, not rounded: 12.7 shows as 0:12. Minutes are not split
    // into hours, so 3725 seconds become 62 * 60 + 5, shown as 62:05.
    EXPECT_EQ(PositionText(12.7, 3725.4).toStdString(), "0:12 / 62:05");
}

// One call of SeekTarget and the position in seconds it must return.
struct SeekTargetCase {
    int hours, minutes, seconds;
    float milliseconds;
    double target;
};

class SeekTargetTest : public testing::TestWithParam<SeekTargetCase> {};

TEST_P(SeekTargetTest, AddsTheFieldsTakenModuloTheirRange)
{
    const SeekTargetCase &c = GetParam();
    EXPECT_NEAR(SeekTarget(c.hours, c.minutes, c.seconds, c.milliseconds), c.target, 1e-9);
}

// For 1.75 ms the rounded whole is 2 and the fraction 0.75, which makes 2.75 ms or 0.00275 s. For
// 2.25 ms it is 2 plus 0.25, so the value comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, SeekTargetTest,
    testing::Values(SeekTargetCase{0, 0, 0, 0.0f, 0.0}, SeekTargetCase{1, 2, 3, 0.0f, 3723.0},
                    // minutes and seconds wrap at 60, milliseconds at 1000; hours do not wrap
                    SeekTargetCase{0, 61, 0, 0.0f, 60.0}, SeekTargetCase{0, 0, 75, 0.0f, 15.0},
                    SeekTargetCase{0, 0, 0, 1500.0f, 0.5}, SeekTargetCase{30, 0, 0, 0.0f, 108000.0},
                    SeekTargetCase{0, 0, 1, 250.0f, 1.25},
                    // the fraction of a millisecond is added on top of the rounded whole
                    SeekTargetCase{0, 0, 0, 2.25f, 0.00225}, SeekTargetCase{0, 0, 0, 1.75f, 0.00275},
                    // extreme arguments stay defined
                    SeekTargetCase{std::numeric_limits<int>::max(), 0, 0, 0.0f,
                                   std::numeric_limits<int>::max() * 3600.0}));

// The slider release passes (v / 3600, v / 60, v % 60, 0): the wrap of the minutes makes that
// exactly v seconds, including past an hour.
class SliderReleaseTargetTest : public testing::TestWithParam<int> {};

TEST_P(SliderReleaseTargetTest, TargetsExactlyTheSliderValue)
{
    const int v = GetParam();
    // Compared exactly, since whole seconds have no rounding error in a double. For v = 3725 the
    // call is (1, 62, 5, 0): 62 minutes wrap to 2, and 3600 + 120 + 5 is 3725 again.
    EXPECT_EQ(SeekTarget(v / 3600, v / 60, v % 60, 0.0f), static_cast<double>(v));
}

// The values sit on both sides of the minute and hour limits; 360000 is 100 hours and shows that
// hours do not wrap at 24 either.
INSTANTIATE_TEST_SUITE_P(Table, SliderReleaseTargetTest,
                         testing::Values(0, 1, 59, 60, 61, 3599, 3600, 3725, 7322, 86399, 360000));

struct SeekAllowedCase {
    double target;
    double stopTime;
    bool allowed;
};

class SeekAllowedTest : public testing::TestWithParam<SeekAllowedCase> {};

TEST_P(SeekAllowedTest, OnlyStrictlyBetweenStartAndStopTime)
{
    const SeekAllowedCase &c = GetParam();
    EXPECT_EQ(SeekAllowed(c.target, c.stopTime), c.allowed);
}

// Near 200 neighbouring floats are about 0.000015 apart, so 199.99999999 becomes 200 in single
// precision and counts as the end. A stop time of 0 leaves no room for a target, and NaN must be
// refused as well.
INSTANTIATE_TEST_SUITE_P(
    Table, SeekAllowedTest,
    testing::Values(SeekAllowedCase{0.0, 200.0, false}, SeekAllowedCase{-1.0, 200.0, false},
                    SeekAllowedCase{0.001, 200.0, true}, SeekAllowedCase{199.0, 200.0, true},
                    SeekAllowedCase{200.0, 200.0, false}, SeekAllowedCase{250.0, 200.0, false},
                    // equal in single precision although smaller in double
                    SeekAllowedCase{199.99999999, 200.0, false},
                    SeekAllowedCase{1.0, 0.0, false},
                    SeekAllowedCase{std::numeric_limits<double>::quiet_NaN(), 200.0, false}));

struct VolumeCase {
    int percent;
    int millibels;
    float gain;
};

class VolumeTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeTest, PercentOnTheDecibelScale)
{
    const VolumeCase &c = GetParam();
    EXPECT_EQ(VolumeMillibels(c.percent), c.millibels);
    EXPECT_NEAR(VolumeGain(c.percent), c.gain, 1e-6);
}

// Each percent below 100 takes off 100 millibels, and every 2000 millibels divide the gain by ten:
// 80 percent gives -2000 and 0.1. At 0 percent that formula would still leave 0.00001, which is
// outside the tolerance of 1e-6, so the gain there has to be real silence.
INSTANTIATE_TEST_SUITE_P(
    Table, VolumeTest,
    testing::Values(VolumeCase{100, 0, 1.0f}, VolumeCase{80, -2000, 0.1f},
                    VolumeCase{60, -4000, 0.01f}, VolumeCase{0, -10000, 0.0f},
                    VolumeCase{150, 0, 1.0f}, VolumeCase{-5, -10000, 0.0f}));

struct ClampCase {
    float percent;
    double expected;
};

class RateFactorTest : public testing::TestWithParam<ClampCase> {};

TEST_P(RateFactorTest, ClampedTo0To226Percent)
{
    EXPECT_DOUBLE_EQ(RateFactor(GetParam().percent), GetParam().expected);
}

// NaN must end at 0; it compares false with both limits, so a plain pair of range checks would let
// it through.
INSTANTIATE_TEST_SUITE_P(Table, RateFactorTest,
                         testing::Values(ClampCase{100.0f, 1.0}, ClampCase{50.0f, 0.5},
                                         ClampCase{226.0f, 2.26}, ClampCase{500.0f, 2.26},
                                         ClampCase{-20.0f, 0.0},
                                         ClampCase{std::numeric_limits<float>::quiet_NaN(), 0.0}));

// The pair holds the balance asked for and the balance expected.
class BalanceTest : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BalanceTest, ClampedToLeftAndRight)
{
    EXPECT_EQ(ClampBalance(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Table, BalanceTest,
                         testing::Values(std::pair{0, 0}, std::pair{-100, -100}, std::pair{100, 100},
                                         std::pair{-250, -100}, std::pair{250, 100},
                                         std::pair{37, 37}));

class PlayableFileNameTest : public testing::TestWithParam<std::pair<const char *, bool>> {};

TEST_P(PlayableFileNameTest, DecidedByTheLowerCasedLastFourCharacters)
{
    EXPECT_EQ(IsPlayableFileName(QString::fromUtf8(GetParam().first)), GetParam().second);
}

// Only the text counts, so none of these paths has to exist. In "/music/mp3" the last four
// characters are "/mp3", and a trailing space shifts them to "mp3 "; both are refused. The bare
// ".mp3" is just long enough.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayableFileNameTest,
    testing::Values(std::pair{"/music/a.mp3", true}, std::pair{"/music/A.MP3", true},
                    std::pair{"/music/a.Mp3", true}, std::pair{".mp3", true},
                    std::pair{"/music/a.wav", false}, std::pair{"/music/mp3", false},
                    std::pair{"/music/a.mp3 ", false}, std::pair{"/music/a.mp3/b", false},
                    std::pair{"/music/a.mp4", false}, std::pair{"", false}));

} // namespace
