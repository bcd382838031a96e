// Reads the same fields of the same files with our tag engine and with TagLib, and prints both
// times and their ratio.  Usage: tags_bench DIR [ROUNDS] [--cold]
// --cold empties the page cache before each timed run (needs root), so the disk reads count.
#include "tags/Id3Tag.h"

#include <mpegfile.h>
#include <tag.h>
#include <tpropertymap.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A checksum of what was read, so neither reader's work can be skipped.
std::size_t ours(const std::vector<std::string> &files)
{
    // The sizes go into one sum that main keeps and tests at the end, so the field reads have a
    // visible result.
    std::size_t sum = 0;
    for (const std::string &file : files) {
        const Id3Tag tag(file);
        sum += tag.Title.size() + tag.Artist.size() + tag.Album.size() + tag.Band.size() + tag.TrackNumber.size()
            + tag.DiscNumber.size() + tag.Year.size() + tag.Genre.size() + static_cast<std::size_t>(tag.Length());
    }
    return sum;
}

// The total need not equal that of ours: TagLib counts characters of its own strings, and a track
// or year that is not set comes back as 0 and still adds one for the text "0".
std::size_t taglib(const std::vector<std::string> &files)
{
    std::size_t sum = 0;
    for (const std::string &file : files) {
        // The second argument asks for the audio properties, which the length below needs. Without
        // it the comparison would leave out the frame search.
        TagLib::MPEG::File mpeg(file.c_str(), true, TagLib::AudioProperties::Average);
        if (const TagLib::Tag *tag = mpeg.tag()) {
            const TagLib::PropertyMap properties = mpeg.properties();
            sum += tag->title().size() + tag->artist().size() + tag->album().size() + tag->genre().size()
                + std::to_string(tag->track()).size() + std::to_string(tag->year()).size()
                + properties["ALBUMARTIST"].toString().size() + properties["DISCNUMBER"].toString().size();
        }
        // Outside the tag check, so a file without tags still adds its length.
        if (mpeg.audioProperties())
            sum += static_cast<std::size_t>(mpeg.audioProperties()->lengthInSeconds());
    }
    return sum;
}

// The sync comes first because the kernel drops only clean pages; unwritten ones would stay in
// memory.
bool dropCaches()
{
    ::sync();
    std::FILE *control = std::fopen("/proc/sys/vm/drop_caches", "w");
    if (!control)
        return false;
    // The text may stay in the stdio buffer until the close, so a refused write can first show up
    // in fclose. Calling fclose first in the return also closes the file when fputs failed.
    const bool ok = std::fputs("3\n", control) >= 0;
    return std::fclose(control) == 0 && ok;
}

template <typename Reader>
double seconds(Reader reader, const std::vector<std::string> &files, std::size_t &sum, bool cold)
{
    // The caches are emptied before the clock starts, so that work is not counted in either
    // reader's time.
    if (cold && !dropCaches()) {
        std::fprintf(stderr, "--cold needs root (writes /proc/sys/vm/drop_caches)\n");
        std::exit(1);
    }
    const auto start = Clock::now();
    sum = reader(files);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [ROUNDS]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> files;
    for (const auto &entry : fs::directory_iterator(argv[1])) {
        if (entry.path().extension() == ".mp3")
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting gives both readers and every run the same order.
    std::sort(files.begin(), files.end());
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const bool cold = argc > 3 && std::string(argv[3]) == "--cold";

    // The start value is far above a real run, so the first round replaces it.
    double best[2] = {1e9, 1e9};
    std::size_t sums[2] = {0, 0};
    for (int round = 0; round < rounds; ++round) {
        best[0] = std::min(best[0], seconds(ours, files, sums[0], cold));
        best[1] = std::min(best[1], seconds(taglib, files, sums[1], cold));
    }
    std::printf("files: %zu (best of %d rounds, %s cache)\n", files.size(), rounds, cold ? "cold" : "warm");
    std::printf("velmora tag engine: %.3f s\n", best[0]);
    std::printf("TagLib:             %.3f s\n", best[1]);
    std::printf("ratio (ours / TagLib): %.2f\n", best[0] / best[1]);
    // Files that yielded nothing at all from our engine make the run fail; an empty folder does
    // not.
    return sums[0] == 0 && !files.empty() ? 1 : 0;
}
