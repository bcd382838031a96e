#include "ConversionQueue.h"

#include "ConvertedCache.h"

#include <QDeadlineTimer>
#include <QThread>

ConversionQueue::ConversionQueue(int parallel) : parallel_(parallel > 0 ? parallel : 1) {}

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
            request.source, ConvertedCache::PartialPathOf(request.cached), request.target);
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
    startWaiting();
    std::vector<Outcome> done = collect();
    startWaiting();
    return done;
}

std::vector<ConversionQueue::Outcome> ConversionQueue::Wait(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    std::vector<Outcome> done = Poll();
    while (done.empty() && !running_.empty() && !deadline.hasExpired()) {
        QThread::msleep(10);
        done = Poll();
    }
    return done;
}

void ConversionQueue::CancelAll()
{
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
