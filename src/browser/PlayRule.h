#pragma once

#include <QString>

#include <optional>

class ActiveProfile;
class LibraryStore;

// Whether Play is enabled for the track row with this key: only for music. Empty when the
// key names no library entry, and Play is left as it is.
class PlayRule {
public:
    static std::optional<bool> ForRow(const LibraryStore &db, const ActiveProfile &profile,
                                      const QString &key);
};
