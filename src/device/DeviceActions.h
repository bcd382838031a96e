#pragma once

#include <QString>

#include <functional>

// What profile detection and the profile chooser ask of the program that owns the settings,
// the library and the mobile library.
struct DeviceActions {
    // Records the chosen profile key and the player's mount point in the settings (saved
    // by WriteSettings) and makes the profile current; false for an unknown key, which
    // leaves the current profile as it was.
    std::function<bool(const QString &key, const QString &remoteDrive)> ChooseProfile;
    std::function<void()> WriteSettings;
    std::function<void()> RebuildLibrary;
    // The card in the player counts as new: it is identified again at the next refresh.
    std::function<void()> ForgetCard;
    // Refreshes the player's space figures and notices a changed card.
    std::function<void()> UpdateRmtStats;
};
