/*
 * Checks the way from a line of a profile file to the decisions made with it. ProfileList reads
 * lines split at the bar into profiles; a DeviceProfile then sorts extensions into audio and video
 * and joins a folder to a mount point. ActiveProfile takes one of the listed profiles together
 * with a mount point and a conversion switch, and answers for target paths, filters and types. The
 * tables of cases hold the rules for matching, converting and joining paths.
 */
#include "device/ActiveProfile.h"
#include "device/MediaType.h"
#include "device/ProfileList.h"
#include "library/FileExtension.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <random>

namespace {

// The nine fields are key, title, audio folder, audio extensions, audio name pattern, then the
// same three for video, and the switch for detection. Here the video name pattern is empty, which
// gives the two bars before the 1.
const char *const kGen = "GEN|Generic Player|\\MUSIC|mp3,wma|%ARTIST%|\\VIDEO|avi,mp4||1";

QStringList keysOf(const ProfileList &list)
{
    QStringList keys;
    for (const DeviceProfile &profile : list.Profiles())
        keys << profile.Key;
    return keys;
}

ProfileList load(const QByteArray &text)
{
    ProfileList list;
    list.LoadProfilesFromText(text);
    return list;
}

TEST(ProfileFile, FieldsLandInTheirPlaces)
{
    const ProfileList list = load("NUM|Car Stereo|\\MP3|mp3|%TRACK%|\\VID|avi,mkv|%TITLE%\r\n");
    ASSERT_EQ(list.Profiles().size(), 1u);
    const DeviceProfile &p = list.Profiles().front();
    EXPECT_EQ(p.Key, QStringLiteral("NUM"));
    EXPECT_EQ(p.Title, QStringLiteral("Car Stereo"));
    EXPECT_EQ(p.AudioPath, QStringLiteral("\\MP3"));
    EXPECT_EQ(p.AudioNamePattern, QStringLiteral("%TRACK%"));
    EXPECT_EQ(p.VideoPath, QStringLiteral("\\VID"));
    // The line ends in a carriage return and a line feed, and neither may stay on this last field.
    EXPECT_EQ(p.VideoNamePattern, QStringLiteral("%TITLE%"));
    EXPECT_EQ(p.audioExtensions()[0], QStringLiteral("mp3"));
    // Slots past the listed extensions hold empty text, which matters for the match on an empty
    // extension in the ExtTypeTest cases.
    EXPECT_EQ(p.audioExtensions()[1], QString());
    EXPECT_EQ(p.videoExtensions()[1], QStringLiteral("mkv"));
    EXPECT_FALSE(p.AutoDetect);
}

TEST(ProfileFile, SpacesAreKept)
{
    const ProfileList list = load(" AB| Title |\\MUSIC |mp3||\\V|avi|");
    ASSERT_EQ(list.Profiles().size(), 1u);
    EXPECT_EQ(list.Profiles().front().Key, QStringLiteral(" AB"));
    EXPECT_EQ(list.Profiles().front().Title, QStringLiteral(" Title "));
    EXPECT_EQ(list.Profiles().front().AudioPath, QStringLiteral("\\MUSIC "));
}

struct AutoDetectCase {
    const char *name;
    const char *ninth;  // nullptr: an 8-field line
    bool on;
};

class AutoDetectField : public ::testing::TestWithParam<AutoDetectCase> {};

TEST_P(AutoDetectField, OnlyExactlyOneSwitchesItOn)
{
    QByteArray line = "GEN|G|\\M|mp3||\\V|avi|";
    // A null ninth gives a line of 8 fields, while an empty one still adds the bar and so a ninth
    // field with nothing in it.
    if (GetParam().ninth)
        line += QByteArray("|") + GetParam().ninth;
    const ProfileList list = load(line);
    ASSERT_EQ(list.Profiles().size(), 1u);
    EXPECT_EQ(list.Profiles().front().AutoDetect, GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Values, AutoDetectField,
                         ::testing::Values(AutoDetectCase{"EightFields", nullptr, false},
                                           AutoDetectCase{"One", "1", true},
                                           AutoDetectCase{"Zero", "0", false},
                                           AutoDetectCase{"Empty", "", false},
                                           AutoDetectCase{"SpaceOne", " 1", false},
                                           AutoDetectCase{"OneSpace", "1 ", false},
                                           AutoDetectCase{"Yes", "yes", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ProfileFile, BadLinesAreSkippedAndGoodLinesKept)
{
    // Lines need 8 or 9 fields, so 7 and 10 are both refused. An extension table has 11 slots: a
    // to k fits, a to l with 12 drops the line, in the audio and in the video table alike. A line
    // without a key is dropped too, and a repeated key leaves the first profile in place.
    const QByteArray text = QByteArray("A07|seven|\\M|mp3||\\V|avi\n")        // 7 fields
                            + "A10|ten|\\M|mp3||\\V|avi||1|x\n"              // 10 fields
                            + "\n\r\n"                                        // blank lines
                            + "T12|twelve|\\M|a,b,c,d,e,f,g,h,i,j,k,l||\\V|avi||1\n"
                            + "V12|twelve|\\M|mp3||\\V|a,b,c,d,e,f,g,h,i,j,k,l|\n"
                            + "E11|eleven|\\M|a,b,c,d,e,f,g,h,i,j,k||\\V|avi|\n"
                            + "|no key|\\M|mp3||\\V|avi|\n"
                            + "DUP|first|\\M|mp3||\\V|avi|\n"
                            + "DUP|second|\\M|wma||\\V|avi|\n"
                            + "UTF|caf\xc3\xa9 \xff\xfe broken|\\M|mp3||\\V|avi|\n"
                            + "LST|last line without end|\\M|mp3||\\V|avi|";
    const ProfileList list = load(text);
    EXPECT_EQ(keysOf(list), (QStringList{QStringLiteral("E11"), QStringLiteral("DUP"), QStringLiteral("UTF"),
                                         QStringLiteral("LST")}));
    EXPECT_EQ(list.Find(QStringLiteral("DUP"))->Title, QStringLiteral("first"));
    EXPECT_EQ(list.Find(QStringLiteral("E11"))->audioExtensions()[10], QStringLiteral("k"));
    // Not valid UTF-8 as a whole, so the line is read as Windows-1252, every byte a letter.
    EXPECT_EQ(list.Find(QStringLiteral("UTF"))->Title, QString::fromUtf8("caf\u00c3\u00a9 \u00ff\u00fe broken"));
}

TEST(ProfileFile, OverLongLineIsSkippedWhole)
{
    // The title alone is as long as the limit, so the key and the other fields take the line over
    // it. No remainder of it may turn up as a line of its own, and OK1 after it is still read.
    const QByteArray longTitle(ProfileList::kMaxLineLength, 'x');
    const QByteArray text = "BIG|" + longTitle + "|\\M|mp3||\\V|avi|\nOK1|fine|\\M|mp3||\\V|avi|\n";
    EXPECT_EQ(keysOf(load(text)), QStringList{QStringLiteral("OK1")});
}

TEST(ProfileFile, RandomBytesKeepTheListsRules)
{
    // Bytes rich in separators: every list read must still have unique, non-empty keys,
    // at most one profile per line.
    std::mt19937 random(20240607);
    // Bytes written several times come up more often. The array has a zero byte as its last listed
    // value and another that ends the literal, so the size less one keeps the first and leaves out
    // the second.
    static const char bytes[] = "||||,,,\r\n\n\\aM3.1 \xff\xc3\x80\0";
    const QByteArray alphabet(bytes, sizeof bytes - 1);
    for (int round = 0; round < 3000; ++round) {
        QByteArray text;
        const int length = static_cast<int>(random() % 300);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(static_cast<qsizetype>(random() % alphabet.size()));
        ProfileList list;
        list.LoadProfilesFromText(text);
        QSet<QString> keys;
        for (const DeviceProfile &profile : list.Profiles()) {
            EXPECT_FALSE(profile.Key.isEmpty());
            EXPECT_FALSE(keys.contains(profile.Key));
            keys.insert(profile.Key);
        }
        EXPECT_LE(static_cast<qsizetype>(list.Profiles().size()), text.count('\n') + 1);
    }
}

TEST(ProfileFile, MissingFileGivesEmptyListAndReplacesTheOldOne)
{
    ProfileList list = load(kGen);
    ASSERT_FALSE(list.isEmpty());
    // The list is filled beforehand, so an empty result shows that a failed load clears it and
    // does not keep the old profiles.
    list.LoadProfiles(QStringLiteral("/nonexistent/Profiles.txt"));
    EXPECT_TRUE(list.isEmpty());
}

TEST(ProfileFile, ShippedDefaultLoadsWithAnAutoDetectProfile)
{
    ProfileList list;
    list.LoadProfiles(QStringLiteral(VELMORA_SOURCE_DATA_DIR "/Profiles.txt"));
    ASSERT_FALSE(list.isEmpty());
    bool autoDetect = false;
    for (const DeviceProfile &profile : list.Profiles()) {
        // Three characters is a rule for the shipped file; the reader itself takes keys of other
        // lengths, such as LONG in the profile choice tests.
        EXPECT_EQ(profile.Key.size(), 3) << profile.Key.toStdString();
        autoDetect = autoDetect || profile.AutoDetect;
    }
    EXPECT_TRUE(autoDetect);
}

TEST(ProfileFile, ReadsFromDisk)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Profiles.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kGen) + "\r\nSAN|Sansa|\\Music|mp3||\\Video|mp4||1\r\n");
    // Closing writes out what QFile still buffers; without it LoadProfiles, which is given just
    // the name, could find the file empty.
    file.close();
    ProfileList list;
    list.LoadProfiles(file.fileName());
    EXPECT_EQ(keysOf(list), (QStringList{QStringLiteral("GEN"), QStringLiteral("SAN")}));
}

// A Profiles.txt saved on Windows (Windows-1252) beside a line in UTF-8.
TEST(ProfileFile, Windows1252LinesKeepTheirLetters)
{
    ProfileList list;
    list.LoadProfiles(QStringLiteral(VELMORA_FIXTURES_DIR "/device/profiles_windows1252.txt"));
    // Asserted before the lookups, because the lines below follow the pointer from Find without a
    // check of their own.
    ASSERT_EQ(keysOf(list), (QStringList{QStringLiteral("CAF"), QStringLiteral("UTF")}));
    EXPECT_EQ(list.Find(QStringLiteral("CAF"))->Title, QString::fromUtf8("Caf\u00e9 Player \u2013 \u20ac Edition"));
    EXPECT_EQ(list.Find(QStringLiteral("CAF"))->VideoPath, QString::fromUtf8("\\VID\u00c9O"));
    // The encoding is settled for each line by itself, so the Windows-1252 line before it does not
    // spoil this one.
    EXPECT_EQ(list.Find(QStringLiteral("UTF"))->Title, QString::fromUtf8("R\u00e9sum\u00e9"));
}

struct ExtCase {
    const char *name;
    const char *audio;
    const char *video;
    const char *ext;
    MediaType type;
};

class ExtTypeTest : public ::testing::TestWithParam<ExtCase> {};

TEST_P(ExtTypeTest, GivesTheMediaType)
{
    ProfileList list;
    const DeviceProfile *p = list.CreateProfile(QStringLiteral("K"), QStringLiteral("T"), QStringLiteral("\\A"),
                                                QString::fromLatin1(GetParam().audio), QString(), QStringLiteral("\\V"),
                                                QString::fromLatin1(GetParam().video), QString(), QStringLiteral("0"));
    ASSERT_NE(p, nullptr);
    // Starts as true, so the cases with an unsupported extension show that ExtType clears it.
    bool supported = true;
    EXPECT_EQ(p->ExtType(QString::fromLatin1(GetParam().ext), supported), GetParam().type);
    EXPECT_EQ(supported, GetParam().type != MediaType::Unsupported);
    EXPECT_EQ(p->IsExtSupported(QString::fromLatin1(GetParam().ext)), GetParam().type != MediaType::Unsupported);
}

// When both tables hold the extension, the higher slot decides: with audio mp4,mp3 and video
// avi,mp4 the extension mp4 is in audio slot 0 and video slot 1, so it is video; on equal slots
// audio wins. An empty extension equals an unused slot, and with one entry in each table the slots
// after it are free in both, so it is audio until all 11 are full. Capitals in the table or in the
// extension prevent a match.
INSTANTIATE_TEST_SUITE_P(
    Tables, ExtTypeTest,
    ::testing::Values(ExtCase{"Audio", "mp3,wma", "avi", "wma", MediaType::Audio},
                      ExtCase{"Video", "mp3,wma", "avi", "avi", MediaType::Video},
                      ExtCase{"Neither", "mp3,wma", "avi", "ogg", MediaType::Unsupported},
                      ExtCase{"CaseCounts", "mp3", "avi", "MP3", MediaType::Unsupported},
                      ExtCase{"CapitalsInTableNeverMatch", "MP3", "avi", "mp3", MediaType::Unsupported},
                      ExtCase{"HigherVideoSlotWins", "mp4,mp3", "avi,mp4", "mp4", MediaType::Video},
                      ExtCase{"HigherAudioSlotWins", "mp3,mp4", "mp4,avi", "mp4", MediaType::Audio},
                      ExtCase{"SameSlotIsAudio", "mp4", "mp4", "mp4", MediaType::Audio},
                      ExtCase{"EmptyExtensionMatchesEmptyAudioSlot", "mp3", "avi", "", MediaType::Audio},
                      ExtCase{"ElevenFullSlotsLeaveNoEmptyMatch", "a,b,c,d,e,f,g,h,i,j,k", "a,b,c,d,e,f,g,h,i,j,k", "", MediaType::Unsupported},
                      ExtCase{"EmptyTables", "", "", "mp3", MediaType::Unsupported}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FilterPair, ListsTheExtensionsOfEachTable)
{
    ProfileList list;
    const DeviceProfile *p = list.CreateProfile(QStringLiteral("K"), QStringLiteral("T"), QStringLiteral("\\A"),
                                                QStringLiteral("mp3,wma"), QString(), QStringLiteral("\\V"), QString(),
                                                QString(), QStringLiteral("0"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->AudioExt(), QStringLiteral("Music (*.mp3;*.wma)|*.mp3;*.wma"));
    // The pattern stands twice, in the brackets and after the bar, so an empty table leaves both
    // places empty.
    EXPECT_EQ(p->VideoExt(), QStringLiteral("Video ()|"));
}

class CurrentProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.LoadProfilesFromText(QByteArray(kGen) + "\nAUD|Audio Only|\\Music\\Sub|mp3,ogg|||||0\n"
                                  + "BAD|Escapes|\\..\\etc|mp3||\\VIDEO|avi||0\n");
    }

    // Makes the listed profile with this key current.
    void choose(const char *key)
    {
        const DeviceProfile *profile = list.Find(QString::fromLatin1(key));
        // Leaves only this helper on a wrong key, so the test goes on with the profile it had; the
        // key is printed to find the cause.
        ASSERT_NE(profile, nullptr) << key;
        active.SetProfile(*profile);
    }

    ProfileList list;
    ActiveProfile active;
};

TEST_F(CurrentProfileTest, SetProfileDerivesPathsAndFilters)
{
    active.SetRemoteDrive(QStringLiteral("/media/u/PLAYER"));
    choose("GEN");
    ASSERT_TRUE(active.HasProfile());
    EXPECT_EQ(active.Key(), QStringLiteral("GEN"));
    EXPECT_EQ(active.AudioTargetPath(), QStringLiteral("/media/u/PLAYER/MUSIC"));
    EXPECT_EQ(active.VideoTargetPath(), QStringLiteral("/media/u/PLAYER/VIDEO"));
    EXPECT_EQ(active.AudioFilter(), QStringLiteral("Music (*.mp3;*.wma)|*.mp3;*.wma"));
    EXPECT_EQ(active.VideoFilter(), QStringLiteral("Video (*.avi;*.mp4)|*.avi;*.mp4"));
    EXPECT_EQ(active.SupportedTypes(), QStringLiteral("*.mp3;*.wma;*.avi;*.mp4"));
}

TEST_F(CurrentProfileTest, TargetsFollowThePlayersMountPoint)
{
    choose("GEN");
    EXPECT_EQ(active.AudioTargetPath(), QString()) << "no player chosen, no folder on it";
    active.SetRemoteDrive(QStringLiteral("/media/q"));
    EXPECT_EQ(active.AudioTargetPath(), QStringLiteral("/media/q/MUSIC"));
    EXPECT_EQ(active.VideoTargetPath(), QStringLiteral("/media/q/VIDEO"));
}

TEST_F(CurrentProfileTest, EmptyVideoTableJoinsWithLeadingSemicolon)
{
    choose("AUD");
    // The two tables are joined with a semicolon even if the video one is empty, so the text ends
    // in one.
    EXPECT_EQ(active.SupportedTypes(), QStringLiteral("*.mp3;*.ogg;"));
}

TEST_F(CurrentProfileTest, PathThatClimbsOutOfThePlayerGivesNoTarget)
{
    active.SetRemoteDrive(QStringLiteral("/media/p"));
    choose("BAD");
    EXPECT_EQ(active.AudioTargetPath(), QString());
    EXPECT_EQ(active.VideoTargetPath(), QStringLiteral("/media/p/VIDEO"));
}

TEST_F(CurrentProfileTest, MediaTypeFollowsTheCurrentProfile)
{
    EXPECT_EQ(active.TypeOfExtension(QStringLiteral("mp3")), MediaType::Unsupported);
    choose("GEN");
    // ExtensionOfPath has to lower the case first, since the match in the tables is exact and MP3
    // would not be found.
    EXPECT_EQ(active.TypeOfExtension(ExtensionOfPath(QStringLiteral("/m/Song.MP3"))), MediaType::Audio);
    EXPECT_EQ(active.TypeOfExtension(ExtensionOfPath(QStringLiteral("/m/clip.avi"))), MediaType::Video);
    EXPECT_EQ(active.TypeOfExtension(ExtensionOfPath(QStringLiteral("/m/x.ogg"))), MediaType::Unsupported);
    choose("AUD");
    EXPECT_EQ(active.TypeOfExtension(ExtensionOfPath(QStringLiteral("/m/clip.avi"))), MediaType::Unsupported);
    EXPECT_EQ(active.TypeOfExtension(ExtensionOfPath(QStringLiteral("/m/x.ogg"))), MediaType::Audio);
}

struct ConversionCase {
    const char *name;
    const char *audio;  // the profile's audio types
    bool convert;
    const char *ext;
    MediaType type;
    // Empty both for a file that is copied as it is and for one that is not taken at all; the
    // media type tells the two apart.
    std::optional<ConversionTarget> target;
};

class ConversionRuleTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionRuleTest, ConvertibleFormatsCountAsAudioOnlyWhileConverting)
{
    const ConversionCase &c = GetParam();
    ProfileList list;
    list.CreateProfile(QStringLiteral("K"), QStringLiteral("T"), QStringLiteral("\\M"), QString::fromLatin1(c.audio),
                       QString(), QStringLiteral("\\V"), QStringLiteral("avi"), QString(), QStringLiteral("0"));
    const DeviceProfile *profile = list.Find(QStringLiteral("K"));
    ASSERT_NE(profile, nullptr);
    ActiveProfile active;
    active.SetProfile(*profile);
    active.SetConvertForPlayer(c.convert);
    const QString ext = QString::fromLatin1(c.ext);
    EXPECT_EQ(active.TypeOfExtension(ext), c.type);
    EXPECT_EQ(active.ConversionOfExtension(ext), c.target);
}

