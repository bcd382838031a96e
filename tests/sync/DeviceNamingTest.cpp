#include "SyncTestSupport.h"
#include "sync/DeviceNaming.h"
#include "sync/NumberPattern.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char *what;
    const char *pattern;  // audio or video pattern, by the file's type
    const char *fileName;
    const char *artist;
    const char *album;
    const char *title;
    const char *trackNo;
    qint64 filenum;
    const char *expected;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.what; }

class MobileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(MobileNameTest, NamesTheFileOnThePlayer)
{
    const NameCase &c = GetParam();
    const QString pattern = QString::fromUtf8(c.pattern);
    const DeviceProfile profile = makeProfile(pattern, pattern);
    TrackInfo track;
    track.setFileName(QString::fromUtf8(c.fileName));
    track.Artist = QString::fromUtf8(c.artist);
    track.Album = QString::fromUtf8(c.album);
    track.Title = QString::fromUtf8(c.title);
    track.setTrackNo(QString::fromUtf8(c.trackNo));
    track.setFilenum(c.filenum);

    const QString name = DeviceNaming::MobileName(track, &profile);
    EXPECT_EQ(name.toStdString(), c.expected);
    // Whatever the tags hold, the name stays one plain name inside the player's folder.
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
    EXPECT_FALSE(name.contains(QChar(u'\0')));
    EXPECT_NE(name, QStringLiteral("."));
    EXPECT_NE(name, QStringLiteral(".."));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, MobileNameTest,
    ::testing::Values(
        NameCase{"track number and cut title", "%TRACKNO%-%TRACK{20}%", "/m/a.mp3", "Band", "LP",
                 "A Very Long Song Title Indeed", "3", 9, "3-A Very Long Song Tit.mp3"},
        NameCase{"artist and title", "%ARTIST% - %TRACK%", "/m/a.mp3", "Band", "LP", "Song", "1",
                 9, "Band - Song.mp3"},
        NameCase{"zero length means whole", "%ARTIST{0}%", "/m/a.mp3", "The Long Band Name", "LP",
                 "Song", "1", 9, "The Long Band Name.mp3"},
        NameCase{"cut artist", "%ARTIST{4}%_%ALBUM{2}%", "/m/a.mp3", "The Long Band", "Blue",
                 "Song", "1", 9, "The _Bl.mp3"},
        NameCase{"unknown tag stays", "%GENRE% - %TRACK%", "/m/a.mp3", "Band", "LP", "Song", "1",
                 9, "%GENRE% - Song.mp3"},
        NameCase{"adjacent tokens: only the first", "%ARTIST%%TRACK%", "/m/a.mp3", "Band", "LP",
                 "Song", "1", 9, "Band%TRACK%.mp3"},
        NameCase{"stored track number unpadded", "%TRACKNO% %TRACK%", "/m/a.mp3", "B", "L", "S",
                 "7", 9, "7 S.mp3"},
        NameCase{"no track number reads 0", "%TRACKNO%", "/m/a.mp3", "B", "L", "S", "", 9,
                 "0.mp3"},
        NameCase{"file number, length ignored", "%FNUM{1}%-%TRACKNO{1}%", "/m/a.mp3", "B", "L",
                 "S", "12", 1234, "1234-12.mp3"},
        NameCase{"extension lower-cased", "%TRACK%", "/m/A.MP3", "B", "L", "Song", "1", 9,
                 "Song.mp3"},
        NameCase{"malformed length is no limit", "%ARTIST{3% x", "/m/a.mp3", "Bandname", "L",
                 "S", "1", 9, "Bandname x.mp3"},
        NameCase{"non-numeric length is no limit", "%ARTIST{x}%", "/m/a.mp3", "Bandname", "L",
                 "S", "1", 9, "Bandname.mp3"},
        NameCase{"built-in audio, short artist", "", "/m/a.mp3", "Al", "Blue Skies", "S", "7",
                 15, "AlBlu 07-15.mp3"},
        NameCase{"built-in video", "", "/m/holiday.avi", "", "", "", "", 55,
                 "holiday.av-55.avi"},
        NameCase{"numeric format", "0000", "/m/a.mp3", "B", "L", "S", "1", 7, "0007"},
        NameCase{"numeric format five digits", "00000", "/m/a.avi", "", "", "", "", 42, "00042"},
        NameCase{"numeric format with literal text", "\"trk\"000.\\m\\p3", "/m/a.mp3", "B", "L",
                 "S", "1", 7, "trk007.mp3"},
        NameCase{"unsupported file has no name", "%TRACK%", "/m/a.ogg", "B", "L", "S", "1", 9,
                 ""},
        // Tag text never leads out of the player's folder or holds a character FAT rejects.
        NameCase{"title climbing up", "%TRACK%", "/m/a.mp3", "B", "L", "../../x", "1", 9,
                 ".._.._x.mp3"},
        NameCase{"artist with a separator", "%ARTIST% - %TRACK%", "/m/a.mp3", "a/b", "L", "S",
                 "1", 9, "a_b - S.mp3"},
        NameCase{"device-like name", "%TRACK%", "/m/a.mp3", "B", "L", "CON:*?", "1", 9,
                 "CON___.mp3"},
        NameCase{"quotes, angles, bar, backslash", "%TRACK%", "/m/a.mp3", "B", "L",
                 "a\"b<c>d|e\\f", "1", 9, "a_b_c_d_e_f.mp3"},
        NameCase{"control characters", "%TRACK%", "/m/a.mp3", "B", "L", "a\tb\nc", "1", 9,
                 "a_b_c.mp3"},
        NameCase{"track number with a slash", "%TRACKNO% %TRACK%", "/m/a.mp3", "B", "L", "S",
                 "3/12", 9, "3_12 S.mp3"},
        NameCase{"built-in name with hostile tags", "", "/m/a.mp3", "../", "/..", "S", "1", 9,
                 "..__.. 01-9.mp3"},
        NameCase{"dotted title alone", "%TRACK%", "/m/a.mp3", "B", "L", "..", "1", 9,
                 "...mp3"},
        NameCase{"pattern literal separator", "0/0", "/m/a.mp3", "B", "L", "S", "1", 7, "0_7"},
        NameCase{"numeric pattern giving dot-dot", "\"..\"", "/m/a.mp3", "B", "L", "S", "1", 7,
                 "__"},
        NameCase{"video name from a colon-laden file", "", "/m/a:b:c.avi", "", "", "", "", 5,
                 "a_b_c.avi-5.avi"}));

