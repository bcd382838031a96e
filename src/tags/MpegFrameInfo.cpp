/*
 * Derives frame properties from the three header bytes by bit extraction and table lookup. Every
 * value is computed anew on each call from the fields, so nothing here needs an order of calls.
 * Version and layer choose the table for rates and sample counts, and frame size, duration and bit
 * rate build on those. Once vbr is set, the VBR counts take the place of the table bit rate in
 * size and duration.
 */
#include "MpegFrameInfo.h"

#include <algorithm>

namespace {

// kbit/s by bit-rate index; the invalid index 15 gives 0, as does free format (index 0).
constexpr int kMpeg1Layer1[16] = {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0};
constexpr int kMpeg1Layer2[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
constexpr int kMpeg1Layer3[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kMpeg2Layer1[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0};
constexpr int kMpeg2Layer23[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};

constexpr int kVersionMpeg25 = 0;
constexpr int kVersionReserved = 1;
constexpr int kVersionMpeg1 = 2;
constexpr int kLayerReserved = 0;
constexpr int kLayer3 = 1;
constexpr int kLayer2 = 2;
constexpr int kLayer1 = 3;

} // namespace

int MpegFrameInfo::MPEGVersion() const
{
    // The codes differ from the raw bits in the last two places: header byte 0xFB has version bits
    // 11, which gives 2 (MPEG-1).
    constexpr int kByBits[4] = {0, 1, 3, 2};
    return kByBits[(header[0] >> 3) & 0x03];
}

int MpegFrameInfo::Layer() const
{
    return (header[0] >> 1) & 0x03;
}

int MpegFrameInfo::ChannelMode() const
{
    return header[2] >> 6;
}

int MpegFrameInfo::Padding() const
{
    if ((header[1] & 0x02) == 0)
        return 0;
    return Layer() == kLayer1 ? 4 : 1;
}

int MpegFrameInfo::SamplingRateFrequency() const
{
    constexpr int kMpeg1[3] = {44100, 48000, 32000};
    constexpr int kMpeg2[3] = {22050, 24000, 16000};
    constexpr int kMpeg25[3] = {11025, 12000, 8000};
    const int index = samplingRateIndex();
    // Must come before the table lookups, which have only three entries.
    if (index == 3)
        return 0;  // reserved
    switch (MPEGVersion()) {
    case kVersionMpeg1:
        return kMpeg1[index];
    case kVersionMpeg25:
        return kMpeg25[index];
    case kVersionReserved:
        return 0;
    default:
        return kMpeg2[index];
    }
}

int MpegFrameInfo::FrameSamples() const
{
    switch (Layer()) {
    case kLayer1:
        return 384;
    case kLayer2:
        return 1152;
    case kLayer3:
        return MPEGVersion() == kVersionMpeg1 ? 1152 : 576;
    default:
        return 0;
    }
}

double MpegFrameInfo::tableBitRate() const
{
    const int version = MPEGVersion();
    const int layer = Layer();
    // The reserved values would otherwise fall into the MPEG-2 or Layer II/III tables and yield a
    // plausible but meaningless rate.
    if (version == kVersionReserved || layer == kLayerReserved)
        return 0;
    const int index = bitRateIndex();
    int kbps = 0;
    if (version == kVersionMpeg1)
        kbps = layer == kLayer1 ? kMpeg1Layer1[index] : layer == kLayer2 ? kMpeg1Layer2[index] : kMpeg1Layer3[index];
    else
        kbps = layer == kLayer1 ? kMpeg2Layer1[index] : kMpeg2Layer23[index];
    return 1000.0 * kbps;
}

std::size_t MpegFrameInfo::FrameLength() const
{
    const auto bitRate = static_cast<std::size_t>(tableBitRate());
    const auto rate = static_cast<std::size_t>(std::max(SamplingRateFrequency(), 0));
    if (bitRate == 0 || rate == 0 || Layer() == kLayerReserved)
        return 0;
    const auto padding = static_cast<std::size_t>(Padding());
    if (Layer() == kLayer1)
        return 12 * bitRate / rate * 4 + padding;  // slots of 4 bytes
    // For MPEG-1 Layer III at 128000 bit/s and 44100 Hz, 144 * 128000 / 44100 rounds down to 417,
    // or 418 with padding.
    return static_cast<std::size_t>(FrameSamples()) / 8 * bitRate / rate + padding;
}

double MpegFrameInfo::FrameSize() const
{
    if (vbr)
        return vbrFrames == 0 ? 0.0 : double(vbrBytes) / double(vbrFrames);
    const int rate = SamplingRateFrequency();
    if (rate == 0)
        return 0.0;
    return FrameSamples() / 8.0 * tableBitRate() / rate + Padding();
}

double MpegFrameInfo::Length() const
{
    if (vbr) {
        const int rate = SamplingRateFrequency();
        // 1000 frames of 1152 samples at 44100 Hz last about 26.12 seconds.
        return rate == 0 ? 0.0 : double(vbrFrames) * FrameSamples() / rate;
    }
    const double bitRate = tableBitRate();
    return bitRate == 0 ? 0.0 : double(audioBytes) / bitRate * 8.0;
}

double MpegFrameInfo::BitRate() const
{
    if (!vbr)
        return tableBitRate();
    const double frameSize = FrameSize();
    const double length = Length();
    if (frameSize != 0 || length <= 0)
        return SamplingRateFrequency() * frameSize / 144.0;
    // Reached only when the VBR header gives frames but no byte count: the frame size is then 0
    // while the length is positive, so the average comes from the audio bytes.
    return double(audioBytes) / length * 8.0;
}
