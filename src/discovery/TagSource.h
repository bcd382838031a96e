#pragma once

#include <QString>

#include <optional>

// The tag values intake and the re-read take from an MP3 file.
struct TagFields {
    // The file has an ID3v1 or an ID3v2 tag (either is enough).
    bool tagged = false;
    QString Title;
    QString TrackNumber;
    QString Band;  // the album artist
    QString Artist;
    QString Album;
    QString Genre;
    QString DiscNumber;
    QString Year;
    // The file's size as the read found it; none when the reader does not say.
    std::optional<qint64> fileSize;
};

// Reads a file's tags. Tests hand intake a fake one.
class TagSource {
public:
    virtual ~TagSource() = default;
    // The file's tag values; none when the file cannot be opened for reading.
    virtual std::optional<TagFields> Read(const QString &path) = 0;
};
