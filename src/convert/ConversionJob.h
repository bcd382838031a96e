#pragma once

#include "formats/ConversionTarget.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// One conversion of an audio file with GStreamer (decode whatever the file holds, encode to
// the target), run on a thread of its own so the caller stays free: the sync copies finished
// files while conversions go on. The output file is written whole or removed.
class ConversionJob {
public:
    ConversionJob(QString source, QString output, ConversionTarget target);
    ~ConversionJob();
    ConversionJob(const ConversionJob &) = delete;
    ConversionJob &operator=(const ConversionJob &) = delete;

    void Start();
    // Stops the conversion; the job then finishes without an output file.
    void Cancel();
    // Waits until the job has finished.
    void Wait();

    bool Finished() const { return finished_.load(); }
    // Meaningful once finished.
    bool Succeeded() const;
    QString Error() const;
    // Seconds of audio converted so far.
    double SecondsDone() const { return secondsDone_.load(); }

    // The GStreamer pipeline a job runs for the target; its file source is named "source" and
    // its file sink "sink", and the files are set on them.
    static const char *PipelineFor(ConversionTarget target);

    const QString &Source() const { return source_; }
    const QString &Output() const { return output_; }

private:
    void run();
    void finish(bool ok, const QString &error);

    QString source_;
    QString output_;
    ConversionTarget target_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::atomic<double> secondsDone_{0};
    mutable std::mutex mutex_;
    bool ok_ = false;
    QString error_;
};
