#pragma once

#include "DeviceProfile.h"
#include "MediaType.h"
#include "formats/ConversionTarget.h"

#include <QString>

#include <optional>

class TrackInfo;

// The device profile in force for this run and the player it applies to: the player's mount
// point, the two target folders on it and the file-dialog filters derived from the profile,
// and the rule that tells audio, video and unsupported files apart. One per program, owned
// by its composition root and handed down by reference.
class ActiveProfile {
public:
    // Makes `profile` current; the target folders follow the player's mount point.
    void SetProfile(const DeviceProfile &profile);
    // The player's mount point ("" = no player chosen); the target folders follow it.
    void SetRemoteDrive(const QString &mountPoint);
    // "Convert for the player": audio files of the formats we can convert count as audio even
    // when the profile does not list them; the sync converts them to the profile's first
    // audio type.
    void SetConvertForPlayer(bool convert) { convert_ = convert; }
    bool ConvertForPlayer() const { return convert_; }

    const std::optional<DeviceProfile> &CurrentProfile() const { return profile_; }
    // The current profile, or null when none is current.
    const DeviceProfile *Profile() const { return profile_ ? &*profile_ : nullptr; }
    bool HasProfile() const { return profile_.has_value(); }
    // The current profile's key, "" when none is current.
    QString Key() const;

    const QString &RemoteDrive() const { return remoteDrive_; }
    const QString &AudioTargetPath() const { return audioTargetPath_; }
    const QString &VideoTargetPath() const { return videoTargetPath_; }
    const QString &AudioFilter() const { return audioFilter_; }
    const QString &VideoFilter() const { return videoFilter_; }

    // Media type of an extension under the current profile; every file is unsupported while
    // no profile is current.
    MediaType TypeOfExtension(const QString &ext) const;
    MediaType TypeOf(const TrackInfo &track) const;
    // The profile plays files of this extension (audio or video), as they are.
    bool Plays(const QString &ext) const;
    // What a track is converted to for the player: set only while converting is on, the
    // profile does not play the track's format, and the format can be converted.
    std::optional<ConversionTarget> ConversionOf(const TrackInfo &track) const;
    std::optional<ConversionTarget> ConversionOfExtension(const QString &ext) const;
    // The profile's first audio type as a conversion target (none when it is not one we encode).
    std::optional<ConversionTarget> Target() const;
    // "*.mp3;*.wma;*.avi": every extension of the current profile, audio first.
    QString SupportedTypes() const;

private:
    void updateTargets();

    std::optional<DeviceProfile> profile_;
    QString remoteDrive_;
    QString audioTargetPath_;
    QString videoTargetPath_;
    QString audioFilter_;
    QString videoFilter_;
    bool convert_ = false;
};
