#pragma once

#include <QString>

// The audio formats the program knows by extension. MP3 is read by our own tag engine; the
// others through TagLib, and they can be converted for a player that does not play them.
enum class AudioFormat { Mp3, Flac, OggVorbis, Opus, Mp4, Wma, Wav, Other };

// The format of a lower-case extension ("flac", "ogg", "m4a", ...); Other for anything else.
AudioFormat AudioFormatOfExtension(const QString &ext);

// Read through TagLib (and so convertible): every known format but MP3.
bool IsTagLibFormat(AudioFormat format);
