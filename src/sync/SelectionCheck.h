#pragma once

#include <QString>

// The check after every change to the selection: does it still fit on the player?
// Its message is asked for once per change that makes or keeps the selection too large,
// and never while the player is absent.
class SelectionCheck {
public:
    static const QString Message;

    bool StatsValid = true;
    bool RemoteSystemAvail = false;

    // total: the selection's size on disk; grew: the change added at least one item.
    // Returns true when the message is to be shown now.
    bool ValidateStats(double total, double remoteTotalSize, bool remoteAvailable, bool grew);
};
