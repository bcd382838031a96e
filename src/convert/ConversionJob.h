#pragma once

#include "formats/ConversionTarget.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

typedef struct _GstElement GstElement;

// One conversion of an audio file with GStreamer (decode whatever the file holds, encode to
// the target), run on GStreamer's own streaming threads so the caller stays free: the sync
// copies finished files while conversions go on. The output file is written whole or removed.
class ConversionJob {
public:
    // finished is called once the conversion has ended, on whichever thread noticed it (a
    // streaming thread of GStreamer's, or the caller's own); it must only wake someone up.
    ConversionJob(QString source, QString output, ConversionTarget target,
                  std::function<void()> finished = {});
    ~ConversionJob();
    ConversionJob(const ConversionJob &) = delete;
    ConversionJob &operator=(const ConversionJob &) = delete;

    void Start();
    // Stops the conversion; the job then finishes without an output file.
    void Cancel();
    // Once it has finished: stops the pipeline and removes a failed output.
    void Wait();

    bool Finished() const { return finished_.load(); }
    // Meaningful once finished.
    bool Succeeded() const;
    QString Error() const;
    // Seconds of audio converted so far.
    double SecondsDone() const;

    // The GStreamer pipeline a job runs for the target; its file source is named "source" and
    // its file sink "sink", and the files are set on them.
    static const char *PipelineFor(ConversionTarget target);

    const QString &Source() const { return source_; }
    const QString &Output() const { return output_; }

private:
    struct PipelineDeleter {
        void operator()(GstElement *pipeline) const;
    };
    // From the pipeline's bus, on the thread that posted the message.
    void ended(bool ok, const QString &error);
    void stop();

    QString source_;
    QString output_;
    ConversionTarget target_;
    std::function<void()> onFinished_;
    std::unique_ptr<GstElement, PipelineDeleter> pipeline_;
    std::atomic<bool> finished_{false};
    mutable std::atomic<double> secondsDone_{0};
    mutable std::mutex mutex_;
    bool ok_ = false;
    bool stopped_ = false;
    QString error_;
};
