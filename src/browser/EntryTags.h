#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TrackInfo;
class Id3Tag;

// The entry editor's view of the tag engine: open one MP3 file, show its MPEG properties,
// and write an entry's eight fields into its tags.
class EntryTags {
public:
    EntryTags();
    ~EntryTags();
    EntryTags(const EntryTags &) = delete;
    EntryTags &operator=(const EntryTags &) = delete;

    // Reads the file's tags and first audio frame.
    void SetFileName(const QString &fileName);
    QString FileName() const;

    double Length() const;
    int MPEGVersion() const;
    int Layer() const;
    int ChannelMode() const;
    double BitRate() const;
    int SamplingRateFrequency() const;

    // Album artist (as Band), artist, album, track, title, genre, disc and year of the entry.
    void SetValues(const TrackInfo &track);
    // Writes the tags; false when the file kept its old tags (LastError says why).
    bool UpdateID3Tags();
    const QString &LastError() const { return lastError_; }

    // The genre names in code order, 0 to 125.
    static QStringList GenreNames();

private:
    std::unique_ptr<Id3Tag> tag_;
    QString lastError_;
};
