#pragma once

#include "Settings.h"
#include "device/ActiveProfile.h"
#include "device/ProfileList.h"
#include "library/LibraryStore.h"

#include <QString>

// What every run of the program works on: the data folder, the settings, the device profiles
// and the one in force, the library and its file. The start-up steps that the desktop
// program and velmora-cli share are written here once; each program calls them in its
// order, with its own windows (or none) in between.
class ProgramSession {
public:
    explicit ProgramSession(QString dataFolder);
    ProgramSession(const ProgramSession &) = delete;
    ProgramSession &operator=(const ProgramSession &) = delete;

    const QString &DataFolder() const { return dataFolder_; }
    // Full path of a file in the data folder.
    QString DataFile(const QString &name) const;

    // Start-up steps.
    void ReadSettings();
    void LoadProfiles();
    // Makes the stored profile current for the stored player; false for an unknown key.
    bool ApplyProfile();

    // Records a profile choice in the settings (not saved) and makes the profile current
    // for that player; false for an unknown key, which leaves the profile in force.
    bool ChooseProfile(const QString &key, const QString &remoteDrive);
    // Makes the listed profile with this key current: its target paths on the player and its
    // filters. An unknown key changes nothing and returns false.
    bool SetProfile(const QString &key);
    void WriteSettings() const;

    Settings settings;
    ProfileList profiles;
    ActiveProfile profile;
    // The library and its file, Db.txt.
    LibraryStore Db;

private:
    QString dataFolder_;
};
