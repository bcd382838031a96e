/*
 * Checks the text forms in which library records and path lists are kept, from fields to a line,
 * from a line to bytes, and back. DbLineCodec joins fields with "|" and, when a field could not be
 * written plainly, escapes it and adds an eleventh field "%" as a marker; other lines pass through
 * unchanged. TextLineCodec turns a line's bytes into text, as UTF-8 where valid and otherwise as
 * Windows-1252, with a separate path form that keeps undecodable bytes. TextLineReader cuts a file
 * into such lines and skips those over a limit. Most tests are tables of named cases run through
 * one test body.
 */
#include "library/DbLineCodec.h"
#include "library/TextLineCodec.h"
#include "library/TextLineReader.h"
#include "platform/FileSystemName.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The name becomes the test's suffix, so it may hold only letters, digits and underscores. The
// fields must number ten, since the test looks at index 9.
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
    // Index 9 is the file number, the last real field. In a marked line the "%" comes after it at
    // index 10, so it moves no field.
    EXPECT_EQ(line.split(QLatin1Char('|')).at(9), fields.at(9));
    // Through the file's bytes and back: the line is UTF-8 and never taken for Windows-1252.
    const QByteArray bytes = line.toUtf8();
    // Decode falls back to Windows-1252 for bytes that are not valid UTF-8, so an undecodable file
    // name must not leave raw bytes in the line.
    EXPECT_TRUE(QByteArrayView(bytes).isValidUtf8());
    EXPECT_EQ(DbLineCodec::Split(TextLineCodec::Decode(bytes)), fields);
}

// The ten fields in the order of a database line: file name, genre, album artist, artist, album,
// year, track, title, disc and file number. Only title and album vary, so the cases can put
// awkward text in one or both.
QStringList record(const QString &title, const QString &album = QStringLiteral("First"))
{
    return {QStringLiteral("/m/x.mp3"), QStringLiteral("Rock"), QStringLiteral("Band"),
            QStringLiteral("Band"), album, QStringLiteral("1999"), QStringLiteral("03"), title,
            QStringLiteral("01"), QStringLiteral("12")};
}

// A file whose name holds the bytes 0xFF and 0xE9, as the file system gives them; the title is
// what intake shows for it, and the album a real character beyond U+FFFF.
QStringList nameNotUtf8Record(const QString &title = QString::fromUtf8("bad\uFFFDname"))
{
    // U+1F080 takes two UTF-16 units in a QString, and the codec has to carry the pair through
    // whole while it escapes the bytes of the name beside it.
    QStringList fields = record(title, QString::fromUtf8("\U0001F080 tiles"));
    fields[0] = FileSystemName::Decode("/m/bad\xffname-caf\xe9.mp3");
    return fields;
}

// A bar, CR, LF or undecodable name byte calls for a marked line, and there a "%" in the text must
// not be mistaken for an escape. "plain_with_escape_lookalike" has none of these, so its "%7C" is
// simply text and must not come back as "|".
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
        RoundTripCase{"plain_with_escape_lookalike", record(QStringLiteral("%7C and %"))},
        RoundTripCase{"file_name_not_utf8", nameNotUtf8Record()},
        RoundTripCase{"escape_lookalike_beside_a_name_not_utf8", nameNotUtf8Record(QStringLiteral("%FF %ff %80"))}),
    [](const auto &info) { return std::string(info.param.name); });

struct VerbatimCase {
    const char *line;
};

// These cases hold whole lines instead of fields, because here the exact text matters: a change
// that escaped more than needed would still pass the round trip above but fail here.
class DbLineVerbatim : public ::testing::TestWithParam<VerbatimCase> {};

// Lines without "|", CR or LF inside a field read and write exactly as they always did.
TEST_P(DbLineVerbatim, OrdinaryLinesAreNotTouched)
{
    const QString line = QString::fromUtf8(GetParam().line);
    const QStringList fields = DbLineCodec::Split(line);
    EXPECT_EQ(fields, line.split(QLatin1Char('|')));
    EXPECT_EQ(DbLineCodec::Join(fields), line);
}

