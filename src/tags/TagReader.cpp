/*
 * Runs the tag readers over one source, each adding to the same fields, while the audio region
 * narrows from both ends. What remains between the tags goes to the frame search.
 */
#include "TagReader.h"

#include "GenreTable.h"
#include "Id3v1Tag.h"
#include "Id3v2Reader.h"
#include "Lyrics3Tag.h"
#include "MpegFrameFinder.h"

TagReadResult TagReader::read(ByteSource &source)
{
    TagReadResult result;
    result.fields.GenreID = GenreTable::kOther;

    const Id3v2Reader::Result v2 = Id3v2Reader::read(source, result.fields);
    result.status.ID3v2Exists = v2.exists;
    result.status.id3v2Version = v2.version;

    const std::uint64_t size = source.size();
    std::uint64_t audioEnd = size;
    Bytes v1;
    // The ID3v1 tag is located first because the Lyrics3 search starts from where it begins, but
    // it is applied after Lyrics3.
    if (size >= Id3v1Tag::kSize) {
        v1 = source.read(size - Id3v1Tag::kSize, Id3v1Tag::kSize);
        // The size test also guards the fixed-size span built from v1 below.
        if (v1.size() == Id3v1Tag::kSize && Id3v1Tag::isTag(v1)) {
            result.status.ID3v1Exists = true;
            audioEnd = size - Id3v1Tag::kSize;
        }
    }

    const Lyrics3Tag::ReadResult lyrics = Lyrics3Tag::read(source, audioEnd, result.fields);
    result.status.Lyrics3v1Exists = lyrics.v1Exists;
    result.status.Lyrics3v2Exists = lyrics.v2Exists;
    result.status.lyricsTimeStamps = lyrics.timeStamps;
    audioEnd = lyrics.audioEnd;

    if (result.status.ID3v1Exists)
        Id3v1Tag::apply(std::span<const std::uint8_t, Id3v1Tag::kSize>(v1.data(), Id3v1Tag::kSize), result.fields);

    result.status.mpeg = MpegFrameFinder::find(source, v2.audioStart, audioEnd);
    return result;
}
