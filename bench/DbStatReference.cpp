// The floor for loading a library: reads Db.txt, keeps every line (the text a library must
// hold) and stats the path that starts each one. Prints the entries and how many exist.
//   db_stat_reference DB.TXT
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: db_stat_reference DB.TXT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> entries;
    long present = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos)
            continue;  // the version line
        struct stat st {};
        if (::stat(line.substr(0, bar).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ++present;
        entries.push_back(std::move(line));
    }
    std::printf("entries %zu, present %ld\n", entries.size(), present);
    return 0;
}
