/*
 * Makes a real MP3 for tests by computing a tone as 16-bit samples, writing them to a raw file and
 * running lame on it. The bytes must agree with the arguments, since raw PCM has no header to
 * describe itself.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cmath>

// Encodes `seconds` of a 440 Hz tone with lame into mp3Path; the raw PCM goes beside it.
// Returns false when lame is missing or fails.
inline bool makeLameMp3(const QString &mp3Path, double seconds, const QString &kiloHertz,
                        int channels)
{
    const double rate = kiloHertz.toDouble() * 1000.0;
    // A frame is one sample for each channel: half a second at "44.1" gives 0.5 * 44100 = 22050
    // frames.
    const auto frames = static_cast<qint64>(std::llround(seconds * rate));
    QByteArray pcm;
    pcm.reserve(static_cast<qsizetype>(frames * channels * 2));
    for (qint64 i = 0; i < frames; ++i) {
        const auto sample =
            static_cast<qint16>(8000.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / rate));
        for (int c = 0; c < channels; ++c) {
            // Low byte first, as lame expects raw input: 8000 is 0x1F40 and is written as 40 1F.
            // Each channel gets the same sample.
            pcm.append(static_cast<char>(sample & 0xff));
            pcm.append(static_cast<char>((sample >> 8) & 0xff));
        }
    }
    const QString raw = mp3Path + QStringLiteral(".pcm");
    QFile file(raw);
    if (!file.open(QIODevice::WriteOnly) || file.write(pcm) != pcm.size())
        return false;
    file.close();

    QStringList args{QStringLiteral("--silent"), QStringLiteral("-r"), QStringLiteral("-s"),
                     kiloHertz, QStringLiteral("--bitwidth"), QStringLiteral("16")};
    // Without this lame would read the single channel as interleaved stereo.
    if (channels == 1)
        args << QStringLiteral("-m") << QStringLiteral("m");
    args << raw << mp3Path;
    QProcess lame;
    lame.start(QStringLiteral(VELMORA_LAME), args);
    return lame.waitForFinished(60000) && lame.exitStatus() == QProcess::NormalExit
           && lame.exitCode() == 0;
}
