#pragma once

#include "Settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The three user settings kept between runs ("RemoteProfile", "RemoteDrive", "FixNames"),
// stored as strings in the per-user settings file of "Quarnell Inc"/"Velmora".
class SettingsStore {
public:
    // The stored value, or fallback when fallback is not "" and the stored value is "" or
    // absent. A stored number reads as its decimal text.
    static QString GetSetting(const QString &name, const QString &fallback);
    static void SetSetting(const QString &name, const QString &value);

    static Settings ReadSettings();
    static void WriteSettings(const Settings &settings);

    // The main window's place and size (QWidget::saveGeometry, kept as base64 text) and the
    // track list's column widths (decimal numbers joined by ","; 0 for a column that fits
    // itself), kept beside the three settings; empty when never stored.
    static QByteArray ReadWindowGeometry();
    static QList<int> ReadTrackColumnWidths();
    static void WriteWindowLayout(const QByteArray &geometry, const QList<int> &columnWidths);

    // The menu item shows a check mark only for exactly "1".
    static bool FixNamesChecked(const Settings &settings);
    // The toggle: the new check state, stored as "1" or "0", and all three values written.
    static void SetFixNames(Settings &settings, bool checked);

    // "Convert for the player", kept under its own key ("1" on, off by default).
    static bool ConvertForPlayerChecked(const Settings &settings);
    static void SetConvertForPlayer(Settings &settings, bool checked);
};
