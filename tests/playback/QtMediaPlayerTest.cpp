#include "support/AudioKit.h"
#include "platform/FileSystemName.h"
#include "playback/QtMediaPlayer.h"

#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <memory>

// The real Qt Multimedia back end on real MP3 files, encoded by lame from generated PCM.
// The machines that run the suite have no sound device, so most tests tell the player that
// one exists; the back end then renders to its fallback sink.
class QtMediaPlayerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    static std::unique_ptr<QtMediaPlayer> playerWithSound()
    {
        return std::make_unique<QtMediaPlayer>([] { return true; });
    }

    QString path(const QString &name) const { return dir_.filePath(name); }

    // Encodes `seconds` of a tone; returns the MP3's path, empty when lame failed.
    QString makeMp3(const QString &name, double seconds, const QString &kiloHertz, int channels)
    {
        const QString mp3 = path(name);
        return AudioKit::makeMp3(mp3, {seconds, kiloHertz, channels, {}}) ? mp3 : QString();
    }

    bool copyAs(const QString &from, const QString &name)
    {
        return QFile::copy(from, path(name));
    }

    bool writeText(const QString &name)
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly)
               && file.write(QByteArray("this is not audio at all\n").repeated(400)) > 0;
    }

    QString tenSeconds_;
    QString short_;

