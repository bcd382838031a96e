#pragma once

#include "MpegFrameInfo.h"

#include <cstdint>

// What a read found besides the tag properties: which tags exist, the ID3v2 version, the
// Lyrics3 time-stamp flag and the first audio frame.
struct TagStatus {
    bool ID3v1Exists = false;
    bool ID3v2Exists = false;
    bool Lyrics3v1Exists = false;
    bool Lyrics3v2Exists = false;
    int id3v2Version = 0;
    bool lyricsTimeStamps = false;
    MpegFrameInfo mpeg;
    // The file could be opened, and its size then; a file that could not reads as empty.
    bool fileOpened = false;
    std::uint64_t fileSize = 0;
};
