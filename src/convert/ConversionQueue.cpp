/*
 * Runs queued conversions a few at a time and stores each good result in the cache. Add only
 * queues; Poll starts jobs up to the limit, collects the finished ones and fills the places they
 * leave, so the caller must keep calling Poll or Wait for the queue to move on. The job callbacks
 * touch only anyFinished_, under finishedMutex_, and wake a sleeping Wait.
 */
#include "ConversionQueue.h"

#include "ConvertedCache.h"

#include <QThread>

#include <algorithm>

#include <chrono>

ConversionQueue::ConversionQueue(int parallel)
    : parallel_(parallel > 0 ? parallel : std::max(1, QThread::idealThreadCount()))
{
}

ConversionQueue::~ConversionQueue()
{
    CancelAll();
}

void ConversionQueue::Add(Request request)
{
    waiting_.push_back(std::move(request));
}

void ConversionQueue::startWaiting()
{
    while (!waiting_.empty() && static_cast<int>(running_.size()) < parallel_) {
        Request request = std::move(waiting_.front());
        waiting_.pop_front();
        auto job = std::make_unique<ConversionJob>(
            request.source, ConvertedCache::PartialPathOf(request.cached), request.target, [this] {
                {
                    const std::lock_guard<std::mutex> lock(finishedMutex_);
                    anyFinished_ = true;
                }
                finished_.notify_all();
            });
        // A start that fails runs the callback at once on this thread, so finishedMutex_ must not
        // be held here.
        job->Start();
        running_.push_back({std::move(request), std::move(job)});
    }
}

std::vector<ConversionQueue::Outcome> ConversionQueue::collect()
{
    std::vector<Outcome> done;
    for (auto it = running_.begin(); it != running_.end();) {
        if (!it->job->Finished()) {
            ++it;
            continue;
        }
        // Stops the pipeline first, so the output is closed before Store tags and renames it.
        it->job->Wait();
        const Request &request = it->request;
        Expected<void> result = it->job->Succeeded()
                                    ? ConvertedCache::Store(it->job->Output(), request.cached, request.source,
                                                            request.target, request.tags)
                                    : Expected<void>::Failure(it->job->Error());
        done.push_back({std::move(it->request), std::move(result)});
        it = running_.erase(it);
    }
    return done;
}

std::vector<ConversionQueue::Outcome> ConversionQueue::Poll()
{
    {
        const std::lock_guard<std::mutex> lock(finishedMutex_);
        // Cleared before the jobs are looked at: one that ends later sets it again, and Wait does
        // not sleep through it.
        anyFinished_ = false;
    }
    startWaiting();
    std::vector<Outcome> done = collect();
    // With a limit of 2 and five requests, two finished jobs make room for the next two right
    // away.
    startWaiting();
    return done;
}

std::vector<ConversionQueue::Outcome> ConversionQueue::Wait(int timeoutMs)
{
    std::vector<Outcome> done = Poll();
    if (!done.empty() || running_.empty())
        return done;
    {
        // One that finished since the Poll above has set the flag already.
        std::unique_lock<std::mutex> lock(finishedMutex_);
        finished_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return anyFinished_; });
    }
    return Poll();
}

void ConversionQueue::CancelAll()
{
    // Canceled requests, waiting or running, are not handed back as outcomes.
    waiting_.clear();
    for (Running &running : running_)
        running.job->Cancel();
    running_.clear();  // each job waits for its thread and removes its partial file
}

double ConversionQueue::SecondsInProgress() const
{
    double seconds = 0;
    for (const Running &running : running_)
        seconds += running.job->SecondsDone();
    return seconds;
}
