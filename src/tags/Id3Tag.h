#pragma once

#include "Id3Fields.h"
#include "TagStatus.h"
#include "TagWriteResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The tag engine for one MP3 file: reads its ID3v2 tag, its Lyrics3 and ID3v1 tags and its
// first MPEG audio frame.
//
// Use one instance per file. SetFileName() reads everything at once; then read the tag
// properties (public members inherited from Id3Fields: Title, Artist, Band, Album, Year,
// TrackNumber, DiscNumber, Genre, GenreID, Comments, ...), the four flags and the MPEG
// properties. All text is UTF-8.
//
// Where a property comes from: an ID3v2 value always wins; a Lyrics3 value counts only where
// the ID3v2 tag gave none, an ID3v1 value only where neither did. GenreID is 12 ("Other")
// unless the ID3v2 genre names a number, as in "(17)Rock", or else the ID3v1 genre byte
// supplies one.
//
// Reading never fails: a file that can't be opened reads as empty (every property at its
// reset value, all flags false, MPEG properties as for a file without frames).
//
// Changing a property changes only the value in memory; it holds until the next read.
// UpdateID3Tags() writes the properties into the file, DeleteID3Tags() strips all tags. Both
// replace the file atomically and report a failure instead of harming the file.
// Plain C++, no Qt; not thread-safe per instance, independent instances are.
class Id3Tag : public Id3Fields {
public:
    // A new instance: every text empty, GenreID 0, all flags false.
    Id3Tag() = default;
    // Same as SetFileName(fileName).
    explicit Id3Tag(const std::string &fileName);

    // The name of a genre number (0 to 125); empty text for any other number.
    static std::string GenreName(int genreId);
    // The number of the genre whose name matches text, ignoring case, spaces, "/", "-",
    // "+", "&" and " and " ("rock and roll" gives 78); 12 when none matches.
    static int ToGenreID(std::string_view text);

    // The path of the file; assigning it reads the file at once.
    const std::string &FileName() const { return fileName_; }
    void SetFileName(const std::string &fileName);
    // Reads the file named by FileName() again; properties set since are replaced.
    void RefreshID3Tags();
    // Reads bytes held in memory as if they were the whole file (FileName() stays).
    void ReadFromBytes(std::span<const std::uint8_t> bytes);

    // Whether the last read could open the file (one that could not reads as empty), and
    // the file's size as it was opened.
    bool FileOpened() const { return status_.fileOpened; }
    std::uint64_t OpenedFileSize() const { return status_.fileSize; }
    // Which tags the last read found.
    bool ID3v1Exists() const { return status_.ID3v1Exists; }
    bool ID3v2Exists() const { return status_.ID3v2Exists; }
    bool Lyrics3v1Exists() const { return status_.Lyrics3v1Exists; }
    bool Lyrics3v2Exists() const { return status_.Lyrics3v2Exists; }
    // Major version of the ID3v2 tag last read (2, 3, 4), 0 without one.
    int ID3v2Version() const { return status_.id3v2Version; }

    // The first MPEG audio frame. MPEGVersion: 0 MPEG-2.5, 1 reserved, 2 MPEG-1, 3 MPEG-2.
    // Layer: 0 reserved, 1 Layer III, 2 Layer II, 3 Layer I. ChannelMode: 0 stereo, 1 joint
    // stereo, 2 dual channel, 3 single channel. Encoding: 1 variable bit rate, 0 constant.
    // SamplingRateFrequency in Hz, BitRate in bits per second, FrameSize in bytes, Length in
    // seconds; Length is 0 when the file has no measurable audio.
    int MPEGVersion() const { return status_.mpeg.MPEGVersion(); }
    int Layer() const { return status_.mpeg.Layer(); }
    int ChannelMode() const { return status_.mpeg.ChannelMode(); }
    int Padding() const { return status_.mpeg.Padding(); }
    int Encoding() const { return status_.mpeg.Encoding(); }
    int SamplingRateFrequency() const { return status_.mpeg.SamplingRateFrequency(); }
    double BitRate() const { return status_.mpeg.BitRate(); }
    double FrameSize() const { return status_.mpeg.FrameSize(); }
    int FrameSamples() const { return status_.mpeg.FrameSamples(); }
    double Length() const { return status_.mpeg.Length(); }

    // Writes the current properties into FileName(): the ID3v2 tag is rewritten in place of
    // the old one (frames the engine doesn't manage, and frames it can't decode, stay byte
    // for byte; a file without one gets an ID3v2.3 tag), a Lyrics3v2 block carries a Title,
    // Artist or Album longer than 30 characters, and an ID3v1 tag ends the file. The audio
    // bytes are never changed. The new file is built beside the old one and renamed over it,
    // keeping owner, group, permissions and access/modification times. A file the user may
    // not write fails with "read-only file", one whose owner or group can't be kept fails
    // too. On failure the file is untouched and the result says why; a file that doesn't
    // exist is never created. Properties and flags stay as they were, except ID3v2Version(),
    // which becomes the version written.
    TagWriteResult UpdateID3Tags();

    // Resets the properties and flags as a read of an untagged file would (the MPEG
    // properties stay), then strips the ID3v2, Lyrics3 and ID3v1 tags from the file, leaving
    // exactly its audio. Fails as UpdateID3Tags() does.
    TagWriteResult DeleteID3Tags();

private:
    void ReadTags();

    std::string fileName_;
    TagStatus status_;
};
