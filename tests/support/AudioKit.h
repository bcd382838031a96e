#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// Real audio files made by lame or GStreamer, tagged and read back by mutagen
// (tests/support/audio_tool.py): the independent tools the program is checked against.
namespace AudioKit {

// A tone encoded by lame: 440 Hz, plus 554 Hz on the right in stereo.
struct Mp3Spec {
    double seconds = 1.0;
    QString kiloHertz = QStringLiteral("44.1");
    int channels = 2;
    QStringList lameOptions = {};  // such as "-b", "128" or "-V", "4"
};

// False when lame is missing or fails.
bool makeMp3(const QString &path, const Mp3Spec &spec);

// FORMAT is flac, ogg, opus, m4a, wav or mp3 (through GStreamer); tags are "key=value" with
// mutagen's easy keys.
bool make(const QString &format, const QString &path, double seconds, const QStringList &tags = {});

// Tags an MP3 with one of audio_tool.py's recipes.
bool tag(const QString &recipe, const QString &path);

// What mutagen reads from an MP3: TIT2, TPE1, TALB, TPE2, TRCK, TPOS, TCON (each frame's first
// text), YEAR, GENRE, COMM, WOAR, APIC, LENGTH, VERSION and FRAMES (the IDs of the ID3v2
// frames as stored, comma-separated); empty when mutagen cannot read it.
QMap<QString, QString> dump(const QString &path);

// Any format's tags (easy keys) and "length" as mutagen reads them; empty when it cannot.
QJsonObject read(const QString &path);

// The tags most format tests give their files.
const QStringList &standardTags();

} // namespace AudioKit
