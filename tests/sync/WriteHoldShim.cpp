// Preloaded into the program under test: holds the copy of a large track at a known point.
// The second write to one of the sync's temporary copies (the first chunk is on the player
// already) waits until the test lets it go: it creates VELMORA_TEST_HOLD_DIR/held, then waits
// for VELMORA_TEST_HOLD_DIR/release. Only the first such write is held.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isTemporaryCopy(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    const char *name = std::strrchr(path, '/');
    return name && std::strncmp(name + 1, ".velmora-partial-", 17) == 0;
}

bool exists(const std::string &path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

void holdOnce(int fd)
{
    static std::atomic<bool> done{false};
    static int lastFd = -1;
    const char *folder = std::getenv("VELMORA_TEST_HOLD_DIR");
    if (!folder || done || !isTemporaryCopy(fd))
        return;
    // The first write to a temporary copy goes through; the next one to the same copy waits.
    if (fd != lastFd) {
        lastFd = fd;
        return;
    }
    done = true;
    const std::string held = std::string(folder) + "/held";
    const std::string release = std::string(folder) + "/release";
    if (FILE *marker = std::fopen(held.c_str(), "w"))
        std::fclose(marker);
    // Bounded: a test that never lets go ends with the copy going on.
    for (int i = 0; i < 12000 && !exists(release); ++i)
        ::usleep(10000);
}

} // namespace

extern "C" ssize_t write(int fd, const void *buffer, size_t count)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const Write next = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    holdOnce(fd);
    return next(fd, buffer, count);
}
