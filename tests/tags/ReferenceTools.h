#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The independent tools the tag engine is checked against, for its plain C++ tests: lame makes
// real MP3 files, mutagen tags them and reads them back, TagLib reads them back.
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

// A tone encoded by lame (tests/support/AudioKit.h); lameOptions such as {"-b", "128"}.
void makeMp3(const std::filesystem::path &mp3, double seconds, const std::vector<std::string> &lameOptions);

// Tags a file with one of the recipes of audio_tool.py; throws when mutagen fails.
void mutagenTag(const std::string &recipe, const std::filesystem::path &file);
// What mutagen reads (AudioKit::dump), by key.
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
