/*
 * Keeps the user's settings and the window layout as text in QSettings. Each read or write opens
 * the store afresh, so no handle is shared between calls. The caller holds the Settings value:
 * ReadSettings fills it, the two setters change one flag and save, and WriteSettings stores the
 * rest.
 */
#include "SettingsStore.h"

#include <QSettings>
#include <QStringList>

namespace {
QSettings openStore()
{
    return QSettings(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
}
} // namespace

QString SettingsStore::GetSetting(const QString &name, const QString &fallback)
{
    const QString value = openStore().value(name).toString();
    // A stored empty value counts as missing, but only when the caller gives a fallback; otherwise
    // "" is returned for both cases.
    if (!fallback.isEmpty() && value.isEmpty())
        return fallback;
    return value;
}

void SettingsStore::SetSetting(const QString &name, const QString &value)
{
    QSettings store = openStore();
    store.setValue(name, value);
    // Writes the change out now instead of leaving it to QSettings' own timing.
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

// ConvertForPlayer is not among the keys saved here; SetConvertForPlayer stores it itself at the
// moment it changes. A new field in Settings needs its own line both here and in ReadSettings.
void SettingsStore::WriteSettings(const Settings &state)
{
    SetSetting(QStringLiteral("RemoteProfile"), state.RemoteProfile);
    SetSetting(QStringLiteral("RemoteDrive"), state.RemoteDrive);
    SetSetting(QStringLiteral("FixNames"), state.FixNames);
}

namespace {
const QString kGeometryKey = QStringLiteral("MainWindowGeometry");
const QString kColumnsKey = QStringLiteral("TrackColumnWidths");
} // namespace

QByteArray SettingsStore::ReadWindowGeometry()
{
    // The geometry is binary, so it is kept as base64 text; with nothing stored, the result is an
    // empty array.
    return QByteArray::fromBase64(GetSetting(kGeometryKey, QString()).toLatin1());
}

QList<int> SettingsStore::ReadTrackColumnWidths()
{
    QList<int> widths;
    const QString text = GetSetting(kColumnsKey, QString());
    // Splitting an empty text would still give one empty part, which is not a number.
    if (text.isEmpty())
        return widths;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        // Trimming lets "120, 80" read the same as "120,80".
        const int width = part.trimmed().toInt(&ok);
        // A damaged list is ignored as a whole: every column fits itself again.
        if (!ok || width < 0)
            return {};
        widths.append(width);
    }
    return widths;
}

void SettingsStore::WriteWindowLayout(const QByteArray &geometry, const QList<int> &columnWidths)
{
    QStringList widths;
    for (int width : columnWidths)
        widths.append(QString::number(width));
    // Both keys go through one store object, so a single sync covers them.
    QSettings store = openStore();
    store.setValue(kGeometryKey, QString::fromLatin1(geometry.toBase64()));
    store.setValue(kColumnsKey, widths.join(QLatin1Char(',')));
    store.sync();
}

bool SettingsStore::FixNamesChecked(const Settings &state)
{
    // Only the exact text "1" counts as on; "true" or an empty value is off.
    return state.FixNames == QLatin1String("1");
}

bool SettingsStore::ConvertForPlayerChecked(const Settings &state)
{
    return state.ConvertForPlayer == QLatin1String("1");
}

void SettingsStore::SetConvertForPlayer(Settings &state, bool checked)
{
    state.ConvertForPlayer = checked ? QStringLiteral("1") : QStringLiteral("0");
    // Saves this key alone, so a profile choice not yet saved stays unsaved.
    SetSetting(QStringLiteral("ConvertForPlayer"), state.ConvertForPlayer);
}

void SettingsStore::SetFixNames(Settings &state, bool checked)
{
    state.FixNames = checked ? QStringLiteral("1") : QStringLiteral("0");
    // Saves the profile and drive held in the state along with the flag, including a choice made
    // by ChooseProfile but not yet written.
    WriteSettings(state);
}
