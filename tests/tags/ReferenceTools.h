#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// The independent tools the tag engine is checked against: lame makes real MP3 files,
// mutagen tags them and reads them back, TagLib reads them back.
namespace reftools {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs a shell command; returns its standard output, or throws when it fails.
std::string run(const std::string &command);
std::string quote(const std::string &text);

// 16-bit stereo 44.1 kHz PCM of two sine tones.
void makePcm(double seconds, const std::filesystem::path &out);
// Encodes PCM to MP3 with lame; options such as "-b 128" or "-V 4".
void encodeMp3(const std::filesystem::path &pcm, const std::filesystem::path &mp3, const std::string &options);

// Tags a file with one of the recipes of mutagen_tool.py.
void mutagenTag(const std::string &recipe, const std::filesystem::path &file);
// What mutagen reads: TIT2, TPE1, TALB, TPE2, TRCK, TPOS, YEAR, GENRE, COMM, WOAR, LENGTH,
// VERSION, and FRAMES (the IDs of the ID3v2 frames as stored, comma-separated).
std::map<std::string, std::string> mutagenRead(const std::filesystem::path &file);

// What TagLib reads.
struct TaglibView {
    std::string title, artist, album, albumArtist, genre, comment, disc, artistUrl;
    unsigned track = 0;
    unsigned year = 0;
    double lengthSeconds = 0;
    bool valid = false;
};
TaglibView taglibRead(const std::filesystem::path &file);

// A fingerprint (FNV-1a, 64 bits) of a byte range of a file: enough to tell changed bytes.
std::uint64_t checksum(const std::filesystem::path &file, std::uint64_t offset, std::uint64_t length);
std::uint64_t fileSize(const std::filesystem::path &file);

} // namespace reftools