// The first audio type decides the target: ogg,mp3 turns m4a into Ogg Vorbis, while wma,mp3 gives
// flac no target, because the mp3 in second place is not tried. An extension that the profile
// lists itself is not converted, as flac with mp3,flac shows, and the switch leaves video alone.
INSTANTIATE_TEST_SUITE_P(
    Rules, ConversionRuleTest,
    ::testing::Values(
        ConversionCase{"OffLeavesFlacOut", "mp3", false, "flac", MediaType::Unsupported, std::nullopt},
        ConversionCase{"OnTakesFlacAsMp3", "mp3", true, "flac", MediaType::Audio, ConversionTarget::Mp3},
        ConversionCase{"FirstAudioTypeIsTheTarget", "ogg,mp3", true, "m4a", MediaType::Audio,
                       ConversionTarget::OggVorbis},
        ConversionCase{"ListedFormatsAreCopiedAsTheyAre", "mp3,flac", true, "flac", MediaType::Audio, std::nullopt},
        ConversionCase{"NoEncoderForTheFirstType", "wma,mp3", true, "flac", MediaType::Unsupported, std::nullopt},
        ConversionCase{"OnlyAudioFormatsConvert", "mp3", true, "txt", MediaType::Unsupported, std::nullopt},
        ConversionCase{"VideoStaysVideo", "mp3", true, "avi", MediaType::Video, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct FolderCase {
    const char *drive;
    const char *folder;
    const char *path;
};

class PlayerFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PlayerFolderTest, JoinsTheProfileFolderToTheMountPoint)
{
    EXPECT_EQ(DeviceProfile::PlayerFolder(QString::fromLatin1(GetParam().drive), QString::fromLatin1(GetParam().folder)),
              QString::fromLatin1(GetParam().path));
}

// Backslashes become slashes and one slash joins the parts, whether or not the mount point ends in
// one. A .. is refused at the start and at the end alike, even in \MUSIC\.., which would lead back
// to the player's own folder, and the result is then empty; a single point is left in the path.
// Without a mount point the result is empty too, so \MUSIC does not turn into /MUSIC unless the
// drive is / itself.
INSTANTIATE_TEST_SUITE_P(Paths, PlayerFolderTest,
                         ::testing::Values(FolderCase{"/media/p", "\\MUSIC", "/media/p/MUSIC"},
                                           FolderCase{"/media/p/", "\\MUSIC", "/media/p/MUSIC"},
                                           FolderCase{"/media/p", "\\Music\\Rock", "/media/p/Music/Rock"},
                                           FolderCase{"/media/p", "MUSIC", "/media/p/MUSIC"},
                                           FolderCase{"/media/p", "", "/media/p"},
                                           FolderCase{"/media/p", "\\", "/media/p"},
                                           FolderCase{"/media/p", "\\.\\MUSIC", "/media/p/./MUSIC"},
                                           FolderCase{"/media/p", "\\..\\home", ""},
                                           FolderCase{"/media/p", "\\MUSIC\\..", ""},
                                           FolderCase{"", "\\MUSIC", ""},
                                           FolderCase{"/", "\\MUSIC", "/MUSIC"}));

TEST(MediaTypeOfPath, ExtensionIsTheLowerCasedTextAfterTheLastPoint)
{
    EXPECT_EQ(ExtensionOfPath(QStringLiteral("/a.b/Song.Live.MP3")), QStringLiteral("mp3"));
    // Without a point the whole path comes back in lower case, slashes included, and not an empty
    // text.
    EXPECT_EQ(ExtensionOfPath(QStringLiteral("/A/NoPoint")), QStringLiteral("/a/nopoint"));
    EXPECT_EQ(ExtensionOfPath(QStringLiteral("/a/trailing.")), QString());
}

} // namespace
