// Starts as the programs do and prints the GLIBC_TUNABLES it then runs with ("-" for none).
#include "platform/HugePageHeap.h"

#include <cstdio>
#include <cstdlib>

int main(int, char *argv[])
{
    HugePageHeap::Enable(argv);
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("%s\n", tunables ? tunables : "-");
    return 0;
}
