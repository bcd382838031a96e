#pragma once

#include "ByteSource.h"
#include "MpegFrameInfo.h"

// Finds the first MPEG audio frame header in the audio region of a file and reads the
// Xing/Info or VBRI header of that frame.
class MpegFrameFinder {
public:
    // The region is read in chunks of this size, each with a few bytes of look-ahead, so the
    // search costs one read per chunk.
    static constexpr std::uint64_t kChunkSize = 20480;
    // Bytes looked at after a sync byte: the frame header and the largest Xing header.
    static constexpr std::uint64_t kLookAhead = 156;

    // Searches [regionStart, regionEnd) (regionEnd exclusive). A candidate header counts as
    // the first frame only when the next frame's header follows it (or it ends the region
    // exactly). Without a frame the header bytes are all zero and Length is 0.
    static MpegFrameInfo find(ByteSource &source, std::uint64_t regionStart, std::uint64_t regionEnd);

private:
    static void readVbrHeaders(std::span<const std::uint8_t> afterSync, MpegFrameInfo &info);
    // Whether a header matching the candidate (at syncAt) starts where the candidate's frame
    // ends. chunk: the bytes read from chunkStart on, used where they reach.
    static bool nextFrameFollows(ByteSource &source, const Bytes &chunk, std::uint64_t chunkStart,
                                 std::uint64_t syncAt, const MpegFrameInfo &candidate, std::uint64_t regionEnd);
};
