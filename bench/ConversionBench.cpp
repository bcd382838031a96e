// Converts audio files to MP3 the way a sync does: a ConversionQueue running PARALLEL
// conversions at once into a cache folder, the tags of each source written into its result.
// Prints the GStreamer pipeline each conversion runs ("pipeline ..."), then the files converted
// and the seconds of audio they hold; bench/run.py times it and runs the same pipeline with
// gst-launch-1.0 as the reference.
//   conversion_bench PARALLEL CACHE_FOLDER FILE...
#include "convert/ConversionJob.h"
#include "convert/ConversionQueue.h"
#include "convert/ConvertedCache.h"
#include "formats/FormatTagFile.h"

#include <QString>

#include <cstdio>
#include <optional>

namespace {

// What the sync hands the queue for one track; none when the source cannot be read.
std::optional<ConversionQueue::Request> requestFor(const ConvertedCache &cache, const QString &source)
{
    const std::optional<FormatTags> tags = FormatTagFile::Read(source);
    const Expected<QString> cached = cache.PathFor(source, ConversionTarget::Mp3);
    if (!tags || !tags->readable || !cached)
        return std::nullopt;
    return ConversionQueue::Request{source, *cached, ConversionTarget::Mp3, *tags, tags->Length};
}

} // namespace

int main(int argc, char *argv[])
{
    const int parallel = argc > 3 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (parallel < 1) {
        std::fprintf(stderr, "usage: conversion_bench PARALLEL CACHE_FOLDER FILE...\n");
        return 2;
    }
    std::printf("pipeline %s\n", ConversionJob::PipelineFor(ConversionTarget::Mp3));
    std::fflush(stdout);
    const ConvertedCache cache(QString::fromLocal8Bit(argv[2]));
    ConversionQueue queue(parallel);
    double seconds = 0;
    for (int i = 3; i < argc; ++i) {
        std::optional<ConversionQueue::Request> request = requestFor(cache, QString::fromLocal8Bit(argv[i]));
        if (!request) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        seconds += request->seconds;
        queue.Add(std::move(*request));
    }
    int converted = 0;
    int failed = 0;
    while (!queue.Idle()) {
        for (const ConversionQueue::Outcome &outcome : queue.Wait(1000)) {
            if (outcome.result) {
                ++converted;
                continue;
            }
            ++failed;
            std::fprintf(stderr, "%s: %s\n", qPrintable(outcome.request.source), qPrintable(outcome.result.Reason()));
        }
    }
    std::printf("converted %d files, %.1f s of audio\n", converted, seconds);
    return failed == 0 ? 0 : 1;
}
