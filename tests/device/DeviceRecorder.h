#pragma once

#include "device/DeviceActions.h"
#include "session/ProgramSession.h"

#include <QStringList>

#include <functional>

// Applies profile choices through a real program session, as the desktop program does, and
// writes down every call in order. The card identity that ForgetCard resets is kept here.
struct DeviceRecorder {
    DeviceActions actions()
    {
        return DeviceActions{
            [this](const QString &key, const QString &remoteDrive) {
                calls << QStringLiteral("SetProfile ") + key;
                return session.ChooseProfile(key, remoteDrive);
            },
            [this] {
                calls << QStringLiteral("WriteSettings");
                if (onWriteSettings)
                    onWriteSettings();
            },
            [this] { calls << QStringLiteral("RebuildLibrary"); },
            [this] { RemoteSerial = QStringLiteral("0"); },
            [this] { calls << QStringLiteral("UpdateRmtStats"); },
        };
    }

    // The stored player, as start-up reads it.
    void setRemoteDrive(const QString &drive)
    {
        session.settings.RemoteDrive = drive;
        session.profile.SetRemoteDrive(drive);
    }
    // The stored profile made current, as start-up does.
    bool makeCurrent(const QString &key)
    {
        session.settings.RemoteProfile = key;
        return session.ApplyProfile();
    }

    ProgramSession session{QString()};
    QString RemoteSerial;
    QStringList calls;
    std::function<void()> onWriteSettings;
};
