#pragma once

#include "device/remoteProfile.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The program-wide values every subsystem shares for the run: settings, the current profile
// and its derived paths and filters, and the player's figures. One instance, program().
struct ProgramState {
    QString SettingsKeyPath = QStringLiteral("Software\\Quarnell Inc\\Velmora");

    // The three persisted settings.
    QString RemoteProfile;
    QString RemoteDrive;
    QString FixNames = QStringLiteral("0");

    bool FirstRunPending = false;

    // The profile in force; none until one is chosen.
    std::optional<remoteProfile> CurrentProfile;
    QString AudioTargetPath;
    QString VideoTargetPath;
    QString AudioFilter;
    QString VideoFilter;

    // Bytes per allocation unit on the player; never 0.
    qint64 ClusterSize = 16384;

    QString RemoteSerial;
    double RemoteTotalSize = 0;
    double RemoteFreeSpace = 0;
    int RemoteDriveType = 0;
    bool RemoteAvailable = false;

    bool CardLibraryActive = false;
    QString MobileLibraryFile;

    // The folder that holds Db.txt, MediaFolders.txt, Profiles.txt and the mobile libraries.
    QString DataFolder;
};

ProgramState &program();

// Full path of a file in the data folder.
QString dataFile(const QString &name);
