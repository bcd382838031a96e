#pragma once

#include <QString>

#include <functional>

// What profile detection and the profile chooser ask of the main window.
struct DeviceActions {
    // Makes a profile current (with the library frame's caption); false for an unknown key.
    std::function<bool(const QString &key)> SetProfile;
    std::function<void()> WriteSettings;
    std::function<void()> RebuildLibrary;
    // Refreshes the player's space figures and notices a changed card.
    std::function<void()> UpdateRmtStats;
};
