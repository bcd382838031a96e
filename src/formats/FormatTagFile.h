#pragma once

#include "AudioFormat.h"
#include "FormatTags.h"

#include <QString>

#include <optional>

// Tags of FLAC, Ogg Vorbis, Opus, MP4/M4A, WMA and WAV files, read and written with TagLib.
// A write never leaves a half-written file: TagLib edits a complete copy beside the file,
// which then replaces it with the file's owner, permissions and times.
class FormatTagFile {
public:
    // The file's fields and figures; none when the file cannot be opened at all. A file that
    // opens but that TagLib cannot make sense of reads as not readable.
    static std::optional<FormatTags> Read(const QString &path);
    // As Read, without the codec's figures (they stay 0): the library keeps none of them, and
    // the audio properties are a good part of the cost of reading a small file.
    static std::optional<FormatTags> ReadFields(const QString &path);

    // Writes the eight text fields (an empty one is removed); "" on success, else the reason.
    static QString Write(const QString &path, const FormatTags &values);
};
