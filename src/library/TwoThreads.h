#pragma once

#include <cstddef>
#include <thread>

// Runs work(from, to) over the items [0, count): on the calling thread alone when there are
// fewer than minimum, else the second half on another thread meanwhile. work must touch only
// its own items and state that does not change.
template <typename Work>
void OnTwoThreads(std::size_t count, std::size_t minimum, const Work &work)
{
    if (count < minimum) {
        work(std::size_t{0}, count);
        return;
    }
    const std::size_t half = count / 2;
    std::thread other([&work, half, count] { work(half, count); });
    work(std::size_t{0}, half);
    other.join();
}
