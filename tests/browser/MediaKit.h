#pragma once

#include <QMap>
#include <QString>

// Real MP3 files made by lame, and what mutagen reads back from them.
namespace MediaKit {

// Encodes `seconds` of a stereo tone at 44.1 kHz, 128 kbit/s joint stereo; returns false
// when lame fails.
bool makeMp3(const QString &path, double seconds);

// The ID3v2 text frames mutagen reads (TIT2, TPE1, TPE2, TALB, TRCK, TPOS, TCON, TDRC);
// an empty map when mutagen cannot read the file.
QMap<QString, QString> mutagenFrames(const QString &path);

} // namespace MediaKit
