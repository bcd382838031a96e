#pragma once

#include "device/MediaType.h"

#include <QString>

#include <vector>

class ActiveProfile;
class TrackInfo;

// The media type of library entries under a profile, asked of the profile once per file
// extension: a pass over a million entries meets a handful of extensions.
class ExtensionTypes {
public:
    explicit ExtensionTypes(const ActiveProfile &profile) : profile_(profile) {}

    MediaType Of(const TrackInfo &track);

private:
    // The extension as the file name spells it (the profile is asked with it lower-cased).
    struct Known {
        QString extension;
        MediaType type;
    };
    // Names without a dot make the whole name their extension: those are not remembered.
    static constexpr size_t kMostKnown = 32;

    const ActiveProfile &profile_;
    std::vector<Known> known_;
};