// The lines have eight, ten or twelve fields, and none is padded or cut. "%0D" and "a%7Cb" stay as
// they are because no marker ends their line.
INSTANTIATE_TEST_SUITE_P(Lines, DbLineVerbatim,
                         ::testing::Values(VerbatimCase{"/m/x.mp3|Rock|Band|Band|First|1999|03|Song|01|12"},
                                           VerbatimCase{"/v/a.avi||||||00|||7"},
                                           VerbatimCase{"/m/100%25.mp3|%|a%7Cb|||||%0D|01|3"},
                                           VerbatimCase{"/m/short.mp3|g|aa|a|al|y|01|t"},
                                           // twelve fields ending in "%": only a line of
                                           // exactly eleven fields carries the marker
                                           VerbatimCase{"a|b|c|d|e|f|g|h|i|j|k|%"},
                                           VerbatimCase{"ÄÖÜ/é.mp3|Jazz|Ça|Ça|Été|2001|07|Ünïcödé|02|99"}));

TEST(DbLineCodec, NameThatIsNotUtf8IsWrittenAsHexBytesInAMarkedLine)
{
    // The bytes 0xFF and 0xE9 become "%FF" and "%E9", while the album, being valid text, is
    // written as its own characters. Ten fields and the marker make eleven.
    EXPECT_EQ(DbLineCodec::Join(nameNotUtf8Record(QStringLiteral("t"))),
              QString::fromUtf8("/m/bad%FFname-caf%E9.mp3|Rock|Band|Band|\U0001F080 tiles|1999|03|t|01|12|%"));
    // An older marked line wrote "%" as "%25": its "%25FF" stays the text "%FF".
    EXPECT_EQ(DbLineCodec::Split(QStringLiteral("/m/a.mp3|%25FF|b|b|al|y|01|t|01|3|%")).at(1),
              QStringLiteral("%FF"));
    // Outside a marked line nothing is decoded.
    EXPECT_EQ(DbLineCodec::Split(QStringLiteral("/m/%FF.mp3|g|b|b|al|y|01|t|01|3")).at(0),
              QStringLiteral("/m/%FF.mp3"));
}

TEST(DbLineCodec, StrayPercentSequencesInAMarkedLineStayAsTheyAre)
{
    // An escape needs two hex digits: "zz" has none, "%2 " has one and the last "%" has nothing
    // after it, so all three are kept.
    EXPECT_EQ(DbLineCodec::Unescape(QStringLiteral("%zz %2 %")), QStringLiteral("%zz %2 %"));
    // Lower-case hex digits count as well: 7c is the code of "|".
    EXPECT_EQ(DbLineCodec::Unescape(QStringLiteral("a%7cb")), QStringLiteral("a|b"));
}

// One file's bytes, the lines expected from it and the number of lines passed over for their
// length.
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
    // Closing flushes the buffered bytes, which the reader needs to find when it opens the path
    // itself.
    file.close();

    // The limit of ten leaves out the line ending: "0123456789" followed by CR LF is kept, while
    // the sixteen characters of "0123456789abcdef" are skipped.
    TextLineReader reader(path, 10);
    QStringList lines;
    QString line;
    // next returns false only at the end; an overlong line is passed over within the call, so
    // "fine" still follows "ok".
    while (reader.next(line))
        lines << line;
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(reader.skippedLines(), GetParam().skipped);
}

