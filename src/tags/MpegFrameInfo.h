#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What the engine knows of a file's first MPEG audio frame, and the audio properties computed
// from it. Codes follow the header fields: MPEGVersion 0 MPEG-2.5, 1 reserved, 2 MPEG-1,
// 3 MPEG-2; Layer 0 reserved, 1 Layer III, 2 Layer II, 3 Layer I; ChannelMode 0 stereo,
// 1 joint stereo, 2 dual channel, 3 single channel.
struct MpegFrameInfo {
    // The three bytes after the frame's sync byte 0xFF.
    std::array<std::uint8_t, 3> header{};
    // File offset just after the frame's 4-byte header; 0 when no frame was found.
    std::uint64_t firstFramePosition = 0;
    // Audio bytes counted from the first frame to the end of the audio region (less a VBR
    // header); 0 when no frame was found. Never negative, nor are the VBR counts.
    std::int64_t audioBytes = 0;
    bool vbr = false;
    std::int64_t vbrFrames = 0;
    std::int64_t vbrBytes = 0;
    std::int64_t vbriEntries = 0;
    std::int64_t vbriEntrySize = 0;

    int MPEGVersion() const;
    int Layer() const;
    int ChannelMode() const;
    int Padding() const;
    int Encoding() const { return vbr ? 1 : 0; }
    // Hz; 0 for the reserved rate index.
    int SamplingRateFrequency() const;
    int FrameSamples() const;
    // Whole bytes of the frame these header bytes start, padding included, as encoders lay
    // frames out; 0 where the header gives no length (free format, reserved values).
    std::size_t FrameLength() const;
    // Bits per second; 0 where it cannot be told.
    double BitRate() const;
    // Bytes per frame; 0 where it cannot be told.
    double FrameSize() const;
    // Seconds; 0 where it cannot be told.
    double Length() const;

private:
    int bitRateIndex() const { return header[1] >> 4; }
    int samplingRateIndex() const { return (header[1] >> 2) & 0x03; }
    double tableBitRate() const;
};
