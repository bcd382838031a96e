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

QString fileSize(double bytes)
{
    return NumberFormat::FileSize(static_cast<qint64>(bytes));
}

QString duration(double seconds)
{
    return NumberFormat::Duration(static_cast<qint64>(seconds));
}

constexpr auto byteCount = &NumberFormat::ByteCount;
constexpr auto rate = &NumberFormat::Rate;
constexpr auto playTime = &NumberFormat::PlayTime;
constexpr auto seconds = &NumberFormat::Seconds;

struct FormatCase {
    QString (*format)(double);
    double value;
    const char *text;
};

class NumberFormatTest : public CLocale, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(NumberFormatTest, ShowsTheValueAsTheProgramAlwaysHas)
{
    EXPECT_EQ(GetParam().format(GetParam().value).toStdString(), GetParam().text) << "value " << GetParam().value;
}

// Kb up to 1024 Kb with up to seven significant digits, then Mb with two decimals.
INSTANTIATE_TEST_SUITE_P(
    FileSize, NumberFormatTest,
    ::testing::Values(FormatCase{fileSize, 0, "0 Kb"}, FormatCase{fileSize, 512, "0.5 Kb"},
                      FormatCase{fileSize, 3500, "3.417969 Kb"}, FormatCase{fileSize, 1048576, "1024 Kb"},
                      FormatCase{fileSize, 1048577, "1 Mb"}, FormatCase{fileSize, 5000000, "4.77 Mb"},
                      FormatCase{fileSize, 1610612736, "1536 Mb"},
                      // Sizes past 2 GiB keep the same rule.
                      FormatCase{fileSize, 3221225472.0, "3072 Mb"}, FormatCase{fileSize, 5368709120.0, "5120 Mb"}));

// Kb up to 1024 Kb, then Mb; two decimals at most.
INSTANTIATE_TEST_SUITE_P(
    ByteCount, NumberFormatTest,
    ::testing::Values(FormatCase{byteCount, 0, "0 Kb"}, FormatCase{byteCount, 512, "0.5 Kb"},
                      FormatCase{byteCount, 1536, "1.5 Kb"},
                      FormatCase{byteCount, 1000, "0.98 Kb"},
                      FormatCase{byteCount, 1048576, "1024 Kb"},
                      // The decision is taken on the rounded Kb value.
                      FormatCase{byteCount, 1048580, "1024 Kb"},
                      FormatCase{byteCount, 1048576 + 6000, "1.01 Mb"},
                      FormatCase{byteCount, 1572864, "1.5 Mb"},
                      // Ties go to the even neighbour: 0.125 Kb and 0.375 Kb.
                      FormatCase{byteCount, 128, "0.12 Kb"},
                      FormatCase{byteCount, 384, "0.38 Kb"},
                      FormatCase{byteCount, -13107200, "-12.5 Mb"},
                      FormatCase{byteCount, -1047552, "-1023 Kb"},
                      FormatCase{byteCount, -1048576, "-1 Mb"},
                      FormatCase{byteCount, -1, "0 Kb"},
                      // No thousands separators, no larger unit, past 4 GiB too.
                      FormatCase{byteCount, 5368709120.0, "5120 Mb"},
                      FormatCase{byteCount, 1099511627776.0, "1048576 Mb"}));

INSTANTIATE_TEST_SUITE_P(Rate, NumberFormatTest,
                         ::testing::Values(FormatCase{rate, 1536, "1.5 Kb/s"},
                                           FormatCase{rate, 5242880, "5 Mb/s"}));

// Hours, minutes and seconds, each at least two digits.
INSTANTIATE_TEST_SUITE_P(
    Duration, NumberFormatTest,
    ::testing::Values(FormatCase{duration, 3725, "01:02:05"}, FormatCase{duration, 59, "00:00:59"},
                      FormatCase{duration, 9, "00:00:09"}, FormatCase{duration, 10, "00:00:10"},
                      FormatCase{duration, 36000, "10:00:00"}, FormatCase{duration, 0, "00:00:00"},
                      FormatCase{duration, 3599, "00:59:59"}, FormatCase{duration, 360000, "100:00:00"},
                      FormatCase{duration, 123 * 3600, "123:00:00"}, FormatCase{duration, -5, "00:00:00"}));

// Whole minutes and two-digit seconds.
INSTANTIATE_TEST_SUITE_P(
    PlayTime, NumberFormatTest,
    ::testing::Values(FormatCase{playTime, 0.0, "0:00"}, FormatCase{playTime, 0.999, "0:00"},
                      FormatCase{playTime, 9.99, "0:09"}, FormatCase{playTime, 10.0, "0:10"},
                      FormatCase{playTime, 59.999, "0:59"}, FormatCase{playTime, 60.0, "1:00"},
                      FormatCase{playTime, 187.6, "3:07"},
                      FormatCase{playTime, 3599.9, "59:59"},
                      // no hours: the minutes go on counting
                      FormatCase{playTime, 3725.0, "62:05"},
                      FormatCase{playTime, 3725.4, "62:05"},
                      FormatCase{playTime, 6000.0, "100:00"},
                      // unreadable times from a back end must not crash or show garbage
                      FormatCase{playTime, -3.0, "0:00"},
                      FormatCase{playTime, std::numeric_limits<double>::quiet_NaN(), "0:00"},
                      FormatCase{playTime, std::numeric_limits<double>::infinity(), "0:00"}));

// The shortest text of the single-precision value.
INSTANTIATE_TEST_SUITE_P(
    Seconds, NumberFormatTest,
    ::testing::Values(FormatCase{seconds, 2.5, "2.5"}, FormatCase{seconds, 0, "0"},
                      FormatCase{seconds, 0.1, "0.1"},
                      // single precision keeps about seven digits
                      FormatCase{seconds, 1.23456789, "1.2345679"},
                      FormatCase{seconds, std::numeric_limits<double>::quiet_NaN(), "0"}));

TEST_F(CLocale, DecimalTextsUseTheLocaleSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberFormat::FileSize(512), QStringLiteral("0,5 Kb"));
    EXPECT_EQ(NumberFormat::FileSize(5000000), QStringLiteral("4,77 Mb"));
    EXPECT_EQ(NumberFormat::ByteCount(1536), QStringLiteral("1,5 Kb"));
    EXPECT_EQ(NumberFormat::ByteCount(5368709120.0), QStringLiteral("5120 Mb"));
    EXPECT_EQ(NumberFormat::Seconds(2.5), QStringLiteral("2,5"));
}

} // namespace
