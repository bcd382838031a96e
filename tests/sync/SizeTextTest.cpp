/*
 * Pins the texts shown for sizes and durations. The size cases run under the C locale, which a
 * fixture sets as the process default, and a separate test switches to German to get the decimal
 * comma. Sizes have at most two decimals and are in Kb or Mb; durations are hours, minutes and
 * seconds, each padded to two digits.
 */
#include "sync/Bytes2Neat.h"
#include "sync/FormatDuration.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

class CLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    // The default locale belongs to the whole process, so it is changed back for the tests that
    // run later.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

struct NeatCase {
    double bytes;
    const char *text;
};

// TestWithParam is itself a Test, and combined with CLocale it would bring in that base twice;
// WithParamInterface adds the parameter alone.
class Bytes2NeatTest : public CLocale, public ::testing::WithParamInterface<NeatCase> {};

TEST_P(Bytes2NeatTest, KbUpTo1024ThenMb)
{
    EXPECT_EQ(Bytes2Neat(GetParam().bytes).toStdString(), GetParam().text);
}

// 1048580 bytes are 1024.004 Kb, which rounds to 1024 and stays in Kb, while 1054576 bytes are
// 1029.86 Kb and become 1.01 Mb. Negative sizes change unit at -1024 Kb itself, and -1 byte rounds
// to 0 without a minus sign.
INSTANTIATE_TEST_SUITE_P(
    Examples, Bytes2NeatTest,
    ::testing::Values(NeatCase{0, "0 Kb"}, NeatCase{512, "0.5 Kb"}, NeatCase{1536, "1.5 Kb"},
                      NeatCase{1000, "0.98 Kb"}, NeatCase{1048576, "1024 Kb"},
                      // The decision is taken on the rounded Kb value.
                      NeatCase{1048580, "1024 Kb"}, NeatCase{1048576 + 6000, "1.01 Mb"},
                      NeatCase{1572864, "1.5 Mb"},
                      // Ties go to the even neighbour: 0.125 Kb and 0.375 Kb.
                      NeatCase{128, "0.12 Kb"}, NeatCase{384, "0.38 Kb"},
                      NeatCase{-13107200, "-12.5 Mb"}, NeatCase{-1047552, "-1023 Kb"},
                      NeatCase{-1048576, "-1 Mb"}, NeatCase{-1, "0 Kb"},
                      // No thousands separators, no larger unit, past 4 GiB too.
                      NeatCase{5368709120.0, "5120 Mb"}, NeatCase{1099511627776.0, "1048576 Mb"}));

TEST(Bytes2Neat, UsesTheLocaleDecimalSeparator)
{
    // This test has no CLocale fixture, so it restores the default itself in its last line.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Bytes2Neat(1536), QStringLiteral("1,5 Kb"));
    EXPECT_EQ(Bytes2Neat(5368709120.0), QStringLiteral("5120 Mb"));
    QLocale::setDefault(QLocale::system());
}

struct DurationCase {
    qint64 seconds;
    const char *text;
};

class FormatDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(FormatDurationTest, HoursMinutesSeconds)
{
    EXPECT_EQ(FormatDuration(GetParam().seconds).toStdString(), GetParam().text);
}

// 3725 is 3600 + 2 * 60 + 5. Hours do not roll over into days, so 360000 gives 100, and a negative
// duration counts as zero.
INSTANTIATE_TEST_SUITE_P(Examples, FormatDurationTest,
                         ::testing::Values(DurationCase{3725, "01:02:05"},
                                           DurationCase{59, "00:00:59"},
                                           DurationCase{36000, "10:00:00"},
                                           DurationCase{0, "00:00:00"},
                                           DurationCase{3599, "00:59:59"},
                                           DurationCase{360000, "100:00:00"},
                                           DurationCase{-5, "00:00:00"}));

TEST(TwoDigits, PadsOneCharacter)
{
    EXPECT_EQ(TwoDigits(0), QStringLiteral("00"));
    EXPECT_EQ(TwoDigits(9), QStringLiteral("09"));
    EXPECT_EQ(TwoDigits(10), QStringLiteral("10"));
    // Longer numbers are not cut, which lets hours go past 99.
    EXPECT_EQ(TwoDigits(123), QStringLiteral("123"));
}

} // namespace
