/*
 * Converts one audio file with a GStreamer pipeline and reduces whatever happens to a single
 * result. Start returns while streaming threads do the work; end of stream, an error, a failed
 * start and a cancel meet in ended(), where the first one fixes the result and triggers the
 * callback. Teardown is kept apart in stop(), because a streaming thread cannot wait for itself:
 * the owner reaches it through Wait, Cancel or the destructor. The mutex guards the result, while
 * finished_ is atomic and can be read without it.
 */
#include "ConversionJob.h"

#include "platform/FileSystemName.h"

#include <QFile>

#include <gst/gst.h>

#include <memory>

namespace {

struct GstObjectDeleter {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct GErrorDeleter {
    void operator()(GError *error) const { g_error_free(error); }
};
using ElementPtr = std::unique_ptr<GstElement, GstObjectDeleter>;
using BusPtr = std::unique_ptr<GstBus, GstObjectDeleter>;
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

void setLocation(GstElement *pipeline, const char *name, const QString &path)
{
    // The lookup returns a new reference, which ElementPtr releases.
    const ElementPtr element(gst_bin_get_by_name(GST_BIN(pipeline), name));
    if (element)
        g_object_set(element.get(), "location", FileSystemName::Encode(path).constData(), nullptr);
}

QString errorText(GstMessage *message)
{
    GError *raw = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &raw, &debug);
    g_free(debug);
    const ErrorPtr error(raw);
    return error ? QString::fromUtf8(error->message) : QStringLiteral("the conversion failed");
}

} // namespace

void ConversionJob::PipelineDeleter::operator()(GstElement *pipeline) const
{
    gst_object_unref(pipeline);
}

// The decoding and encoding chain. The files are never part of the text: they are given to
// the named source and sink as properties, so no file name can change the pipeline.
const char *ConversionJob::PipelineFor(ConversionTarget target)
{
    switch (target) {
    case ConversionTarget::Mp3:
        return "filesrc name=source ! decodebin ! audioconvert ! audioresample "
               "! lamemp3enc target=quality quality=2 ! xingmux ! filesink name=sink";
    case ConversionTarget::OggVorbis:
        return "filesrc name=source ! decodebin ! audioconvert ! audioresample "
               "! vorbisenc quality=0.5 ! oggmux ! filesink name=sink";
    case ConversionTarget::Opus:
        return "filesrc name=source ! decodebin ! audioconvert ! audioresample "
               "! opusenc bitrate=128000 ! oggmux ! filesink name=sink";
    }
    return "";
}

ConversionJob::ConversionJob(QString source, QString output, ConversionTarget target,
                             std::function<void()> finished)
    : source_(std::move(source)), output_(std::move(output)), target_(target),
      onFinished_(std::move(finished))
{
}

ConversionJob::~ConversionJob()
{
    Cancel();
}

void ConversionJob::Start()
{
    // A second Start, or one after Cancel, does nothing.
    if (pipeline_ || finished_)
        return;
    gst_init(nullptr, nullptr);
    GError *rawError = nullptr;
    GstElement *made = gst_parse_launch(PipelineFor(target_), &rawError);
    const ErrorPtr parseError(rawError);
    if (made)
        pipeline_.reset(GST_ELEMENT(gst_object_ref_sink(made)));
    // GStreamer can return a partly built pipeline together with an error, so either a missing
    // pipeline or an error ends the job.
    if (!pipeline_ || parseError) {
        ended(false, parseError ? QString::fromUtf8(parseError->message)
                                : QStringLiteral("no GStreamer pipeline for the conversion"));
        return;
    }
    setLocation(pipeline_.get(), "source", source_);
    setLocation(pipeline_.get(), "sink", output_);
    // The end and any error are heard on the thread that posts them, so nobody has to poll.
    const BusPtr bus(gst_element_get_bus(pipeline_.get()));
    // Installed before the pipeline plays, so no early message is missed. Dropping each message
    // keeps the bus queue from growing, since nothing here reads it.
    gst_bus_set_sync_handler(
        bus.get(),
        [](GstBus *, GstMessage *message, gpointer self) {
            auto *job = static_cast<ConversionJob *>(self);
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS)
                job->ended(true, QString());
            else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
                job->ended(false, errorText(message));
            return GST_BUS_DROP;
        },
        this, nullptr);
    // If an error message has already ended the job, its more precise text stays and this one is
    // ignored.
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        ended(false, QStringLiteral("the file cannot be decoded"));
}

void ConversionJob::ended(bool ok, const QString &error)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The first word counts: an error after the end, or a cancel after either, changes
        // nothing.
        if (finished_)
            return;
        ok_ = ok;
        error_ = error;
        finished_ = true;
    }
    // Called with the mutex released, so a callback that asks for the result does not deadlock.
    if (onFinished_)
        onFinished_();
}

void ConversionJob::Cancel()
{
    // Must come before stop(), which does nothing on an unfinished job. After a success it changes
    // nothing, so the good output stays.
    ended(false, QStringLiteral("canceled"));
    stop();
}

void ConversionJob::Wait()
{
    stop();
}

// Never from a streaming thread: setting the state to NULL waits for those threads.
void ConversionJob::stop()
{
    if (!finished_)
        return;
    {
        // The lock covers only the flag. Holding it during the state change could deadlock, as a
        // streaming thread may need it in ended() before it can exit. The flag makes the teardown
        // run once, so the destructor does not repeat it after Wait.
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopped_)
            return;
        stopped_ = true;
    }
    if (pipeline_) {
        gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
        const BusPtr bus(gst_element_get_bus(pipeline_.get()));
        gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
    }
    // Removed only after the state change, when the sink has closed the file.
    if (!Succeeded())
        QFile::remove(output_);
}

bool ConversionJob::Succeeded() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return ok_;
}

QString ConversionJob::Error() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

double ConversionJob::SecondsDone() const
{
    gint64 position = 0;
    // A failed query or a zero position keeps the last known value. A position of 2500000000 ns
    // divided by GST_SECOND gives 2.5.
    if (pipeline_ && !finished_
        && gst_element_query_position(pipeline_.get(), GST_FORMAT_TIME, &position) && position > 0)
        secondsDone_ = static_cast<double>(position) / GST_SECOND;
    return secondsDone_;
}
