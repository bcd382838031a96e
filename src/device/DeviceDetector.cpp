#include "DeviceDetector.h"

#include "ProfileList.h"
#include "app/ProgramState.h"

#include <QDir>
#include <QDirIterator>

namespace {

bool isPlayerMountPoint(const QString &mountPoint, const QString &remoteDrive)
{
    return !remoteDrive.isEmpty() && QDir::cleanPath(mountPoint) == QDir::cleanPath(remoteDrive);
}

} // namespace

DeviceDetector::DeviceDetector(ProgramState &state, const ProfileList &profiles, DeviceActions actions)
    : state_(state), profiles_(profiles), actions_(std::move(actions))
{
}

void DeviceDetector::DriveInserted(const QString &dLetter, const QString &dType)
{
    if (dType != QLatin1String("Removable"))
        return;
    if (!isPlayerMountPoint(dLetter, state_.RemoteDrive))
        return;
    actions_.UpdateRmtStats();
    DetectProfile();
}

void DeviceDetector::DriveRemoved(const QString &)
{
    actions_.UpdateRmtStats();
}

bool DeviceDetector::TestPath(const QString &tPath)
{
    if (tPath.isEmpty())
        return false;
    QDirIterator files(tPath, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    return files.hasNext();
}

QString DeviceDetector::DetectedKey() const
{
    QString detected;
    for (const remoteProfile &profile : profiles_.Profiles()) {
        if (!profile.AutoDetect)
            continue;
        const QString audio = ProfileList::PlayerFolder(state_.RemoteDrive, profile.AudioPath);
        const QString video = ProfileList::PlayerFolder(state_.RemoteDrive, profile.VideoPath);
        const bool audioFound = TestPath(audio);
        const bool videoFound = TestPath(video);
        if (audioFound && videoFound)
            detected = profile.Key;
    }
    return detected;
}

void DeviceDetector::DetectProfile()
{
    const QString detected = DetectedKey();
    const QString oldKey = state_.CurrentProfile ? state_.CurrentProfile->Key : QString();
    if (detected.isEmpty())
        return;
    state_.RemoteProfile = detected;
    actions_.SetProfile(detected);
    actions_.WriteSettings();
    if (detected != oldKey)
        actions_.RebuildLibrary();
    state_.RemoteSerial = QStringLiteral("0");
    actions_.UpdateRmtStats();
}
