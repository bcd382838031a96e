#include "library/DbLineCodec.h"
#include "library/TextLineReader.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

struct RoundTripCase {
    const char *name;
    QStringList fields;
};

class DbLineRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DbLineRoundTrip, FieldsReadBackUnchangedInTheirPlaces)
{
    const QStringList &fields = GetParam().fields;
    const QString line = DbLineCodec::Join(fields);
    EXPECT_FALSE(line.contains(QLatin1Char('\r')));
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    EXPECT_EQ(DbLineCodec::Split(line), fields);
    // An older reader that simply splits at "|" still finds every field in its place.
    EXPECT_EQ(line.split(QLatin1Char('|')).mid(0, fields.size()).size(), fields.size());
    EXPECT_EQ(line.split(QLatin1Char('|')).at(9), fields.at(9));
}

QStringList record(const QString &title, const QString &album = QStringLiteral("First"))
{
    return {QStringLiteral("/m/x.mp3"), QStringLiteral("Rock"), QStringLiteral("Band"),
            QStringLiteral("Band"), album, QStringLiteral("1999"), QStringLiteral("03"), title,
            QStringLiteral("01"), QStringLiteral("12")};
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DbLineRoundTrip,
    ::testing::Values(
        RoundTripCase{"bar", record(QStringLiteral("Live | Acoustic"))},
        RoundTripCase{"crlf", record(QStringLiteral("one\r\ntwo"))},
        RoundTripCase{"lone_cr_and_lf", record(QStringLiteral("a\rb"), QStringLiteral("c\nd"))},
        RoundTripCase{"percent_beside_bar", record(QStringLiteral("100% | %7C %25 %"))},
        RoundTripCase{"only_bars", record(QStringLiteral("||"), QStringLiteral("|"))},
        RoundTripCase{"trailing_percent", record(QStringLiteral("x|"), QStringLiteral("50%"))},
        RoundTripCase{"plain", record(QStringLiteral("Song"))},
        RoundTripCase{"plain_with_escape_lookalike", record(QStringLiteral("%7C and %"))}),
    [](const auto &info) { return std::string(info.param.name); });

struct VerbatimCase {
    const char *line;
};

class DbLineVerbatim : public ::testing::TestWithParam<VerbatimCase> {};

// Lines without "|", CR or LF inside a field read and write exactly as they always did.
TEST_P(DbLineVerbatim, OrdinaryLinesAreNotTouched)
{
    const QString line = QString::fromUtf8(GetParam().line);
    const QStringList fields = DbLineCodec::Split(line);
    EXPECT_EQ(fields, line.split(QLatin1Char('|')));
    EXPECT_EQ(DbLineCodec::Join(fields), line);
}

INSTANTIATE_TEST_SUITE_P(Lines, DbLineVerbatim,
                         ::testing::Values(VerbatimCase{"/m/x.mp3|Rock|Band|Band|First|1999|03|Song|01|12"},
                                           VerbatimCase{"/v/a.avi||||||00|||7"},
                                           VerbatimCase{"/m/100%25.mp3|%|a%7Cb|||||%0D|01|3"},
                                           VerbatimCase{"/m/short.mp3|g|aa|a|al|y|01|t"},
                                           // twelve fields ending in "%": only a line of
                                           // exactly eleven fields carries the marker
                                           VerbatimCase{"a|b|c|d|e|f|g|h|i|j|k|%"},
                                           VerbatimCase{"ÄÖÜ/é.mp3|Jazz|Ça|Ça|Été|2001|07|Ünïcödé|02|99"}));

TEST(DbLineCodec, StrayPercentSequencesInAMarkedLineStayAsTheyAre)
{
    EXPECT_EQ(DbLineCodec::Unescape(QStringLiteral("%zz %2 %")), QStringLiteral("%zz %2 %"));
    EXPECT_EQ(DbLineCodec::Unescape(QStringLiteral("a%7cb")), QStringLiteral("a|b"));
}

struct LineReaderCase {
    const char *name;
    QByteArray content;
    QStringList lines;
    qint64 skipped;
};

class LineReaderTest : public ::testing::TestWithParam<LineReaderCase> {};

TEST_P(LineReaderTest, ReadsEveryLineWithinTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().content);
    file.close();

    TextLineReader reader(path, 10);
    QStringList lines;
    QString line;
    while (reader.next(line))
        lines << line;
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(reader.skippedLines(), GetParam().skipped);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineReaderTest,
    ::testing::Values(
        LineReaderCase{"crlf", "a\r\nb\r\n", {"a", "b"}, 0},
        LineReaderCase{"lf", "a\nb\n", {"a", "b"}, 0},
        LineReaderCase{"no_final_ending", "a\r\nb", {"a", "b"}, 0},
        LineReaderCase{"empty_lines_kept", "\r\n\r\nx\r\n", {"", "", "x"}, 0},
        LineReaderCase{"empty_file", "", {}, 0},
        LineReaderCase{"overlong_line_skipped", "ok\r\n0123456789abcdef\r\nfine\r\n", {"ok", "fine"}, 1},
        LineReaderCase{"overlong_last_line", "ok\n0123456789abcdefgh", {"ok"}, 1},
        LineReaderCase{"exactly_at_limit", "0123456789\r\n", {"0123456789"}, 0},
        LineReaderCase{"invalid_utf8", QByteArray("a\xff\xfe" "b\n", 5), {QString::fromUtf8("a\xff\xfe" "b")}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextLineReader, MissingFileHasNoLines)
{
    TextLineReader reader(QStringLiteral("/nonexistent/velmora/none.txt"));
    QString line;
    EXPECT_FALSE(reader.isOpen());
    EXPECT_FALSE(reader.next(line));
}

} // namespace
