/*
 * Wraps the outside tools for the tests: lame and mutagen are reached through AudioKit, TagLib is
 * called directly. A test creates a TempDir, has makeMp3 and mutagenTag put a file in it, and
 * compares the tag engine's view with what mutagenRead and taglibRead return. A failure of lame or
 * mutagen throws, so a broken setup ends the test, while a file TagLib can't open comes back with
 * valid left false. Text is handed back as UTF-8, so the values compare directly.
 */
#include "ReferenceTools.h"

#include "support/AudioKit.h"

#include <QFile>

#include <mpegfile.h>
#include <tag.h>
#include <tpropertymap.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace reftools {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-tags-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy;
    // afterwards the buffer holds the real name.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempDir::~TempDir()
{
    // A destructor must not throw, so both calls report into an error code. Owner rights are added
    // first because a test may have taken them from the folder, which would block the removal.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

namespace {

QString qpath(const std::filesystem::path &path)
{
    return QFile::decodeName(path.c_str());
}

} // namespace

void makeMp3(const std::filesystem::path &mp3, double seconds, const std::vector<std::string> &lameOptions)
{
    QStringList options;
    for (const std::string &option : lameOptions)
        options.append(QString::fromStdString(option));
    if (!AudioKit::makeMp3(qpath(mp3), {.seconds = seconds, .lameOptions = options}))
        throw std::runtime_error("lame could not make " + mp3.string());
}

void mutagenTag(const std::string &recipe, const std::filesystem::path &file)
{
    if (!AudioKit::tag(QString::fromStdString(recipe), qpath(file)))
        throw std::runtime_error("mutagen could not tag " + file.string() + " as " + recipe);
}

std::map<std::string, std::string> mutagenRead(const std::filesystem::path &file)
{
    const QMap<QString, QString> dump = AudioKit::dump(qpath(file));
    // An empty dump counts as a failure here, not as an untagged file.
    if (dump.isEmpty())
        throw std::runtime_error("mutagen could not read " + file.string());
    std::map<std::string, std::string> values;
    for (auto it = dump.begin(); it != dump.end(); ++it)
        values[it.key().toStdString()] = it.value().toStdString();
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
    // A property the file lacks leaves its string empty.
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
    // A range of 100000 bytes is read as 65536 and then 34464. A short read at the end of the file
    // stops the loop with length still above zero, which throws below; an empty range returns the
    // starting value.
    while (length > 0 && in) {
        const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(length, buffer.size()));
        in.read(buffer.data(), want);
        const std::streamsize got = in.gcount();
        if (got <= 0)
            break;
        for (std::streamsize i = 0; i < got; ++i) {
            // The cast keeps a byte such as 0xFF from being sign-extended, which would flip the
            // hash's upper bits.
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
