/*
 * Compares the selection's size with the player's total size, not its free space, keeps the
 * outcome and tells when to show the message.
 */
#include "SelectionCheck.h"

const QString SelectionCheck::Message = QStringLiteral(
    "You have selected more files than can fit on the remote filesystem. Please remove some "
    "items before you sync.");

bool SelectionCheck::ValidateStats(double total, double remoteTotalSize, bool remoteAvailable,
                                   bool grew)
{
    RemoteSystemAvail = remoteAvailable;
    StatsValid = !remoteAvailable || total <= remoteTotalSize;
    return grew && !StatsValid;
}