// An ending closes a line and does not open another: an empty file has no lines, and "a\nb\n" has
// two. Some literals are split in two because a hex escape takes in every hex digit after it, so
// "\xfeb" would not be 0xFE and then "b".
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
        // An editor's byte order mark before the first line goes; anywhere else it is text.
        LineReaderCase{"byte_order_mark", "\xef\xbb\xbf" "a\r\n\xef\xbb\xbf" "b\r\n", {"a", QStringLiteral("\uFEFFb")}, 0},
        LineReaderCase{"windows_1252_line", QByteArray("a\xff\xfe" "b\n", 5), {QString::fromUtf8("a\u00ff\u00fe" "b")}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// text and path differ only where a line starts with "/" and is not UTF-8: the path form then
// keeps the raw bytes instead of reading them as Windows-1252.
struct TextLineCase {
    const char *name;
    QByteArray bytes;
    QString text;
    QString path;  // as a line of a path list
};

class TextLineCodecTest : public ::testing::TestWithParam<TextLineCase> {};

TEST_P(TextLineCodecTest, ReadsUtf8OrElseWindows1252)
{
    const TextLineCase &c = GetParam();
    EXPECT_EQ(TextLineCodec::Decode(c.bytes), c.text);
    EXPECT_EQ(TextLineCodec::DecodePath(c.bytes), c.path);
    // A path list keeps the line's bytes exactly.
    if (c.bytes.startsWith('/')) {
        // Only lines starting with "/" are checked back to their bytes. In a line such as
        // "C:\Music\Beyonc\xe9.mp3" the byte has been read as the letter é, and the text no longer
        // tells which encoding it came from.
        EXPECT_EQ(TextLineCodec::EncodePath(c.path), c.bytes);
    }
}

// In Windows-1252 0x80 is the euro sign and 0x93 an opening quotation mark, unlike in Latin-1. The
// undefined byte 0x81 becomes U+0081 rather than being lost. Byte order marks stay here, since
// dropping the one at a file's start is the reader's work.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextLineCodecTest,
    ::testing::Values(
        TextLineCase{"ascii", "/m/Song.mp3", "/m/Song.mp3", "/m/Song.mp3"},
        TextLineCase{"utf8", "Beyonc\xc3\xa9|Pop", QString::fromUtf8("Beyonc\u00e9|Pop"), QString::fromUtf8("Beyonc\u00e9|Pop")},
        TextLineCase{"windows_1252", "Beyonc\xe9|Pop", QString::fromUtf8("Beyonc\u00e9|Pop"), QString::fromUtf8("Beyonc\u00e9|Pop")},
        TextLineCase{"windows_1252_specials", "\x80 \x93q\x94 \x85 \x9f",
                     QString::fromUtf8("\u20ac \u201cq\u201d \u2026 \u0178"), QString::fromUtf8("\u20ac \u201cq\u201d \u2026 \u0178")},
        TextLineCase{"windows_1252_undefined_byte", "a\x81" "b", QString::fromUtf8("a\u0081b"), QString::fromUtf8("a\u0081b")},
        TextLineCase{"windows_path", "C:\\Music\\Beyonc\xe9.mp3", QString::fromUtf8("C:\\Music\\Beyonc\u00e9.mp3"),
                     QString::fromUtf8("C:\\Music\\Beyonc\u00e9.mp3")},
        TextLineCase{"linux_path_not_utf8", "/m/Beyonc\xe9.mp3", QString::fromUtf8("/m/Beyonc\u00e9.mp3"),
                     FileSystemName::Decode("/m/Beyonc\xe9.mp3")},
        TextLineCase{"byte_order_marks_kept", "\xef\xbb\xbf\xef\xbb\xbf" "x", QStringLiteral("\uFEFF\uFEFFx"),
                     QStringLiteral("\uFEFF\uFEFFx")},
        TextLineCase{"utf8_path", "/m/Beyonc\xc3\xa9.mp3", QString::fromUtf8("/m/Beyonc\u00e9.mp3"),
                     QString::fromUtf8("/m/Beyonc\u00e9.mp3")}),
    [](const auto &info) { return std::string(info.param.name); });

// A missing file behaves like an empty one to a caller that only loops over next; isOpen tells the
// two apart.
TEST(TextLineReader, MissingFileHasNoLines)
{
    TextLineReader reader(QStringLiteral("/nonexistent/velmora/none.txt"));
    QString line;
    EXPECT_FALSE(reader.isOpen());
    EXPECT_FALSE(reader.next(line));
}

// Lines that cross the reader's blocks, one of them longer than a block, come back whole and
// in order.
TEST(TextLineReader, LinesAcrossBlocksComeBackWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    QStringList written;
    QByteArray bytes;
    for (int i = 0; i < 40000; ++i) {
        // The number shows a lost or swapped line, and the i % 97 letters vary the length, so line
        // ends fall at many offsets within a block: 100 gives "100xxx".
        const QString line = QString::number(i) + QString(i % 97, QLatin1Char('x'));
        written << line;
        // Odd lines end in CR LF and even ones in LF, so both endings are met throughout the file.
        bytes += line.toUtf8() + (i % 2 ? "\r\n" : "\n");
        if (i == 20000) {
            written << QString(3 * 1024 * 1024 / 2, QLatin1Char('L'));
            bytes += written.last().toUtf8() + "\n";
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A short write would otherwise look like lines lost by the reader.
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    // No limit is given, so the reader's default has to let the long line through; the count of
    // skipped lines below confirms it.
    TextLineReader reader(path);
    QStringList lines;
    QString line;
    while (reader.next(line))
        lines << line;
    EXPECT_EQ(lines, written);
    EXPECT_EQ(reader.skippedLines(), 0);
}

} // namespace
