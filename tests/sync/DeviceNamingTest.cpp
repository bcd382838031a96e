/*
 * Checks the names that tracks get on the player, through tables of cases and a few single tests.
 * A case's tags and pattern go into a TrackInfo and a profile from makeProfile, and
 * DeviceNaming::MobileName turns them into a name. That name is compared with the expected text
 * or, for long names, with the expected length of its stem, and is also held against the rules in
 * expectKeepsTheNameRules. Token splitting and number formatting have tables of their own.
 */
#include "support/SyncTestSupport.h"
#include "sync/DeviceNaming.h"
#include "sync/NumberPattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the naming table: the tags, file and pattern that go in and the exact name that must
// come out. An empty expected means that the file gets no name at all.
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

// googletest finds this overload through the type's namespace and prints the description for a
// failed case instead of the struct's raw bytes.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.what; }

// Both tests on this fixture run for the same rows, so a new row is checked for its exact name and
// for the general rules.
class MobileNameTest : public ::testing::TestWithParam<NameCase> {};

// The case's name under its pattern (for audio and video alike).
QString nameOf(const NameCase &c)
{
    const QString pattern = QString::fromUtf8(c.pattern);
    // The same pattern goes in both slots, so the file's extension alone decides which one is
    // used: the row with a.avi and 00000 goes through the video pattern and gives 00042.
    const DeviceProfile profile = makeProfile(pattern, pattern);
    TrackInfo track;
    track.SetFileName(QString::fromUtf8(c.fileName));
    track.Artist = QString::fromUtf8(c.artist);
    track.Album = QString::fromUtf8(c.album);
    track.Title = QString::fromUtf8(c.title);
    track.SetTrackNo(QString::fromUtf8(c.trackNo));
    track.SetFilenum(c.filenum);
    return DeviceNaming::MobileName(track, &profile);
}

TEST_P(MobileNameTest, NamesTheFileOnThePlayer)
{
    EXPECT_EQ(nameOf(GetParam()).toStdString(), GetParam().expected);
}

// Whatever the tags hold, the name stays one plain name inside the player's folder that a
// FAT player holds as given and the sync's walk sees.
void expectKeepsTheNameRules(const QString &name)
{
    // An empty name stands for a file the player cannot take, such as a.ogg under this profile, so
    // no rule applies to it.
    if (name.isEmpty())
        return;
    EXPECT_FALSE(name.contains(QLatin1Char('/'))) << name.toStdString();
    EXPECT_FALSE(name.contains(QChar(u'\0')));
    EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    EXPECT_FALSE(name.endsWith(QLatin1Char('.'))) << name.toStdString();
    EXPECT_FALSE(name.endsWith(QLatin1Char(' '))) << name.toStdString();
    // The limit counts UTF-8 bytes, which run out before characters do in accented or non-Latin
    // tags: 125 two-byte letters take 250 bytes and leave room for .mp3, 126 do not.
    EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
    EXPECT_LE(name.size(), 255);
    // Never half a character: the name survives the trip to the file system's bytes.
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
}

TEST_P(MobileNameTest, KeepsTheNameRules)
{
    // Runs the rows without their expected text, so a row whose expected name itself broke a rule
    // would still fail.
    expectKeepsTheNameRules(nameOf(GetParam()));
}

