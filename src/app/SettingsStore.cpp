/*
 * Reads and writes settings as strings through QSettings, opening the store anew for each access.
 * ReadSettings fills a plain struct; the two setters change the caller's struct and save it in the
 * same call.
 */
#include "SettingsStore.h"

#include <QSettings>

namespace {
QSettings openStore()
{
    return QSettings(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
}
} // namespace

QString SettingsStore::GetSetting(const QString &sName, const QString &sDefault)
{
    const QString value = openStore().value(sName).toString();
    // A stored empty string counts as missing when there is a default: an empty FixNames reads as
    // "0", while an empty RemoteDrive stays empty.
    if (!sDefault.isEmpty() && value.isEmpty())
        return sDefault;
    return value;
}

void SettingsStore::SetSetting(const QString &sName, const QString &sValue)
{
    QSettings store = openStore();
    store.setValue(sName, sValue);
    store.sync();
}

Settings SettingsStore::ReadSettings()
{
    Settings state;
    state.RemoteProfile = GetSetting(QStringLiteral("RemoteProfile"), QString());
    // No player is chosen until the user picks one; a mount point has no useful default.
    state.RemoteDrive = GetSetting(QStringLiteral("RemoteDrive"), QString());
    state.FixNames = GetSetting(QStringLiteral("FixNames"), QStringLiteral("0"));
    state.ConvertForPlayer = GetSetting(QStringLiteral("ConvertForPlayer"), QStringLiteral("0"));
    return state;
}

// ConvertForPlayer is not written here; SetConvertForPlayer saves it by itself.
void SettingsStore::WriteSettings(const Settings &state)
{
    SetSetting(QStringLiteral("RemoteProfile"), state.RemoteProfile);
    SetSetting(QStringLiteral("RemoteDrive"), state.RemoteDrive);
    SetSetting(QStringLiteral("FixNames"), state.FixNames);
}

bool SettingsStore::FixNamesChecked(const Settings &state)
{
    // Only the exact text "1" counts as checked; "0", "true" and an empty string do not.
    return state.FixNames == QLatin1String("1");
}

bool SettingsStore::ConvertForPlayerChecked(const Settings &state)
{
    return state.ConvertForPlayer == QLatin1String("1");
}

void SettingsStore::SetConvertForPlayer(Settings &state, bool checked)
{
    state.ConvertForPlayer = checked ? QStringLiteral("1") : QStringLiteral("0");
    SetSetting(QStringLiteral("ConvertForPlayer"), state.ConvertForPlayer);
}

void SettingsStore::SetFixNames(Settings &state, bool checked)
{
    state.FixNames = checked ? QStringLiteral("1") : QStringLiteral("0");
    // This also saves the profile and drive held in state, so a stale struct would overwrite newer
    // stored values.
    WriteSettings(state);
}