private slots:
    void initTestCase()
    {
        if (!QMediaPlayer().isAvailable())
            QSKIP("Qt Multimedia has no usable back end on this machine");
        QVERIFY(dir_.isValid());
        tenSeconds_ = makeMp3(QStringLiteral("ten.mp3"), 10.0, QStringLiteral("44.1"), 2);
        QVERIFY2(!tenSeconds_.isEmpty(), "lame could not encode the test file");
        short_ = makeMp3(QStringLiteral("short.mp3"), 1.5, QStringLiteral("44.1"), 2);
        QVERIFY(!short_.isEmpty());
        QVERIFY(copyAs(tenSeconds_, QStringLiteral("SHOUT.MP3")));
        QVERIFY(copyAs(tenSeconds_, QStringLiteral("tone.wav")));
        QVERIFY(writeText(QStringLiteral("text.mp3")));
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.mp3")));
        // A name that is not UTF-8, made through its bytes.
        std::filesystem::copy_file(QFile::encodeName(tenSeconds_).toStdString(),
                                   (QFile::encodeName(dir_.path()) + "/bad\xffname.mp3").toStdString());
    }

    // By bytes: QTemporaryDir cannot remove a file whose name is not UTF-8.
    void cleanupTestCase()
    {
        std::filesystem::remove((QFile::encodeName(dir_.path()) + "/bad\xffname.mp3").toStdString());
    }

    void reportsTheDurationOfALameFile_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("kiloHertz");
        QTest::addColumn<int>("channels");

        QTest::newRow("10 s stereo 44.1 kHz") << 10.0 << "44.1" << 2;
        QTest::newRow("12 s mono 22.05 kHz") << 12.0 << "22.05" << 1;
        QTest::newRow("75.3 s stereo 48 kHz") << 75.3 << "48" << 2;
    }

    void reportsTheDurationOfALameFile()
    {
        QFETCH(double, seconds);
        QFETCH(QString, kiloHertz);
        QFETCH(int, channels);

        const QString mp3 = makeMp3(QStringLiteral("duration.mp3"), seconds, kiloHertz, channels);
        QVERIFY(!mp3.isEmpty());
        auto player = playerWithSound();
        QVERIFY(player->OpenMedia(mp3));

        const std::optional<double> duration = player->Duration();
        QVERIFY(duration.has_value());
        QVERIFY2(std::abs(*duration - seconds) <= seconds * 0.01,
                 qPrintable(QStringLiteral("duration %1 s for %2 s of audio").arg(*duration).arg(seconds)));
        QCOMPARE(player->StopTime(), duration);
        QCOMPARE(player->CurrentPosition(), std::optional<double>(0.0));
    }

    void opensOnlyPlayableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("reason");   // how the error message begins

        QTest::newRow("upper-case ending") << "SHOUT.MP3" << true << "";
        QTest::newRow("name not UTF-8") << FileSystemName::Decode("bad\xffname.mp3") << true << "";
        QTest::newRow("same audio named .wav") << "tone.wav" << false << "unsupported format (only MP3";
        QTest::newRow("missing file") << "missing.mp3" << false << "the file is missing";
        QTest::newRow("text named .mp3") << "text.mp3" << false << "unsupported format";
        QTest::newRow("folder named .mp3") << "folder.mp3" << false << "unsupported format";
    }

    void opensOnlyPlayableFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        QFETCH(QString, reason);

        auto player = playerWithSound();
        QCOMPARE(player->OpenMedia(path(name)), opens);
        const QString error = player->OpenError();
        QVERIFY2(opens ? error.isEmpty() : error.startsWith(reason), qPrintable(error));
        QCOMPARE(player->Duration().has_value(), opens);
        QCOMPARE(player->RunMedia(), opens);
        player->StopMedia();
    }

    void failedOpenOfAnotherFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("previousKept");

        // A refused name changes nothing; a file the back end cannot read leaves no media.
        QTest::newRow("not an mp3 name") << "tone.wav" << true;
        QTest::newRow("unreadable mp3") << "text.mp3" << false;
    }

    void failedOpenOfAnotherFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, previousKept);

        auto player = playerWithSound();
        QVERIFY(player->OpenMedia(tenSeconds_));
        QVERIFY(!player->OpenMedia(path(name)));
        QCOMPARE(player->Duration().has_value(), previousKept);
        QCOMPARE(player->RunMedia(), previousKept);
        player->StopMedia();
    }

    void withoutSoundDeviceNothingOpens()
    {
        QtMediaPlayer told([] { return false; });
        QVERIFY(!told.OpenMedia(tenSeconds_));
        QCOMPARE(told.OpenError(), QStringLiteral("no audio output device"));
        QVERIFY(!told.RunMedia());

        if (QtMediaPlayer::SystemHasAudioOutput())
            QSKIP("this machine has a sound device");
        QtMediaPlayer system;
        QVERIFY(!system.OpenMedia(tenSeconds_));
        QVERIFY(!system.Duration().has_value());
    }

    void seeksOnlyInsideTheFile()
    {
        auto player = playerWithSound();
        QVERIFY(player->OpenMedia(tenSeconds_));
        QVERIFY(!player->SeekTo(0, 0, 0, 0));
        QVERIFY(!player->SeekTo(0, 0, 10, 0));
        QVERIFY(!player->SeekTo(0, 1, 0, 0));
        QVERIFY(player->SeekTo(0, 0, 4, 500));
        QTRY_VERIFY(std::abs(player->CurrentPosition().value_or(-1.0) - 4.5) < 0.1);
        QVERIFY(player->StopMedia());
        QCOMPARE(player->CurrentPosition(), std::optional<double>(0.0));
    }

    // At the end Qt stops a little short of the duration; the position must still reach it,
    // or the window's timer would never stop playback.
    void playsToTheEndAndReportsTheEnd()
    {
        auto player = playerWithSound();
        QVERIFY(player->OpenMedia(short_));
        QVERIFY(player->SeekTo(0, 0, 1, 0));
        QVERIFY(player->RunMedia());
        const double duration = player->Duration().value_or(0.0);
        QVERIFY(duration > 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(player->CurrentPosition().value_or(0.0) >= duration, 10000);
        QVERIFY(player->StopMedia());
        QCOMPARE(player->CurrentPosition(), std::optional<double>(0.0));
    }

    void settingsNeedMedia()
    {
        auto player = playerWithSound();
        QVERIFY(!player->SetVolume(100));
        QVERIFY(!player->SetRate(100));
        QVERIFY(!player->SetBalance(0));
        QVERIFY(player->OpenMedia(tenSeconds_));
        QVERIFY(player->SetVolume(50));
        QVERIFY(player->SetRate(150));
        QVERIFY(!player->SetRate(0));   // no speed at all is refused
        QVERIFY(player->SetBalance(-250));
        QCOMPARE(player->Balance(), -100);

        player->ReleaseMedia();
        QVERIFY(!player->RunMedia());
        QVERIFY(!player->StopMedia());
        QVERIFY(!player->SetVolume(100));
        QVERIFY(!player->SeekTo(0, 0, 1, 0));
        QVERIFY(!player->Duration().has_value());
        QVERIFY(!player->CurrentPosition().has_value());
    }

    // Qt 6.4's GStreamer back end could deadlock inside setSource when given a file URL
    // (about one open in sixty under the sanitizers); each open here must come back.
    void opensAgainAndAgain()
    {
        auto player = playerWithSound();
        for (int i = 0; i < 50; ++i)
            QVERIFY(player->OpenMedia(i % 2 == 0 ? tenSeconds_ : short_));
    }

    // Opening waits in a local event loop; whatever runs there may release or replace the
    // media being opened.
    void mediaDroppedWhileOpening_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("released") << false;
        QTest::newRow("replaced") << true;
    }

    void mediaDroppedWhileOpening()
    {
        QFETCH(bool, replace);

        auto player = playerWithSound();
        bool innerOpened = false;
        QTimer::singleShot(0, [&] {
            if (replace)
                innerOpened = player->OpenMedia(short_);
            else
                player->ReleaseMedia();
        });
        QVERIFY(!player->OpenMedia(tenSeconds_));
        QCOMPARE(innerOpened, replace);
        QCOMPARE(player->Duration().has_value(), replace);
        if (replace)
            QVERIFY(player->Duration().value_or(0.0) < 2.0);
    }
};

QTEST_MAIN(QtMediaPlayerTest)
#include "QtMediaPlayerTest.moc"
