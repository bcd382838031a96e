/*
 * Makes MP3 files and reads their tags through outside programs. A tone is computed, written to a
 * temporary file and encoded by lame; tags come back as JSON from a short Python script that uses
 * mutagen. Both ways go through one helper that counts only a normal exit with code 0 as success.
 */
#include "MediaKit.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

#include <cmath>
#include <numbers>

namespace MediaKit {

namespace {

// Four bytes per frame, left sample before right: 1.5 seconds give 66150 frames or 264600 bytes.
QByteArray tonePcm(double seconds)
{
    const int frames = static_cast<int>(seconds * 44100);
    QByteArray pcm;
    pcm.reserve(frames * 4);
    for (int i = 0; i < frames; ++i) {
        const double t = i / 44100.0;
        const auto left = static_cast<qint16>(8000 * std::sin(2 * std::numbers::pi * 440 * t));
        const auto right = static_cast<qint16>(8000 * std::sin(2 * std::numbers::pi * 660 * t));
        for (qint16 sample : {left, right}) {
            // Low byte first, to match the --little-endian option given to lame.
            pcm.append(static_cast<char>(sample & 0xff));
            pcm.append(static_cast<char>((sample >> 8) & 0xff));
        }
    }
    return pcm;
}

bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also fails here, as does one still running after 60
    // seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

const char *kReadFrames = R"(
import json, sys
from mutagen.id3 import ID3
tags = ID3(sys.argv[1])
names = ("TIT2", "TPE1", "TPE2", "TALB", "TRCK", "TPOS", "TCON", "TDRC")
print(json.dumps({name: str(tags[name]) for name in names if name in tags}))
)";

} // namespace

bool makeMp3(const QString &path, double seconds)
{
    QTemporaryFile pcm;
    // lame opens the file by name, so the bytes must be flushed first. The file is removed when
    // pcm goes out of scope, after the run.
    if (!pcm.open() || pcm.write(tonePcm(seconds)) < 0 || !pcm.flush())
        return false;
    return run(QStringLiteral("/usr/bin/lame"),
               {"--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed", "--little-endian",
                "-b", "128", "-m", "j", pcm.fileName(), path});
}

QMap<QString, QString> mutagenFrames(const QString &path)
{
    QByteArray output;
    QMap<QString, QString> frames;
    if (!run(QStringLiteral("/usr/bin/python3"), {"-c", QString::fromLatin1(kReadFrames), path},
             &output))
        return frames;
    const QJsonObject object = QJsonDocument::fromJson(output).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        frames.insert(it.key(), it.value().toString());
    return frames;
}

} // namespace MediaKit
