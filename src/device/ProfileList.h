#pragma once

#include "DeviceProfile.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

class ActiveProfile;

// The device profiles read from Profiles.txt (tProfiles), in file order, keyed by Key, and
// the step that makes one of them current.
class ProfileList {
public:
    // Longest Profiles.txt line that is read; a longer line is skipped whole.
    static constexpr qsizetype kMaxLineLength = 64 * 1024;

    // Replaces the list by the profiles of the file. A missing or unreadable file leaves the
    // list empty.
    void LoadProfiles(const QString &fileName);
    // The same from the file's bytes: lines ended by LF or CR LF, fields split on "|".
    void LoadProfilesFromText(QByteArrayView text);

    // Builds a profile and adds it under Key. Returns null, adding nothing, when an extension
    // list has more than eleven entries, the key is empty or the key is already taken.
    const DeviceProfile *CreateProfile(const QString &Key, const QString &Title, const QString &APath,
                                       const QString &AExt, const QString &AName, const QString &VPath,
                                       const QString &VExt, const QString &VName, const QString &AutoDetect);

    const DeviceProfile *Find(const QString &key) const;
    const std::vector<DeviceProfile> &Profiles() const { return profiles_; }
    bool isEmpty() const { return profiles_.empty(); }

    // Makes the profile with key tProfile current: CurrentProfile, the two target paths on the
    // player and the two filters. An unknown key changes nothing and returns false.
    bool SetProfile(ActiveProfile &active, const QString &tProfile) const;

    // A profile folder ("\MUSIC") on the player mounted at remoteDrive: "/media/p/MUSIC".
    // "" when no player is chosen, or when the folder would climb out of the player ("..").
    static QString PlayerFolder(const QString &remoteDrive, const QString &profilePath);

private:
    void addLine(const QString &line);

    std::vector<DeviceProfile> profiles_;
};