// Some rows traced: TRACK{20} keeps the first 20 characters of the title, ending at Tit. The
// built-in audio name joins Al, Blu from the album, track 07 and file number 15; the built-in
// video name keeps ten characters of the file name, extension included, hence holiday.av-55.avi.
// In ../../x both slashes and the two leading dots become underscores while the inner dots stay,
// giving ___.._x. My Song.mp3 equals its file's name apart from case, so its extension goes,
// whereas live.mp3 differs from a.mp3 and keeps it. Numeric patterns add no extension.
INSTANTIATE_TEST_SUITE_P(
    Patterns, MobileNameTest,
    ::testing::Values(
        NameCase{"track number and cut title", "%TRACKNO%-%TRACK{20}%", "/m/a.mp3", "Band", "LP",
                 "A Very Long Song Title Indeed", "3", 9, "03-A Very Long Song Tit.mp3"},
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
        // The two-digit form the library file keeps: the same name after a restart as after
        // the scan that stored "7".
        NameCase{"track number as the library file keeps it", "%TRACKNO% %TRACK%", "/m/a.mp3",
                 "B", "L", "S", "7", 9, "07 S.mp3"},
        NameCase{"track number read back from the library file", "%TRACKNO% %TRACK%",
                 "/m/a.mp3", "B", "L", "S", "07", 9, "07 S.mp3"},
        NameCase{"no track number reads 00", "%TRACKNO%", "/m/a.mp3", "B", "L", "S", "", 9,
                 "00.mp3"},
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
                 "___.._x.mp3"},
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
                 "____.. 01-9.mp3"},
        // A leading "." hides the file from the sync's own walk; FAT drops trailing dots and
        // spaces, so the player would hold another name than the one the sync looks for.
        NameCase{"dotted title alone", "%TRACK%", "/m/a.mp3", "B", "L", "..", "1", 9,
                 "__.mp3"},
        NameCase{"title of three dots", "%TRACK%", "/m/a.mp3", "B", "L", "...", "1", 9,
                 "___.mp3"},
        NameCase{"hidden-looking artist", "%ARTIST% - %TRACK%", "/m/a.mp3", ".hidden", "L",
                 "S", "1", 9, "_hidden - S.mp3"},
        NameCase{"empty title", "%TRACK%", "/m/a.mp3", "B", "L", "", "1", 9, "_.mp3"},
        NameCase{"numeric pattern ending in a dot", "0.", "/m/a.mp3", "B", "L", "S", "1", 7,
                 "7_"},
        NameCase{"numeric pattern ending in spaces", "\"t\"0\"  \"", "/m/a.mp3", "B", "L",
                 "S", "1", 7, "t7__"},
        // An untagged file is titled with its own name: one extension, not two.
        NameCase{"untagged file", "%TRACK%", "/m/song.mp3", "Unknown", "Unknown", "song.mp3",
                 "1", 9, "song.mp3"},
        NameCase{"untagged file, names fixed on reading", "%ARTIST% - %TRACK{6}%",
                 "/m/my song.MP3", "Unknown", "Unknown", "My Song.mp3", "1", 9,
                 "Unknown - my son.mp3"},
        NameCase{"title that merely ends like a file", "%TRACK%", "/m/a.mp3", "B", "L",
                 "live.mp3", "1", 9, "live.mp3.mp3"},
        NameCase{"pattern literal separator", "0/0", "/m/a.mp3", "B", "L", "S", "1", 7, "0_7"},
        NameCase{"numeric pattern giving dot-dot", "\"..\"", "/m/a.mp3", "B", "L", "S", "1", 7,
                 "__"},
        NameCase{"video name from a colon-laden file", "", "/m/a:b:c.avi", "", "", "", "", 5,
                 "a_b_c.avi-5.avi"}));

// One overlong name. The artist is a QString because the rows build it by repeating a character.
struct LongCase {
    const char *what;
    QString artist;
    const char *pattern;
    const char *fileName;
    qsizetype stemUnits;  // the stem's UTF-16 units after cutting
};

void PrintTo(const LongCase &c, std::ostream *os) { *os << c.what; }

// The rows fix where the cut falls, which the name rules alone leave open: a much shorter name
// would pass those too.
class LongNameTest : public ::testing::TestWithParam<LongCase> {};

// A name longer than FAT holds failed on every sync: the stem is cut at a character
// boundary and the extension kept.
TEST_P(LongNameTest, CutsTheStemKeepsTheExtension)
{
    const LongCase &c = GetParam();
    const DeviceProfile profile = makeProfile(QString::fromUtf8(c.pattern), QString::fromUtf8(c.pattern));
    TrackInfo track;
    track.SetFileName(QString::fromUtf8(c.fileName));
    track.Artist = c.artist;
    track.Title = QStringLiteral("T");
    track.SetFilenum(5);
    const QString name = DeviceNaming::MobileName(track, &profile);
    expectKeepsTheNameRules(name);
    const QString extension = QLatin1Char('.') + track.FileExt();
    EXPECT_TRUE(name.endsWith(extension)) << name.toStdString();
    EXPECT_EQ(name.size() - extension.size(), c.stemUnits);
    // The stem is an unchanged prefix of the artist: cutting takes characters from the end and
    // puts nothing in their place.
    EXPECT_TRUE(c.artist.startsWith(name.left(c.stemUnits)));
    // Numbered names keep the number and the extension too.
    const QString numbered = DeviceNaming::NumberedName(name, 12);
    // The number needs room as well: 251 letters and .mp3 already fill 255 bytes, so at least five
    // letters have to go for the space, the brackets and the 12.
    expectKeepsTheNameRules(numbered);
    EXPECT_TRUE(numbered.endsWith(QStringLiteral(" (12)") + extension)) << numbered.toStdString();
}

