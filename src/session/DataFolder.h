#pragma once

#include <QString>

// Where the program keeps Db.txt, MediaFolders.txt, Profiles.txt and the mobile libraries:
// $VELMORA_HOME when set, else the per-user application data folder.
class DataFolder {
public:
    // Resolves the folder (an explicit override wins), creates it when missing and copies the
    // shipped default Profiles.txt in when it has none. Returns "" when it cannot be created.
    static QString Prepare(const QString &overrideFolder = QString());
    // The shipped default Profiles.txt: beside the binary in the build tree, else installed.
    static QString DefaultProfiles();
};
