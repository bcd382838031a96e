#pragma once

#include "formats/FormatTags.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TrackInfo;
class Id3Tag;

// The entry editor's view of a file's tags: MP3 through the program's tag engine, the other
// audio formats through TagLib. Opens one file, shows its audio figures, and writes an
// entry's eight fields into its tags.
class EntryTags {
public:
    EntryTags();
    ~EntryTags();
    EntryTags(const EntryTags &) = delete;
    EntryTags &operator=(const EntryTags &) = delete;

    // Reads the file's tags and audio figures.
    void SetFileName(const QString &fileName);
    QString FileName() const;

    double Length() const;
    // The MPEG figures of an MP3 (0 for the other formats).
    int MPEGVersion() const;
    int Layer() const;
    int ChannelMode() const;
    double BitRate() const;
    int SamplingRateFrequency() const;
    // The text of the editor's "MPEG Info" box: the MPEG figures, or the codec's own.
    QString InfoText() const;

    // Album artist (as Band), artist, album, track, title, genre, disc and year of the entry.
    void SetValues(const TrackInfo &track);
    // Writes the tags; false when the file kept its old tags (LastError says why).
    bool UpdateID3Tags();
    const QString &LastError() const { return lastError_; }

    // The genre names in code order, 0 to 125.
    static QStringList GenreNames();

private:
    std::unique_ptr<Id3Tag> tag_;
    // Set while the file is one of the formats read through TagLib.
    std::optional<FormatTags> other_;
    QString fileName_;
    QString lastError_;
};