// The extension takes 4 of the 255 bytes and leaves 251 for the stem. That holds 251 one-byte
// letters, 125 two-byte ones (250 bytes), 83 three-byte ones (249) or 62 four-byte ones (248). The
// last are surrogate pairs in UTF-16, so 62 of them count as 124 units.
INSTANTIATE_TEST_SUITE_P(
    Limits, LongNameTest,
    ::testing::Values(
        LongCase{"300 ASCII characters: 255 bytes", QString(300, QLatin1Char('a')), "%ARTIST%",
                 "/m/a.mp3", 251},
        LongCase{"two-byte characters: cut by bytes", QString(200, QChar(0xe9)), "%ARTIST%",
                 "/m/a.mp3", 125},
        LongCase{"three-byte characters: cut by bytes", QString(200, QChar(0x6f22)),
                 "%ARTIST%", "/m/a.mp3", 83},
        LongCase{"four-byte characters are never split",
                 QString::fromUcs4(std::u32string(100, U'\U0001F3B5').c_str(), 100), "%ARTIST%",
                 "/m/a.mp3", 124},
        LongCase{"long video extension kept", QString(300, QLatin1Char('v')), "%ARTIST%",
                 "/m/a.mp4", 251}));

// The last dot decides where the number goes, so a.b.mp3 keeps a.b together. A name without a dot,
// as the numeric pattern 0000 gives, gets the number at its end.
TEST(NumberedName, GoesBeforeTheExtensionOrAtTheEnd)
{
    EXPECT_EQ(DeviceNaming::NumberedName(QStringLiteral("Song.mp3"), 2), QStringLiteral("Song (2).mp3"));
    EXPECT_EQ(DeviceNaming::NumberedName(QStringLiteral("a.b.mp3"), 3), QStringLiteral("a.b (3).mp3"));
    EXPECT_EQ(DeviceNaming::NumberedName(QStringLiteral("0007"), 2), QStringLiteral("0007 (2)"));
}

// A null profile is valid input: with no pattern or extension list to go by, the result is an
// empty name.
TEST(MobileName, NoProfileMeansNoName)
{
    TrackInfo track;
    track.SetFileName(QStringLiteral("/m/a.mp3"));
    EXPECT_TRUE(DeviceNaming::MobileName(track, nullptr).isEmpty());
}

// The name follows the tags at the time of the call: a retitled track gets its new name at once,
// with nothing kept from the call before.
TEST(MobileName, ChangesWithTheTitle)
{
    const DeviceProfile profile = makeProfile(QStringLiteral("%TRACK%"));
    TrackInfo track;
    track.SetFileName(QStringLiteral("/m/a.mp3"));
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
    // Both results come back through references, and the length stays text, so empty braces can be
    // told from no braces.
    DeviceNaming::ParsePatternToken(QString::fromUtf8(GetParam().token), tag, length);
    EXPECT_EQ(tag.toStdString(), GetParam().tag);
    EXPECT_EQ(length.toStdString(), GetParam().length);
}

// Without a closed pair of braces the length is 0, which a name pattern takes as no limit;
// %TRACK{12% therefore loses its 12. Empty braces give an empty length, the first pair wins in
// %A{1}{2}%, and %% gives an empty tag instead of failing.
INSTANTIATE_TEST_SUITE_P(Tokens, ParsePatternTokenTest,
                         ::testing::Values(TokenCase{"%ARTIST{8}%", "ARTIST", "8"},
                                           TokenCase{"%ALBUM%", "ALBUM", "0"},
                                           TokenCase{"%TRACK{}%", "TRACK", ""},
                                           TokenCase{"%TRACK{12%", "TRACK", "0"},
                                           TokenCase{"%A{1}{2}%", "A", "1"},
                                           TokenCase{"%{5}%", "", "5"},
                                           TokenCase{"%%", "", "0"}));

// A number, a numeric pattern and the text they must give; an empty expected is a real result,
// since # shows no digit for zero.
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

// A 0 is a digit place that is filled with a zero when the number is short. Extra digits go to the
// first place, so 12345 under 0-0 gives 1234-5. A backslash makes the next character literal,
// quotes do so for a whole run, and an unclosed quote runs to the end: its text holds no digit
// place, so the 7 does not show. A lone backslash at the end is dropped, and a minus sign comes
// before the padding, as in -007.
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
