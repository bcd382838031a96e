// Preloaded into a program under test: makes readdir fail with EIO in one folder, as a failing
// disk or a card pulled out does. VELMORA_TEST_READDIR_EIO names the folder;
// VELMORA_TEST_READDIR_EIO_AFTER says how many entries of each listing get through first.
#include <dirent.h>
#include <dlfcn.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The folder a listing reads, by its descriptor.
bool failsHere(DIR *dir)
{
    const char *target = std::getenv("VELMORA_TEST_READDIR_EIO");
    if (!target || !dir)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", ::dirfd(dir));
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    char real[PATH_MAX];
    if (length < 0 || !::realpath(target, real))
        return false;
    path[length] = '\0';
    return std::strcmp(path, real) == 0;
}

// Entries of the current listing of that folder so far; a listing at its start (a new DIR,
// perhaps at the address of the last one) starts again at 0.
bool refuseNext(DIR *dir)
{
    static DIR *current = nullptr;
    static long given = 0;
    if (!failsHere(dir))
        return false;
    if (dir != current || ::telldir(dir) == 0) {
        current = dir;
        given = 0;
    }
    const char *after = std::getenv("VELMORA_TEST_READDIR_EIO_AFTER");
    if (given < (after ? std::atol(after) : 0)) {
        ++given;
        return false;
    }
    return true;
}

template <typename Entry>
Entry *forward(const char *name, DIR *dir)
{
    // The checks must not leave an errno behind: readdir's caller reads it at the end.
    const int saved = errno;
    const bool refuse = refuseNext(dir);
    errno = refuse ? EIO : saved;
    if (refuse)
        return nullptr;
    using Real = Entry *(*)(DIR *);
    const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, name));
    return real ? real(dir) : nullptr;
}

} // namespace

extern "C" dirent *readdir(DIR *dir)
{
    return forward<dirent>("readdir", dir);
}

extern "C" dirent64 *readdir64(DIR *dir)
{
    return forward<dirent64>("readdir64", dir);
}
