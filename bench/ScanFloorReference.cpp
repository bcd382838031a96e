// The I/O floor for a scan: walks a tree and, for each file, reads its first 64 KiB and its
// last 8 KiB (where the tags live) and writes one line to standard output.
//   scan_floor_reference DIR > LIST
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr off_t kHead = 64 * 1024;
constexpr off_t kTail = 8 * 1024;

// Owns one open file.
class OpenFile {
public:
    explicit OpenFile(const char *path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads the head and the tail of one file; false when it cannot be opened.
bool readEnds(const char *path, std::vector<unsigned char> &buffer, off_t &size, unsigned &sum)
{
    const OpenFile file(path);
    struct stat st {};
    if (file.fd() < 0 || ::fstat(file.fd(), &st) != 0)
        return false;
    size = st.st_size;
    const ssize_t head = ::pread(file.fd(), buffer.data(), static_cast<size_t>(kHead), 0);
    const ssize_t tail = ::pread(file.fd(), buffer.data() + kHead, static_cast<size_t>(kTail),
                                 std::max<off_t>(0, size - kTail));
    // A byte sum of what was read, so that the line depends on the data.
    sum = 0;
    for (ssize_t i = 0; i < std::max<ssize_t>(head, 0); ++i)
        sum += buffer[static_cast<size_t>(i)];
    for (ssize_t i = 0; i < std::max<ssize_t>(tail, 0); ++i)
        sum += buffer[static_cast<size_t>(kHead + i)];
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: scan_floor_reference DIR\n");
        return 2;
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(kHead + kTail));
    long files = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(argv[1], error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file())
            continue;
        off_t size = 0;
        unsigned sum = 0;
        if (!readEnds(it->path().c_str(), buffer, size, sum))
            continue;
        std::printf("%s|%lld|%u\n", it->path().c_str(), static_cast<long long>(size), sum);
        ++files;
    }
    std::fprintf(stderr, "files %ld\n", files);
    return 0;
}
