#include "ReferenceTools.h"

#include <mpegfile.h>
#include <tag.h>
#include <tpropertymap.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace reftools {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-tags-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string quote(const std::string &text)
{
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string run(const std::string &command)
{
    struct Closer {
        void operator()(FILE *f) const { ::pclose(f); }
    };
    FILE *raw = ::popen(command.c_str(), "r");
    if (!raw)
        throw std::runtime_error("cannot run: " + command);
    std::unique_ptr<FILE, Closer> pipe(raw);
    std::string out;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), got);
    const int status = ::pclose(pipe.release());
    if (status != 0)
        throw std::runtime_error("command failed: " + command);
    return out;
}

static std::string tool()
{
    return std::string("/usr/bin/python3 ") + quote(VELMORA_TAGS_TEST_DIR "/mutagen_tool.py");
}

void makePcm(double seconds, const std::filesystem::path &out)
{
    run(tool() + " pcm " + std::to_string(seconds) + " " + quote(out.string()));
}

void encodeMp3(const std::filesystem::path &pcm, const std::filesystem::path &mp3, const std::string &options)
{
    run("lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian " + options + " " + quote(pcm.string()) + " "
        + quote(mp3.string()) + " 2>/dev/null");
}

void mutagenTag(const std::string &recipe, const std::filesystem::path &file)
{
    run(tool() + " tag " + recipe + " " + quote(file.string()));
}

static std::string unhex(const std::string &hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::map<std::string, std::string> mutagenRead(const std::filesystem::path &file)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(run(tool() + " dump " + quote(file.string())));
    std::string line;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos)
            values[line.substr(0, tab)] = unhex(line.substr(tab + 1));
    }
    return values;
}

TaglibView taglibRead(const std::filesystem::path &file)
{
    TaglibView view;
    TagLib::MPEG::File mpeg(file.c_str());
    if (!mpeg.isValid() || !mpeg.tag())
        return view;
    view.valid = true;
    const TagLib::Tag *tag = mpeg.tag();
    view.title = tag->title().to8Bit(true);
    view.artist = tag->artist().to8Bit(true);
    view.album = tag->album().to8Bit(true);
    view.genre = tag->genre().to8Bit(true);
    view.comment = tag->comment().to8Bit(true);
    view.track = tag->track();
    view.year = tag->year();
    const TagLib::PropertyMap properties = mpeg.properties();
    if (properties.contains("ALBUMARTIST"))
        view.albumArtist = properties["ALBUMARTIST"].toString().to8Bit(true);
    if (properties.contains("DISCNUMBER"))
        view.disc = properties["DISCNUMBER"].toString().to8Bit(true);
    if (properties.contains("ARTISTWEBPAGE"))
        view.artistUrl = properties["ARTISTWEBPAGE"].toString().to8Bit(true);
    if (mpeg.audioProperties())
        view.lengthSeconds = mpeg.audioProperties()->lengthInMilliseconds() / 1000.0;
    return view;
}

std::uint64_t fileSize(const std::filesystem::path &file)
{
    return std::filesystem::file_size(file);
}

std::uint64_t checksum(const std::filesystem::path &file, std::uint64_t offset, std::uint64_t length)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::uint64_t hash = 1469598103934665603ull;
    std::array<char, 65536> buffer{};
    while (length > 0 && in) {
        const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(length, buffer.size()));
        in.read(buffer.data(), want);
        const std::streamsize got = in.gcount();
        if (got <= 0)
            break;
        for (std::streamsize i = 0; i < got; ++i) {
            hash ^= static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]);
            hash *= 1099511628211ull;
        }
        length -= static_cast<std::uint64_t>(got);
    }
    if (length != 0)
        throw std::runtime_error("checksum range past the end of " + file.string());
    return hash;
}

} // namespace reftools
