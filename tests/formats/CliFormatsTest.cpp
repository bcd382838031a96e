// velmora-cli on the formats read through TagLib: tags FILE, tags --set, and the library
// taking such files only where the profile lists them or "Convert for the player" is on.
#include "support/AudioKit.h"
#include "support/CliRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Runs the command line program against a temporary home, configuration and cache, so that tests
// share no state with each other or with the user's own library.
class CliFormatsTest : public ::testing::Test {
protected:
    void SetUp() override { runner.setVariable(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache"))); }
    // The home option goes in front, so callers pass just the command and its arguments.
    CliRun cli(const QStringList &args) const { return runner.run(QStringList{QStringLiteral("--home"), home()} + args); }
    QString home() const { return dir.filePath(QStringLiteral("home")); }
    // An empty name gives the music folder itself with a trailing slash, which is what the scan is
    // pointed at.
    QString music(const QString &name) const { return dir.filePath(QStringLiteral("music/") + name); }
    // Has to run before a command that names one of these profiles. A failed assertion here leaves
    // only this helper, not the calling test.
    void profiles()
    {
        QDir().mkpath(home());
        QFile f(QDir(home()).filePath(QStringLiteral("Profiles.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first field is the name given to --profile. For music, "MP3" lists mp3 alone while
        // "FLA" lists flac and mp3. The text reaches the disk when the file object goes out of
        // scope, before the program is started.
        f.write("MP3|MP3 only|\\MUSIC|mp3||\\VIDEO|avi|\r\nFLA|Plays FLAC|\\MUSIC|flac,mp3||\\VIDEO|avi|\r\n");
    }

    QTemporaryDir dir;
    // Built from the temporary folder, so it must stay declared after it.
    CliRunner runner{dir.filePath(QStringLiteral("config"))};
};

TEST_F(CliFormatsTest, TagsPrintsTheCodecsFiguresAndZeroForMpegOnlyFields)
{
    const QString flac = music(QStringLiteral("a.flac"));
    QDir().mkpath(QFileInfo(flac).path());
    ASSERT_TRUE(AudioKit::make(QStringLiteral("flac"), flac, 2.0, AudioKit::standardTags()));
    const CliRun run = cli({QStringLiteral("tags"), flac});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("Title")).toString(), QStringLiteral("Song \u00e9"));
    EXPECT_EQ(json.value(QStringLiteral("Band")).toString(), QStringLiteral("Band"));
    // The file holds "3/12" and the total is dropped. In the same way the date 2001-05-06 is cut
    // to its year.
    EXPECT_EQ(json.value(QStringLiteral("TrackNumber")).toString(), QStringLiteral("3"));
    EXPECT_EQ(json.value(QStringLiteral("Year")).toString(), QStringLiteral("2001"));
    EXPECT_EQ(json.value(QStringLiteral("GenreID")).toInt(), 17);  // Rock
    EXPECT_NEAR(json.value(QStringLiteral("Length")).toDouble(), 2.0, 0.05);
    EXPECT_EQ(json.value(QStringLiteral("SamplingRateFrequency")).toInt(), 44100);
    EXPECT_GT(json.value(QStringLiteral("BitRate")).toDouble(), 0);
    for (const char *field : {"MPEGVersion", "Layer", "ChannelMode", "Padding", "Encoding", "FrameSize", "FrameSamples"})
        EXPECT_EQ(json.value(QLatin1String(field)).toDouble(), 0.0) << field;
    EXPECT_FALSE(json.value(QStringLiteral("ID3v2Exists")).toBool());
}

TEST_F(CliFormatsTest, SetWritesTheFieldsAFormatKeepsAndRefusesTheOthers)
{
    const QString ogg = music(QStringLiteral("b.ogg"));
    QDir().mkpath(QFileInfo(ogg).path());
    ASSERT_TRUE(AudioKit::make(QStringLiteral("ogg"), ogg, 1.0, AudioKit::standardTags()));
    // Each --set carries one field, and the file comes last. The genre is given by number, and 8
    // has to arrive in the Ogg file as the name "Jazz".
    ASSERT_EQ(cli({QStringLiteral("tags"), QStringLiteral("--set"), QStringLiteral("Title=New"), QStringLiteral("--set"),
                   QStringLiteral("GenreID=8"), ogg})
                  .exitCode,
              0);
    const QJsonObject back = AudioKit::read(ogg);
    EXPECT_EQ(back.value(QStringLiteral("title")).toString(), QStringLiteral("New"));
    EXPECT_EQ(back.value(QStringLiteral("genre")).toString(), QStringLiteral("Jazz"));
    // A field that was not named in the command keeps its earlier value.
    EXPECT_EQ(back.value(QStringLiteral("artist")).toString(), QStringLiteral("Ann"));

    // A field the format does not keep makes the command fail with an error naming that field,
    // instead of dropping it silently.
    const CliRun refused = cli({QStringLiteral("tags"), QStringLiteral("--set"), QStringLiteral("Composer=X"), ogg});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Composer"))) << refused.err.toStdString();
}

// One combination of profile and convert setting. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores; flacEntries is how often the song must appear in
// the library file.
struct IntakeCase {
    const char *name;
    const char *profile;
    const char *convert;
    int flacEntries;
};

class FlacIntake : public CliFormatsTest, public ::testing::WithParamInterface<IntakeCase> {};

TEST_P(FlacIntake, EntersTheLibraryWhenListedOrConverted)
{
    profiles();
    const QString flac = music(QStringLiteral("x/song.flac"));
    QDir().mkpath(QFileInfo(flac).path());
    ASSERT_TRUE(AudioKit::make(QStringLiteral("flac"), flac, 1.0, AudioKit::standardTags()));
    const CliRun scan = cli({QStringLiteral("--profile"), QString::fromLatin1(GetParam().profile),
                          QStringLiteral("--convert"), QString::fromLatin1(GetParam().convert),
                          QStringLiteral("scan"), music(QString())});
    ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    // The library is read from disk after the program has ended, so this covers what was really
    // saved and not just what the scan printed.
    QFile db(QDir(home()).filePath(QStringLiteral("Db.txt")));
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(db.readAll());
    EXPECT_EQ(text.count(QStringLiteral("song.flac")), GetParam().flacEntries);
    if (GetParam().flacEntries > 0) {
        // The fields run genre, band, artist, album, year, track, title and disc. Track "3/12" is
        // stored as "03" and disc "2" as "02".
        EXPECT_TRUE(text.contains(QStringLiteral("|Rock|Band|Ann|Alb|2001|03|Song \u00e9|02|")))
            << text.toStdString();
    }
}

// Either condition is enough for a FLAC file to enter: being listed with conversion off, or
// conversion on without being listed. With neither, no entry is expected.
INSTANTIATE_TEST_SUITE_P(Profiles, FlacIntake,
                         ::testing::Values(IntakeCase{"ListedByTheProfile", "FLA", "no", 1},
                                           IntakeCase{"NotListedConvertOff", "MP3", "no", 0},
                                           IntakeCase{"NotListedConvertOn", "MP3", "yes", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
