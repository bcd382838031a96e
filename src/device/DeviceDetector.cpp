/*
 * Reacts to drives coming and going, and picks the profile whose folders are found on the player.
 * An inserted drive counts only when it is removable and mounted at the player's mount point; then
 * the figures are refreshed and detection runs. The detector changes nothing itself but works
 * through the DeviceActions callbacks.
 */
#include "DeviceDetector.h"

#include "ActiveProfile.h"
#include "ProfileList.h"

#include <QDir>
#include <QDirIterator>

namespace {

bool isPlayerMountPoint(const QString &mountPoint, const QString &remoteDrive)
{
    // Cleaning both paths makes "/media/player/" equal "/media/player".
    return !remoteDrive.isEmpty() && QDir::cleanPath(mountPoint) == QDir::cleanPath(remoteDrive);
}

} // namespace

DeviceDetector::DeviceDetector(const ActiveProfile &active, const ProfileList &profiles,
                               DeviceActions actions)
    : active_(active), profiles_(profiles), actions_(std::move(actions))
{
}

void DeviceDetector::DriveInserted(const QString &mountPoint, const QString &driveType)
{
    if (driveType != QLatin1String("Removable"))
        return;
    if (!isPlayerMountPoint(mountPoint, active_.RemoteDrive()))
        return;
    actions_.UpdateRmtStats();
    DetectProfile();
}

void DeviceDetector::DriveRemoved(const QString &)
{
    actions_.UpdateRmtStats();
}

bool DeviceDetector::TestPath(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // Only a regular file directly in the folder counts, so a missing folder or one holding just
    // subfolders fails.
    QDirIterator files(folder, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    return files.hasNext();
}

QString DeviceDetector::DetectedKey() const
{
    QString detected;
    for (const DeviceProfile &profile : profiles_.Profiles()) {
        if (!profile.AutoDetect)
            continue;
        const QString audio = DeviceProfile::PlayerFolder(active_.RemoteDrive(), profile.AudioPath);
        const QString video = DeviceProfile::PlayerFolder(active_.RemoteDrive(), profile.VideoPath);
        const bool audioFound = TestPath(audio);
        const bool videoFound = TestPath(video);
        // Both folders must hold files. The loop goes on, so of several matching profiles the last
        // one wins.
        if (audioFound && videoFound)
            detected = profile.Key;
    }
    return detected;
}

void DeviceDetector::DetectProfile()
{
    const QString detected = DetectedKey();
    // Read before ChooseProfile, which replaces the current profile.
    const QString oldKey = active_.Key();
    if (detected.isEmpty())
        return;
    actions_.ChooseProfile(detected, active_.RemoteDrive());
    actions_.WriteSettings();
    if (detected != oldKey)
        actions_.RebuildLibrary();
    // Forgotten before the refresh, so that the refresh identifies the card again.
    actions_.ForgetCard();
    actions_.UpdateRmtStats();
}
