#include "ProfileChoice.h"

#include "ProfileList.h"
#include "app/ProgramState.h"

namespace {

QString itemText(const remoteProfile &profile)
{
    return profile.Key + QLatin1Char(' ') + profile.Title;
}

} // namespace

QStringList ProfileChoice::ProfileItems(const ProfileList &profiles)
{
    QStringList items{SelectPrompt()};
    for (const remoteProfile &profile : profiles.Profiles())
        items.append(itemText(profile));
    return items;
}

int ProfileChoice::PreselectedProfile(const ProfileList &profiles, const ProgramState &state)
{
    int selected = 0;
    if (state.RemoteProfile.isEmpty() || !state.CurrentProfile)
        return selected;
    int index = 0;
    for (const remoteProfile &profile : profiles.Profiles()) {
        ++index;
        if (profile.Title == state.CurrentProfile->Title)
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
    for (const remoteProfile &profile : profiles.Profiles()) {
        if (::itemText(profile) == itemText)
            return profile.Key;
    }
    return itemText.left(3);
}

ProfileChoice::Outcome ProfileChoice::Accept(ProgramState &state, const ProfileList &profiles,
                                             const DeviceActions &actions, const QString &profileText,
                                             const QString &driveText)
{
    if (profileText.isEmpty() || profileText == SelectPrompt())
        return Outcome::MustChoose;
    const QString newKey = KeyOfItem(profiles, profileText);
    const QString oldKey = !state.RemoteProfile.isEmpty() && state.CurrentProfile ? state.CurrentProfile->Key : QString();
    state.RemoteProfile = newKey;
    state.RemoteDrive = driveText;
    actions.SetProfile(newKey);
    actions.WriteSettings();
    if (state.FirstRunPending) {
        state.FirstRunPending = false;
        return Outcome::FirstRunDone;
    }
    if (newKey != oldKey) {
        actions.RebuildLibrary();
        state.RemoteSerial = QStringLiteral("0");
    }
    actions.UpdateRmtStats();
    return Outcome::Applied;
}
