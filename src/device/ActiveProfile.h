#pragma once

#include "DeviceProfile.h"
#include "MediaType.h"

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
    // The profile plays files of this extension (audio or video).
    bool Plays(const QString &ext) const;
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
};
