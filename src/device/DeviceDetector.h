#pragma once

#include "DeviceActions.h"

#include <QString>

class ActiveProfile;
class ProfileList;

// Reacts to players coming and going: refreshes the player's figures and recognises the
// profile of an inserted player by the folders it finds on it.
class DeviceDetector {
public:
    DeviceDetector(const ActiveProfile &active, const ProfileList &profiles, DeviceActions actions);

    // A drive was mounted at mountPoint (its mount point); driveType is its drive type name. Only a
    // removable drive at the player's mount point counts.
    void DriveInserted(const QString &mountPoint, const QString &driveType);
    // Any drive went away: the player may be gone, so its figures are refreshed.
    void DriveRemoved(const QString &mountPoint);

    // True when the folder holds at least one ordinary file (not hidden, not a symlink);
    // false for an empty, missing or unreadable folder.
    static bool TestPath(const QString &folder);

    // The key of the last auto-detect profile, in list order, whose audio and video folders
    // both hold files on the player; "" when none does.
    QString DetectedKey() const;

    // Makes the detected profile current and saves it; rebuilds the library only when the
    // profile changed; in any case makes the card count as new and refreshes the figures.
    // Changes nothing when no profile is detected.
    void DetectProfile();

private:
    const ActiveProfile &active_;
    const ProfileList &profiles_;
    DeviceActions actions_;
};
