#include "ConversionJob.h"

#include "platform/FileSystemName.h"

#include <QFile>

#include <gst/gst.h>

#include <memory>

namespace {

struct GstObjectDeleter {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct GstMessageDeleter {
    void operator()(GstMessage *message) const { gst_message_unref(message); }
};
struct GErrorDeleter {
    void operator()(GError *error) const { g_error_free(error); }
};
using ElementPtr = std::unique_ptr<GstElement, GstObjectDeleter>;
using BusPtr = std::unique_ptr<GstBus, GstObjectDeleter>;
using MessagePtr = std::unique_ptr<GstMessage, GstMessageDeleter>;
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

void setLocation(GstElement *pipeline, const char *name, const QString &path)
{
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

ConversionJob::ConversionJob(QString source, QString output, ConversionTarget target)
    : source_(std::move(source)), output_(std::move(output)), target_(target)
{
}

ConversionJob::~ConversionJob()
{
    Cancel();
    Wait();
}

void ConversionJob::Start()
{
    if (!thread_.joinable() && !finished_)
        thread_ = std::thread([this] { run(); });
}

void ConversionJob::Cancel()
{
    cancel_ = true;
}

void ConversionJob::Wait()
{
    if (thread_.joinable())
        thread_.join();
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

void ConversionJob::finish(bool ok, const QString &error)
{
    if (!ok)
        QFile::remove(output_);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ok_ = ok;
        error_ = error;
    }
    finished_ = true;
}

void ConversionJob::run()
{
    gst_init(nullptr, nullptr);
    GError *rawError = nullptr;
    ElementPtr pipeline(gst_parse_launch(PipelineFor(target_), &rawError));
    const ErrorPtr parseError(rawError);
    if (!pipeline || parseError) {
        finish(false, parseError ? QString::fromUtf8(parseError->message)
                                 : QStringLiteral("no GStreamer pipeline for the conversion"));
        return;
    }
    setLocation(pipeline.get(), "source", source_);
    setLocation(pipeline.get(), "sink", output_);
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        finish(false, QStringLiteral("the file cannot be decoded"));
        return;
    }
    const BusPtr bus(gst_element_get_bus(pipeline.get()));
    bool ok = false;
    QString error;
    for (;;) {
        if (cancel_) {
            error = QStringLiteral("canceled");
            break;
        }
        const MessagePtr message(gst_bus_timed_pop_filtered(
            bus.get(), 100 * GST_MSECOND,
            static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS)));
        gint64 position = 0;
        if (gst_element_query_position(pipeline.get(), GST_FORMAT_TIME, &position) && position > 0)
            secondsDone_ = static_cast<double>(position) / GST_SECOND;
        if (!message)
            continue;
        if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS)
            ok = true;
        else
            error = errorText(message.get());
        break;
    }
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    finish(ok, error);
}
