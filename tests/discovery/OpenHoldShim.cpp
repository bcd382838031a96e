// Preloaded into a program under test: the open of one file never returns, as a read from a
// dead network share or a failing disk hangs. VELMORA_TEST_HOLD_OPEN names the file;
// VELMORA_TEST_HOLD_MARK names a file made when the open is held, so the test knows the
// program has reached that point.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

void holdIfAsked(const char *path)
{
    const char *held = std::getenv("VELMORA_TEST_HOLD_OPEN");
    if (!held || !path || std::strcmp(path, held) != 0)
        return;
    if (const char *mark = std::getenv("VELMORA_TEST_HOLD_MARK")) {
        // Straight to the kernel: this shim's own open must not be entered again.
        const long fd = ::syscall(SYS_openat, AT_FDCWD, mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(static_cast<int>(fd));
    }
    for (;;)
        ::pause();
}

template <typename Open>
int forward(const char *name, const char *path, int flags, va_list args)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
        mode = static_cast<mode_t>(va_arg(args, int));
    holdIfAsked(path);
    const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, name));
    return real ? real(path, flags, mode) : -1;
}

using OpenCall = int (*)(const char *, int, ...);

} // namespace

extern "C" int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = forward<OpenCall>("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = forward<OpenCall>("open64", path, flags, args);
    va_end(args);
    return fd;
}
