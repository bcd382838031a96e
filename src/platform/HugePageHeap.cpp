#include "HugePageHeap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr const char *kTunables = "GLIBC_TUNABLES";
constexpr const char *kHugePages = "glibc.malloc.hugetlb";

// The kernel can give huge pages to memory that asks for them ("always" or "madvise").
bool kernelOffersHugePages()
{
    std::FILE *file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
    if (!file)
        return false;
    char mode[128] = {};
    const bool read = std::fgets(mode, sizeof mode, file) != nullptr;
    std::fclose(file);
    return read && std::strstr(mode, "[never]") == nullptr;
}

} // namespace

void HugePageHeap::Enable(char *argv[])
{
    const char *current = std::getenv(kTunables);
    if ((current && std::strstr(current, kHugePages)) || !kernelOffersHugePages())
        return;
    const std::string before = current ? current : "";
    const std::string tunables = (before.empty() ? before : before + ":") + kHugePages + "=1";
    if (::setenv(kTunables, tunables.c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Not started again: carry on as started, with the environment as it was.
    if (current)
        ::setenv(kTunables, before.c_str(), 1);
    else
        ::unsetenv(kTunables);
}
