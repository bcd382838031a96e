// Tags and figures of the formats read through TagLib, checked against mutagen on files made
// by GStreamer.
#include "support/AudioKit.h"
#include "formats/FormatTagFile.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// One format under test: its name is at once the file's extension, the format AudioKit::make is
// asked for and the test's name suffix, so it may hold only letters, digits and underscores.
struct FormatCase {
    const char *format;
    int sampleRate;
};

// Each test gets a temporary folder of its own. file() only builds a path there and creates
// nothing, so the tests call AudioKit::make first; the folder then holds that one file, which the
// count after a write relies on.
class FormatTagFileTest : public ::testing::TestWithParam<FormatCase> {
protected:
    QString file() const { return dir.filePath(QStringLiteral("track.") + QString::fromLatin1(GetParam().format)); }
    QTemporaryDir dir;
};

TEST_P(FormatTagFileTest, ReadsTheFieldsTheLibraryTakes)
{
    ASSERT_TRUE(AudioKit::make(QString::fromLatin1(GetParam().format), file(), 2.0, AudioKit::standardTags()));
    const std::optional<FormatTags> tags = FormatTagFile::Read(file());
    // ASSERT rather than EXPECT, since the lines below dereference the optional.
    ASSERT_TRUE(tags);
    EXPECT_TRUE(tags->readable);
    EXPECT_TRUE(tags->tagged);
    EXPECT_EQ(tags->Title, QStringLiteral("Song \u00e9"));
    EXPECT_EQ(tags->Artist, QStringLiteral("Ann"));
    EXPECT_EQ(tags->AlbumArtist, QStringLiteral("Band"));
    EXPECT_EQ(tags->Album, QStringLiteral("Alb"));
    EXPECT_EQ(tags->TrackNumber, QStringLiteral("3"));
    EXPECT_EQ(tags->DiscNumber, QStringLiteral("2"));
    EXPECT_EQ(tags->Year, QStringLiteral("2001"));
    EXPECT_EQ(tags->Genre, QStringLiteral("Rock"));
    // A second reader supplies the expected length. Encoders work in whole frames, so 0.05 seconds
    // of difference is allowed: 2.03 against 2.0 passes, 2.1 does not.
    EXPECT_NEAR(tags->Length, AudioKit::read(file()).value(QStringLiteral("length")).toDouble(), 0.05);
    EXPECT_EQ(tags->SampleRate, GetParam().sampleRate);
    // The bit rate depends on the encoder and its settings, so only its presence is checked.
    EXPECT_GT(tags->BitRate, 0);

    // The library's read takes the same fields without the audio figures.
    const std::optional<FormatTags> fields = FormatTagFile::ReadFields(file());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->readable, tags->readable);
    EXPECT_EQ(fields->tagged, tags->tagged);
    // The outer parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ((QStringList{fields->Title, fields->Artist, fields->AlbumArtist, fields->Album,
                           fields->TrackNumber, fields->DiscNumber, fields->Year, fields->Genre}),
              (QStringList{tags->Title, tags->Artist, tags->AlbumArtist, tags->Album,
                           tags->TrackNumber, tags->DiscNumber, tags->Year, tags->Genre}));
}

TEST_P(FormatTagFileTest, WritesTheFieldsBackAndKeepsTheFilesModeAndTimes)
{
    ASSERT_TRUE(AudioKit::make(QString::fromLatin1(GetParam().format), file(), 1.0, AudioKit::standardTags()));
    // A mode unlike the usual default of 0644, so that a write which put a newly created file in
    // place without copying the mode would show.
    ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), 0640), 0);
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
    {
        // Setting the time needs an open file, and the block closes it again before Read and Write
        // use the path.
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Starting from what the file holds means the untouched fields are written with their old
    // values; the artist "Ann" is looked for afterwards.
    FormatTags values = *FormatTagFile::Read(file());
    values.Title = QStringLiteral("Neuer Titel \u00fc");
    values.Year = QStringLiteral("1999");
    values.Genre.clear();

    EXPECT_EQ(FormatTagFile::Write(file(), values), QString());
    const QJsonObject back = AudioKit::read(file());
    EXPECT_EQ(back.value(QStringLiteral("title")).toString(), QStringLiteral("Neuer Titel \u00fc"));
    EXPECT_EQ(back.value(QStringLiteral("date")).toString(), QStringLiteral("1999"));
    // toString() gives an empty string both for a missing key and for an empty value, so either
    // form of a cleared genre passes.
    EXPECT_EQ(back.value(QStringLiteral("genre")).toString(), QString());
    EXPECT_EQ(back.value(QStringLiteral("artist")).toString(), QStringLiteral("Ann"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &st), 0);
    // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QFileInfo(file()).lastModified(), old);
    // Hidden files are listed too, because a temporary file may have a name starting with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTagFileTest,
                         ::testing::Values(FormatCase{"flac", 44100}, FormatCase{"ogg", 44100},
                                           FormatCase{"opus", 48000}, FormatCase{"m4a", 44100},
                                           FormatCase{"wav", 44100}),
                         [](const auto &info) { return std::string(info.param.format); });

TEST(FormatTagFile, DamagedAndMissingFiles)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.flac"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    const std::optional<FormatTags> tags = FormatTagFile::Read(broken);
    ASSERT_TRUE(tags) << "a file that opens is read, as an untagged one";
    EXPECT_FALSE(tags->readable);
    EXPECT_FALSE(tags->tagged);
    // A missing file gives no value at all, unlike the damaged one, which gives a value with
    // readable false.
    EXPECT_FALSE(FormatTagFile::Read(dir.filePath(QStringLiteral("gone.flac"))));
    const std::optional<FormatTags> fields = FormatTagFile::ReadFields(broken);
    ASSERT_TRUE(fields);
    EXPECT_FALSE(fields->readable);
    EXPECT_FALSE(FormatTagFile::ReadFields(dir.filePath(QStringLiteral("gone.flac"))));

    FormatTags values;
    values.Title = QStringLiteral("x");
    // Write reports failure by a non-empty text; the successful write above compares equal to an
    // empty string.
    EXPECT_FALSE(FormatTagFile::Write(broken, values).isEmpty());
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(5000, 'x')) << "a failed write leaves the file as it was";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
