#include "ProfileChoice.h"

#include "ActiveProfile.h"
#include "ProfileList.h"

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

QStringList ProfileChoice::PlayerItems(const QStringList &removableMountPoints, const QString &remoteDrive)
{
    QStringList items = removableMountPoints;
    items.removeDuplicates();
    if (!remoteDrive.isEmpty() && !items.contains(remoteDrive))
        items.append(remoteDrive);
    return items;
}

int ProfileChoice::PreselectedPlayer(const QStringList &items, const QString &remoteDrive)
{
    return static_cast<int>(items.indexOf(remoteDrive));
}

QString ProfileChoice::KeyOfItem(const ProfileList &profiles, const QString &itemText)
{
    for (const DeviceProfile &profile : profiles.Profiles()) {
        if (::itemText(profile) == itemText)
            return profile.Key;
    }
    return itemText.left(3);
}

ProfileChoice::Outcome ProfileChoice::Accept(const ActiveProfile &active, const QString &storedKey,
                                             bool firstRun, const ProfileList &profiles,
                                             const DeviceActions &actions, const QString &profileText,
                                             const QString &driveText)
{
    if (profileText.isEmpty() || profileText == SelectPrompt())
        return Outcome::MustChoose;
    const QString newKey = KeyOfItem(profiles, profileText);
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
