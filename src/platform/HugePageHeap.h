#pragma once

// A large library grows the heap by hundreds of megabytes while it loads. Backed by
// transparent huge pages the kernel maps that memory 2 MiB at a time rather than 4 KiB,
// which takes a third or more off the load. glibc takes the setting (the
// glibc.malloc.hugetlb tunable) only as a program starts, so the program starts itself again,
// once, with it added to GLIBC_TUNABLES.
class HugePageHeap {
public:
    // Call first thing in main, before any thread or file is opened. Returns at once when the
    // tunable is set already (a setting of the user's own is kept), when the kernel has
    // transparent huge pages off, or when the program cannot be started again; otherwise it
    // does not return.
    static void Enable(char *argv[]);
};
