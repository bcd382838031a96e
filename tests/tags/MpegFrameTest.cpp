#include "TagBytes.h"

#include <gtest/gtest.h>

using namespace tagbytes;

namespace {

const Bytes kHeader = raw({0xFF, 0xFB, 0x90, 0x00});  // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 417 bytes

// A region of exactly audioBytes + 5 bytes starting with two frames of the header, so that
// the count (last byte offset minus the first frame position) is audioBytes.
Bytes regionWithCount(const Bytes &header, std::size_t audioBytes)
{
    Bytes out = mpegFrames(2, header);
    out.resize(audioBytes + 5, 0);
    return out;
}

// A whole first frame that holds a Xing or Info header.
Bytes xingFrame(std::string_view tag, int flags, std::uint32_t frames, std::uint32_t bytes)
{
    Bytes frame = kHeader + zeros(32) + ascii(tag) + raw({0, 0, 0, flags});
    if (flags & 1)
        frame = frame + be32(frames);
    if (flags & 2)
        frame = frame + be32(bytes);
    frame.resize(mpegFrameLength(kHeader), 0);
    return frame;
}

TEST(MpegFrameTest, Mpeg1Layer3At128k)
{
    const Id3Tag tag = readBytes(regionWithCount(kHeader, 4'000'000));
    EXPECT_EQ(tag.MPEGVersion(), 2);
    EXPECT_EQ(tag.Layer(), 1);
    EXPECT_EQ(tag.ChannelMode(), 0);
    EXPECT_EQ(tag.Padding(), 0);
    EXPECT_EQ(tag.Encoding(), 0);
    EXPECT_EQ(tag.BitRate(), 128000);
    EXPECT_EQ(tag.SamplingRateFrequency(), 44100);
    EXPECT_EQ(tag.FrameSamples(), 1152);
    EXPECT_NEAR(tag.FrameSize(), 417.9591836, 1e-6);
    EXPECT_DOUBLE_EQ(tag.Length(), 250.0);
}

struct HeaderCase {
    const char *name;
    Bytes header;
    int version, layer, channelMode, padding, samplingRate, frameSamples;
    double bitRate, frameSize;
};

class MpegHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(MpegHeaderTest, DecodesHeader)
{
    const HeaderCase &c = GetParam();
    const Id3Tag tag = readBytes(mpegFrames(2, c.header));
    EXPECT_EQ(tag.MPEGVersion(), c.version);
    EXPECT_EQ(tag.Layer(), c.layer);
    EXPECT_EQ(tag.ChannelMode(), c.channelMode);
    EXPECT_EQ(tag.Padding(), c.padding);
    EXPECT_EQ(tag.SamplingRateFrequency(), c.samplingRate);
    EXPECT_EQ(tag.FrameSamples(), c.frameSamples);
    EXPECT_DOUBLE_EQ(tag.BitRate(), c.bitRate);
    EXPECT_NEAR(tag.FrameSize(), c.frameSize, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MpegHeaderTest,
    testing::Values(HeaderCase{"Padded", raw({0xFF, 0xFB, 0x92, 0x40}), 2, 1, 1, 1, 44100, 1152, 128000, 418.959},
                    HeaderCase{"Layer1Padded", raw({0xFF, 0xFF, 0x92, 0xC0}), 2, 3, 3, 4, 44100, 384, 288000, 317.469},
                    HeaderCase{"Mpeg2Layer3", raw({0xFF, 0xF3, 0x84, 0x00}), 3, 1, 0, 0, 24000, 576, 64000, 192},
                    HeaderCase{"Mpeg25Layer3", raw({0xFF, 0xE3, 0x88, 0x00}), 0, 1, 0, 0, 8000, 576, 64000, 576},
                    HeaderCase{"Mpeg1Layer2", raw({0xFF, 0xFD, 0xA4, 0x00}), 2, 2, 0, 0, 48000, 1152, 192000, 576}),
    [](const testing::TestParamInfo<HeaderCase> &info) { return std::string(info.param.name); });

TEST(MpegFrameTest, XingHeaderGivesVariableBitRate)
{
    const Id3Tag tag = readBytes(xingFrame("Xing", 3, 10000, 4'000'000) + mpegFrames(3));
    EXPECT_EQ(tag.Encoding(), 1);
    EXPECT_NEAR(tag.Length(), 261.2245, 1e-3);
    EXPECT_DOUBLE_EQ(tag.FrameSize(), 400);
    EXPECT_DOUBLE_EQ(tag.BitRate(), 122500);
}

TEST(MpegFrameTest, InfoHeaderStaysConstantBitRate)
{
    Bytes region = xingFrame("Info", 3, 10, 5000) + kHeader;
    region.resize(16000 + 5 + 16, 0);  // count 16016, less the 16-byte header: 16000
    const Id3Tag tag = readBytes(region);
    EXPECT_EQ(tag.Encoding(), 0);
    EXPECT_DOUBLE_EQ(tag.Length(), 1.0);
}

TEST(MpegFrameTest, XingWithoutFrameCountNeverFaults)
{
    const Id3Tag tag = readBytes(xingFrame("XING", 2, 0, 5000) + mpegFrames(2));
    EXPECT_EQ(tag.Encoding(), 1);
    EXPECT_EQ(tag.Length(), 0);
    EXPECT_EQ(tag.FrameSize(), 0);
    EXPECT_EQ(tag.BitRate(), 0);
}

TEST(MpegFrameTest, VbriHeader)
{
    Bytes frame = kHeader + zeros(32) + ascii("VBRI") + raw({0, 1, 0, 0, 0, 50})
        + raw({0, 0x3D, 0x09, 0}) + raw({0, 0, 0x27, 0x10}) + raw({0, 0, 0, 1, 0, 2, 0, 1});
    frame.resize(417, 0);
    const Id3Tag tag = readBytes(frame + mpegFrames(2));
    EXPECT_EQ(tag.Encoding(), 1);
    EXPECT_NEAR(tag.Length(), 261.2245, 1e-3);  // 10000 frames
    EXPECT_DOUBLE_EQ(tag.FrameSize(), 400);     // 4,000,000 bytes
}

TEST(MpegFrameTest, ZeroRegionHasNoFrame)
{
    const Id3Tag tag = readBytes(zeros(5000));
    EXPECT_EQ(tag.MPEGVersion(), 0);
    EXPECT_EQ(tag.Layer(), 0);
    EXPECT_EQ(tag.ChannelMode(), 0);
    EXPECT_EQ(tag.SamplingRateFrequency(), 11025);
    EXPECT_EQ(tag.BitRate(), 0);
    EXPECT_EQ(tag.FrameSamples(), 0);
    EXPECT_EQ(tag.FrameSize(), 0);
    EXPECT_EQ(tag.Length(), 0);
}

// Bytes that hold headers but no real frame (each is not followed by the next): no frame, no
// figure from them, Length 0.
class NoRealFrameTest : public testing::TestWithParam<Bytes> {};

TEST_P(NoRealFrameTest, ReportsNoAudio)
{
    const Id3Tag tag = readBytes(GetParam());
    EXPECT_EQ(tag.Length(), 0);
    EXPECT_EQ(tag.BitRate(), 0);
    EXPECT_EQ(tag.FrameSize(), 0);
    EXPECT_EQ(tag.MPEGVersion(), 0);
    EXPECT_EQ(tag.Layer(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoRealFrameTest,
    testing::Values(zeros(10) + raw({0xFF, 0xE8, 0x90, 0x00}) + zeros(10),  // reserved version
                    zeros(10) + kHeader + zeros(2000),                        // a lone header
                    zeros(10) + kHeader + zeros(100),                         // its frame cut short
                    mpegFrames(3, raw({0xFF, 0xFB, 0x00, 0x00})),             // free format: can't be checked
                    zeros(10) + raw({0xFF, 0xFB, 0x9C, 0x00}) + zeros(10),    // sampling index 3
                    zeros(10) + raw({0xFF, 0xFB, 0xF0, 0x00}) + zeros(10)));  // bit-rate index 15

// Damaged VBR headers in a real frame: no figure turns negative.
class DamagedVbrTest : public testing::TestWithParam<Bytes> {};

TEST_P(DamagedVbrTest, NoFigureIsNegative)
{
    Bytes first = GetParam();
    first.resize(417, 0);
    const Id3Tag tag = readBytes(first + mpegFrames(2));
    EXPECT_EQ(tag.MPEGVersion(), 2);
    EXPECT_GE(tag.Length(), 0);
    EXPECT_GE(tag.BitRate(), 0);
    EXPECT_GE(tag.FrameSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedVbrTest,
    testing::Values(kHeader + zeros(32) + ascii("Xing") + raw({0, 0, 0, 3}) + be32(0x80000000u) + be32(0x80000000u),
                    kHeader + zeros(32) + ascii("VBRI") + raw({0, 1, 0, 0, 0, 50}) + be32(0xFFFFFFF0u) + be32(0xFFFFFFF0u)
                        + raw({0xFF, 0xFF, 0, 1, 0xFF, 0xFF, 0, 1}),
                    kHeader + zeros(32) + ascii("Xing") + raw({0, 0, 0, 3}) + be32(10) + be32(0xFFFFFF00u)));

// Candidates that pass the sync test but are rejected; the real frame after them is found.
class RejectedCandidateTest : public testing::TestWithParam<Bytes> {};

TEST_P(RejectedCandidateTest, SearchGoesOn)
{
    const Id3Tag tag = readBytes(GetParam() + zeros(4) + mpegFrames(2, raw({0xFF, 0xF3, 0x84, 0x00})));
    EXPECT_EQ(tag.MPEGVersion(), 3);
    EXPECT_EQ(tag.SamplingRateFrequency(), 24000);
}

INSTANTIATE_TEST_SUITE_P(Cases, RejectedCandidateTest,
                         testing::Values(raw({0xFF, 0xEB, 0x90, 0x00}),   // reserved version
                                         raw({0xFF, 0xF9, 0x90, 0x00}),   // reserved layer
                                         raw({0xFF, 0xFB, 0x9C, 0x00}),   // sampling index 3
                                         raw({0xFF, 0xFB, 0xF0, 0x00}),   // bit-rate index 15
                                         raw({0xFF, 0xFB, 0x90, 0x02}),   // emphasis 2
                                         raw({0xFF, 0x10, 0xFF, 0x20})));  // no sync bits

TEST(MpegFrameTest, DoubleSyncSkipsTheFrameBehindIt)
{
    // FF FF FB 90: the first FF is rejected (bit-rate index 15), the next three bytes are
    // passed over, so the header at the second FF is not taken; the later frame is.
    const Bytes file = raw({0xFF, 0xFF, 0xFB, 0x90, 0x00}) + zeros(20) + mpegFrames(2, raw({0xFF, 0xF3, 0x84, 0x00}));
    const Id3Tag tag = readBytes(file);
    EXPECT_EQ(tag.MPEGVersion(), 3);
}

TEST(MpegFrameTest, SyncByteAtChunkEndIsFound)
{
    Bytes file = zeros(20479) + mpegFrames(3, raw({0xFF, 0xF3, 0x84, 0x00}));
    const Id3Tag tag = readBytes(file);
    EXPECT_EQ(tag.MPEGVersion(), 3);
    EXPECT_EQ(tag.SamplingRateFrequency(), 24000);
}

TEST(MpegFrameTest, RejectedHeaderBytesInNextChunkAreExamined)
{
    // A rejected candidate at a chunk's last byte: its header bytes open the next chunk and
    // are examined there, so the frame starting one byte later is found.
    Bytes file = zeros(20479) + raw({0xFF}) + mpegFrames(3, raw({0xFF, 0xF3, 0x84, 0x00}));
    EXPECT_EQ(readBytes(file).MPEGVersion(), 3);
}

// Headers that pass the tests but are no frame, before the real audio: the real audio's
// first frame gives the figures.
struct FalseSyncCase {
    const char *name;
    Bytes file;
};

class FalseSyncTest : public testing::TestWithParam<FalseSyncCase> {};

TEST_P(FalseSyncTest, FirstRealFrameCounts)
{
    const Id3Tag tag = readBytes(GetParam().file);
    EXPECT_EQ(tag.MPEGVersion(), 2);
    EXPECT_EQ(tag.SamplingRateFrequency(), 44100);
    EXPECT_EQ(tag.BitRate(), 128000);
}

// A second tag whose UTF-16 text starts FF FE 54: an MPEG-1 Layer I header to a search.
const Bytes kSecondTag = id3v2(3, 0, frame23("TIT2", raw({1, 0xFF, 0xFE, 'T', 0, 'w', 0, 'o', 0})) + zeros(64));

INSTANTIATE_TEST_SUITE_P(
    Cases, FalseSyncTest,
    testing::Values(FalseSyncCase{"JunkAfterTag", id3v2(3, 0, frame23("TIT2", latin1Text("T")))
                                                      + raw({0x00, 0xFF, 0xE3, 0x88, 0x00}) + mpegFrames(3)},
                    FalseSyncCase{"TwoTags", id3v2(3, 0, frame23("TIT2", latin1Text("T"))) + kSecondTag + mpegFrames(3)},
                    FalseSyncCase{"PaddingAndJunk", id3v2(4, 0, frame24("TIT2", latin1Text("T")) + zeros(500))
                                                        + zeros(300) + raw({0xFF, 0xF3, 0x84, 0x00}) + zeros(30)
                                                        + mpegFrames(3)}),
    [](const testing::TestParamInfo<FalseSyncCase> &info) { return std::string(info.param.name); });

TEST(MpegFrameTest, SearchStaysInsideTheAudioRegion)
{
    // The only frame-like bytes sit inside the ID3v1 tag: they are not audio.
    const Bytes file = zeros(100) + id3v1("\xFF\xFB\x90", "", "", "", "", -1, 0);
    EXPECT_EQ(readBytes(file).Length(), 0);
    EXPECT_EQ(readBytes(file).MPEGVersion(), 0);
}

} // namespace
