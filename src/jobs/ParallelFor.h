#pragma once

#include <cstddef>
#include <functional>

class QThreadPool;

// Runs work(from, to) over the items [0, count) in chunks of `chunk` items, on the calling
// thread and on threads of the pool that are free at the moment (the global pool, sized by the
// machine), and returns when every chunk is done. The calling thread takes chunks as well, so
// the work ends even when every pool thread is busy with something else. work must touch only
// its own items and state that does not change meanwhile.
void ParallelFor(std::size_t count, std::size_t chunk,
                 const std::function<void(std::size_t from, std::size_t to)> &work);
// The same on a given pool (tests).
void ParallelFor(QThreadPool &pool, std::size_t count, std::size_t chunk,
                 const std::function<void(std::size_t from, std::size_t to)> &work);
