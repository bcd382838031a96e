// The reference for the scan benchmarks: walks a tree and reads the tags intake reads with
// TagLib, the way a plain scanner would, from the files with the given extension (mp3 when
// none is given). Prints the number of files and of tagged ones among them.
//   taglib_scan_reference DIR [EXTENSION]
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: taglib_scan_reference DIR [EXTENSION]\n");
        return 2;
    }
    const std::string extension = std::string(".") + (argc == 3 ? argv[2] : "mp3");
    long files = 0;
    long tagged = 0;
    std::size_t textBytes = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(argv[1], error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file())
            continue;
        ++files;
        if (it->path().extension() != extension)
            continue;
        TagLib::FileRef ref(it->path().c_str(), false);
        if (ref.isNull() || !ref.tag())
            continue;
        const TagLib::Tag *tag = ref.tag();
        const TagLib::PropertyMap properties = ref.file()->properties();
        textBytes += tag->title().size() + tag->artist().size() + tag->album().size()
                     + tag->genre().size() + properties["ALBUMARTIST"].toString().size()
                     + properties["DISCNUMBER"].toString().size() + std::to_string(tag->track()).size()
                     + std::to_string(tag->year()).size();
        ++tagged;
        (void)std::filesystem::file_size(it->path(), error);
    }
    std::printf("files %ld, tagged %ld, text %zu\n", files, tagged, textBytes);
    return 0;
}