TEST(MobileName, NoProfileMeansNoName)
{
    TrackInfo track;
    track.setFileName(QStringLiteral("/m/a.mp3"));
    EXPECT_TRUE(DeviceNaming::MobileName(track, nullptr).isEmpty());
}

TEST(MobileName, ChangesWithTheTitle)
{
    const DeviceProfile profile = makeProfile(QStringLiteral("%TRACK%"));
    TrackInfo track;
    track.setFileName(QStringLiteral("/m/a.mp3"));
    track.Title = QStringLiteral("Old");
    const QString before = DeviceNaming::MobileName(track, &profile);
    track.Title = QStringLiteral("New");
    EXPECT_NE(DeviceNaming::MobileName(track, &profile), before);
    EXPECT_EQ(DeviceNaming::MobileName(track, &profile), QStringLiteral("New.mp3"));
}

struct TokenCase {
    const char *token;
    const char *tag;
    const char *length;
};

class ParsePatternTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ParsePatternTokenTest, SplitsTagAndLength)
{
    QString tag;
    QString length;
    DeviceNaming::ParsePatternToken(QString::fromUtf8(GetParam().token), tag, length);
    EXPECT_EQ(tag.toStdString(), GetParam().tag);
    EXPECT_EQ(length.toStdString(), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Tokens, ParsePatternTokenTest,
                         ::testing::Values(TokenCase{"%ARTIST{8}%", "ARTIST", "8"},
                                           TokenCase{"%ALBUM%", "ALBUM", "0"},
                                           TokenCase{"%TRACK{}%", "TRACK", ""},
                                           TokenCase{"%TRACK{12%", "TRACK", "0"},
                                           TokenCase{"%A{1}{2}%", "A", "1"},
                                           TokenCase{"%{5}%", "", "5"},
                                           TokenCase{"%%", "", "0"}));

struct FormatCase {
    qint64 value;
    const char *pattern;
    const char *expected;
};

class NumberPatternTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberPatternTest, FormatsTheFileNumber)
{
    EXPECT_EQ(NumberPattern::Format(GetParam().value, QString::fromUtf8(GetParam().pattern))
                  .toStdString(),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, NumberPatternTest,
    ::testing::Values(FormatCase{42, "00000", "00042"}, FormatCase{7, "0000", "0007"},
                      FormatCase{1234, "00", "1234"}, FormatCase{5, "##0", "5"},
                      FormatCase{0, "#", ""}, FormatCase{0, "00", "00"},
                      FormatCase{123, "#", "123"}, FormatCase{7, "\\#00", "#07"},
                      FormatCase{7, "A-000.mp3", "A-007.mp3"},
                      FormatCase{7, "\"0#\"0", "0#7"}, FormatCase{7, "\"open", "open"},
                      FormatCase{7, "x\\", "x"}, FormatCase{-7, "000", "-007"},
                      FormatCase{12345, "0-0", "1234-5"}));

} // namespace
