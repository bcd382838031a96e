#include "library/NumberFormat.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

namespace {

// Every case reads in the C locale unless it sets its own.
class CLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

struct SizeCase {
    qint64 bytes;
    const char *text;
};

class FileSizeTest : public CLocale, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FileSizeTest, FormatsKbThenMb)
{
    EXPECT_EQ(NumberFormat::FileSize(GetParam().bytes).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FileSizeTest,
    ::testing::Values(SizeCase{0, "0 Kb"}, SizeCase{512, "0.5 Kb"}, SizeCase{3500, "3.417969 Kb"},
                      SizeCase{1048576, "1024 Kb"}, SizeCase{1048577, "1 Mb"},
                      SizeCase{5000000, "4.77 Mb"}, SizeCase{1610612736, "1536 Mb"},
                      // Sizes past 2 GiB keep the same rule.
                      SizeCase{3221225472LL, "3072 Mb"}, SizeCase{5368709120LL, "5120 Mb"}));

struct ByteCountCase {
    double bytes;
    const char *text;
};

class ByteCountTest : public CLocale, public ::testing::WithParamInterface<ByteCountCase> {};

TEST_P(ByteCountTest, KbUpTo1024ThenMb)
{
    EXPECT_EQ(NumberFormat::ByteCount(GetParam().bytes).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ByteCountTest,
    ::testing::Values(ByteCountCase{0, "0 Kb"}, ByteCountCase{512, "0.5 Kb"}, ByteCountCase{1536, "1.5 Kb"},
                      ByteCountCase{1000, "0.98 Kb"}, ByteCountCase{1048576, "1024 Kb"},
                      // The decision is taken on the rounded Kb value.
                      ByteCountCase{1048580, "1024 Kb"}, ByteCountCase{1048576 + 6000, "1.01 Mb"},
                      ByteCountCase{1572864, "1.5 Mb"},
                      // Ties go to the even neighbour: 0.125 Kb and 0.375 Kb.
                      ByteCountCase{128, "0.12 Kb"}, ByteCountCase{384, "0.38 Kb"},
                      ByteCountCase{-13107200, "-12.5 Mb"}, ByteCountCase{-1047552, "-1023 Kb"},
                      ByteCountCase{-1048576, "-1 Mb"}, ByteCountCase{-1, "0 Kb"},
                      // No thousands separators, no larger unit, past 4 GiB too.
                      ByteCountCase{5368709120.0, "5120 Mb"}, ByteCountCase{1099511627776.0, "1048576 Mb"}));

TEST_F(CLocale, ARateIsAByteCountPerSecond)
{
    EXPECT_EQ(NumberFormat::Rate(1536), QStringLiteral("1.5 Kb/s"));
    EXPECT_EQ(NumberFormat::Rate(5242880), QStringLiteral("5 Mb/s"));
}

TEST_F(CLocale, DecimalTextsUseTheLocaleSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberFormat::FileSize(512), QStringLiteral("0,5 Kb"));
    EXPECT_EQ(NumberFormat::FileSize(5000000), QStringLiteral("4,77 Mb"));
    EXPECT_EQ(NumberFormat::ByteCount(1536), QStringLiteral("1,5 Kb"));
    EXPECT_EQ(NumberFormat::ByteCount(5368709120.0), QStringLiteral("5120 Mb"));
    EXPECT_EQ(NumberFormat::Seconds(2.5), QStringLiteral("2,5"));
}

struct DurationCase {
    qint64 seconds;
    const char *text;
};

class DurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationTest, HoursMinutesSecondsEachAtLeastTwoDigits)
{
    EXPECT_EQ(NumberFormat::Duration(GetParam().seconds).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Examples, DurationTest,
                         ::testing::Values(DurationCase{3725, "01:02:05"},
                                           DurationCase{59, "00:00:59"},
                                           DurationCase{9, "00:00:09"},
                                           DurationCase{10, "00:00:10"},
                                           DurationCase{36000, "10:00:00"},
                                           DurationCase{0, "00:00:00"},
                                           DurationCase{3599, "00:59:59"},
                                           DurationCase{360000, "100:00:00"},
                                           DurationCase{123 * 3600, "123:00:00"},
                                           DurationCase{-5, "00:00:00"}));

struct PlayTimeCase {
    double seconds;
    const char *text;
};

class PlayTimeTest : public ::testing::TestWithParam<PlayTimeCase> {};

TEST_P(PlayTimeTest, ShowsWholeMinutesAndTwoDigitSeconds)
{
    EXPECT_EQ(NumberFormat::PlayTime(GetParam().seconds).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayTimeTest,
    ::testing::Values(PlayTimeCase{0.0, "0:00"}, PlayTimeCase{0.999, "0:00"},
                      PlayTimeCase{9.99, "0:09"}, PlayTimeCase{10.0, "0:10"},
                      PlayTimeCase{59.999, "0:59"}, PlayTimeCase{60.0, "1:00"},
                      PlayTimeCase{187.6, "3:07"}, PlayTimeCase{3599.9, "59:59"},
                      // no hours: the minutes go on counting
                      PlayTimeCase{3725.0, "62:05"}, PlayTimeCase{3725.4, "62:05"},
                      PlayTimeCase{6000.0, "100:00"},
                      // unreadable times from a back end must not crash or show garbage
                      PlayTimeCase{-3.0, "0:00"},
                      PlayTimeCase{std::numeric_limits<double>::quiet_NaN(), "0:00"},
                      PlayTimeCase{std::numeric_limits<double>::infinity(), "0:00"}));

struct SecondsCase {
    double seconds;
    const char *text;
};

class SecondsTest : public CLocale, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsTest, ShortestTextOfTheSinglePrecisionValue)
{
    EXPECT_EQ(NumberFormat::Seconds(GetParam().seconds).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SecondsTest,
    ::testing::Values(SecondsCase{2.5, "2.5"}, SecondsCase{0, "0"}, SecondsCase{0.1, "0.1"},
                      // single precision keeps about seven digits
                      SecondsCase{1.23456789, "1.2345679"},
                      SecondsCase{std::numeric_limits<double>::quiet_NaN(), "0"}));

} // namespace
