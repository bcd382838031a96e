#pragma once

#include "app/ProgramState.h"
#include "device/DeviceActions.h"
#include "device/ProfileList.h"

#include <QStringList>

// Main-window actions that apply profiles for real and write down every call in order.
struct DeviceRecorder {
    DeviceRecorder(ProgramState &state, const ProfileList &profiles) : state(state), profiles(profiles) {}

    DeviceActions actions()
    {
        return DeviceActions{
            [this](const QString &key) {
                calls << QStringLiteral("SetProfile ") + key;
                return profiles.SetProfile(state, key);
            },
            [this] {
                calls << QStringLiteral("WriteSettings");
                if (onWriteSettings)
                    onWriteSettings();
            },
            [this] { calls << QStringLiteral("RebuildLibrary"); },
            [this] { calls << QStringLiteral("UpdateRmtStats"); },
        };
    }

    ProgramState &state;
    const ProfileList &profiles;
    QStringList calls;
    std::function<void()> onWriteSettings;
};
