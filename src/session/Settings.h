#pragma once

#include <QString>

// The three user settings kept between runs, as stored (strings), and whether the first-run
// choice of a profile is still to be made.
struct Settings {
    QString RemoteProfile;
    // The player's mount point; "" until the user picks one.
    QString RemoteDrive;
    QString FixNames = QStringLiteral("0");
    // "Convert for the player": "1" on, anything else off.
    QString ConvertForPlayer = QStringLiteral("0");

    bool FirstRunPending = false;
};
