#pragma once

#include "DeviceProfile.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

// The device profiles read from Profiles.txt, in file order, keyed by Key.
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

private:
    void addLine(const QString &line);

    std::vector<DeviceProfile> profiles_;
};
