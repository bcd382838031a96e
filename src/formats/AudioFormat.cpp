/*
 * Maps extensions to formats by exact comparison, so "FLAC" in upper case gives Other.
 */
#include "AudioFormat.h"

AudioFormat AudioFormatOfExtension(const QString &ext)
{
    if (ext == QLatin1String("mp3"))
        return AudioFormat::Mp3;
    if (ext == QLatin1String("flac"))
        return AudioFormat::Flac;
    if (ext == QLatin1String("ogg") || ext == QLatin1String("oga"))
        return AudioFormat::OggVorbis;
    if (ext == QLatin1String("opus"))
        return AudioFormat::Opus;
    if (ext == QLatin1String("m4a") || ext == QLatin1String("mp4") || ext == QLatin1String("aac"))
        return AudioFormat::Mp4;
    if (ext == QLatin1String("wma"))
        return AudioFormat::Wma;
    if (ext == QLatin1String("wav"))
        return AudioFormat::Wav;
    return AudioFormat::Other;
}

bool IsTagLibFormat(AudioFormat format)
{
    // Written as an exclusion, so a format added to the enum counts as a TagLib one until it is
    // named here.
    return format != AudioFormat::Mp3 && format != AudioFormat::Other;
}
