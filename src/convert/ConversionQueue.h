#pragma once

#include "ConversionJob.h"
#include "formats/ConversionTarget.h"
#include "formats/FormatTags.h"
#include "platform/Expected.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The conversions of one sync: run in the order asked, at most `parallel` at once (as many
// as the machine has cores unless told), each into the cache's partial file and stored there
// when whole. The caller polls between its own work (copying what is ready) and, when it has
// nothing else to do, sleeps until one finishes.
class ConversionQueue {
public:
    struct Request {
        QString source;
        QString cached;  // where the finished file goes (ConvertedCache::PathFor)
        ConversionTarget target = ConversionTarget::Mp3;
        FormatTags tags;  // written into the converted file
        double seconds = 0;  // the source's length, for progress
    };
    struct Outcome {
        Request request;
        // The converted file stored in the cache, or why not.
        Expected<void> result;
    };

    explicit ConversionQueue(int parallel = 0);
    ~ConversionQueue();
    ConversionQueue(const ConversionQueue &) = delete;
    ConversionQueue &operator=(const ConversionQueue &) = delete;

    void Add(Request request);
    // Starts what may start and hands back what finished since the last call; never blocks.
    std::vector<Outcome> Poll();
    // As Poll, but waits up to timeoutMs for at least one to finish when none has. The wait
    // ends as soon as one finishes.
    std::vector<Outcome> Wait(int timeoutMs);
    // Stops every conversion; nothing partial stays behind.
    void CancelAll();

    bool Idle() const { return waiting_.empty() && running_.empty(); }
    qsizetype Pending() const { return static_cast<qsizetype>(waiting_.size() + running_.size()); }
    // Seconds of audio converted so far by the conversions still running.
    double SecondsInProgress() const;

private:
    struct Running {
        Request request;
        std::unique_ptr<ConversionJob> job;
    };
    void startWaiting();
    std::vector<Outcome> collect();

    int parallel_;
    std::deque<Request> waiting_;
    std::vector<Running> running_;
    // Set by the conversions' own threads when one ends.
    std::mutex finishedMutex_;
    std::condition_variable finished_;
    bool anyFinished_ = false;
};
