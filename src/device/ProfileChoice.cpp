/*
 * Works out the chooser's list texts and opening selections, then turns the accepted texts back
 * into a profile key and a series of actions. The functions keep no state: they read the profiles
 * and current settings passed in, and changes go through the supplied DeviceActions. Item texts
 * are built in one place because accepting a choice finds the profile by comparing against the
 * same text.
 */
#include "ProfileChoice.h"

#include "ActiveProfile.h"
#include "ProfileList.h"
#include "library/NumberFormat.h"

#include <QFileInfo>

#include <algorithm>

namespace {

QString itemText(const DeviceProfile &profile)
{
    return profile.Key + QLatin1Char(' ') + profile.Title;
}

} // namespace

QStringList ProfileChoice::ProfileItems(const ProfileList &profiles)
{
    QStringList items{SelectPrompt()};
    for (const DeviceProfile &profile : profiles.Profiles())
        items.append(itemText(profile));
    return items;
}

int ProfileChoice::PreselectedProfile(const ProfileList &profiles, const ActiveProfile &active,
                                      const QString &storedKey)
{
    // Index 0 is the prompt, so the counter is raised before each comparison and the first profile
    // is 1. There is no early exit: if items 2 and 4 share the current title, 4 is selected.
    int selected = 0;
    if (storedKey.isEmpty() || !active.HasProfile())
        return selected;
    int index = 0;
    for (const DeviceProfile &profile : profiles.Profiles()) {
        ++index;
        if (profile.Title == active.CurrentProfile()->Title)
            selected = index;
    }
    return selected;
}

QList<ProfileChoice::PlayerItem> ProfileChoice::PlayerItems(const QList<RemovableVolume> &volumes,
                                                           const QString &remoteDrive)
{
    QList<PlayerItem> items;
    bool storedListed = false;
    for (const RemovableVolume &volume : volumes) {
        // Volumes repeating a mount point are skipped, so the first one's label and size are kept.
        if (std::any_of(items.cbegin(), items.cend(),
                        [&](const PlayerItem &item) { return item.MountPoint == volume.mountPoint; }))
            continue;
        items.append({VolumeText(volume), volume.mountPoint});
        storedListed = storedListed || volume.mountPoint == remoteDrive;
    }
    // Keeps the stored player selectable while it is not mounted; without this entry
    // PreselectedPlayer would return -1 for it.
    if (!remoteDrive.isEmpty() && !storedListed)
        items.append({remoteDrive, remoteDrive});
    return items;
}

QString ProfileChoice::VolumeText(const RemovableVolume &volume)
{
    // For "/media/alice/PLAYER" without a label the name is "PLAYER". A size of zero or less is
    // left out, giving "PLAYER - /media/alice/PLAYER".
    QString name = volume.label.isEmpty() ? QFileInfo(volume.mountPoint).fileName() : volume.label;
    if (volume.totalBytes > 0)
        name += QStringLiteral(" (%1)").arg(NumberFormat::VolumeSize(volume.totalBytes));
    return name + QStringLiteral(" - ") + volume.mountPoint;
}

int ProfileChoice::PreselectedPlayer(const QList<PlayerItem> &items, const QString &remoteDrive)
{
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (items.at(index).MountPoint == remoteDrive)
            return static_cast<int>(index);
    }
    return -1;
}

QString ProfileChoice::KeyOfItem(const ProfileList &profiles, const QString &itemText)
{
    for (const DeviceProfile &profile : profiles.Profiles()) {
        // The parameter hides the helper of the same name, so the call needs the leading "::".
        if (::itemText(profile) == itemText)
            return profile.Key;
    }
    // With no matching profile, "ABC Player" yields "ABC"; a shorter text is returned whole.
    return itemText.left(3);
}

ProfileChoice::Outcome ProfileChoice::Accept(const ActiveProfile &active, const QString &storedKey,
                                             bool firstRun, const ProfileList &profiles,
                                             const DeviceActions &actions, const QString &profileText,
                                             const QString &driveText)
{
    // Leaves before any action runs, so a refused choice changes no settings.
    if (profileText.isEmpty() || profileText == SelectPrompt())
        return Outcome::MustChoose;
    const QString newKey = KeyOfItem(profiles, profileText);
    // Read before ChooseProfile, which makes the new profile current; afterwards the old key could
    // no longer be compared. With no stored key it is empty, so any non-empty new key counts as a
    // change.
    const QString oldKey = storedKey.isEmpty() ? QString() : active.Key();
    actions.ChooseProfile(newKey, driveText);
    actions.WriteSettings();
    if (firstRun)
        return Outcome::FirstRunDone;
    if (newKey != oldKey) {
        actions.RebuildLibrary();
        actions.ForgetCard();
    }
    actions.UpdateRmtStats();
    return Outcome::Applied;
}
