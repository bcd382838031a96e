#pragma once

#include "MediaType.h"

#include <QString>
#include <QStringList>

#include <array>

// One kind of portable player: which extensions it plays as audio and video, the folders that
// receive each kind, the naming patterns, and whether it takes part in automatic detection.
class DeviceProfile {
public:
    static constexpr int kExtSlots = 11;

    QString Key;
    QString VideoPath;
    QString VideoNamePattern;
    QString AudioPath;
    QString AudioNamePattern;
    bool AutoDetect = false;
    QString Title;

    // Store the pieces in table 0.. upward. More than eleven pieces fills table 0 to 10 and
    // then fails (returns false), as an out-of-range index would.
    bool SetVExtensions(const QStringList &extensions);
    bool SetAExtensions(const QStringList &extensions);

    // Media type of an extension. Exact, case-sensitive match; the higher slot wins, audio
    // wins at the same slot.
    MediaType ExtType(const QString &extension, bool &supported) const;
    bool IsExtSupported(const QString &extension) const;

    // File-dialog filter pairs: "Music (*.mp3;*.wma)|*.mp3;*.wma", "Video (...)|...".
    QString VideoExt() const;
    QString AudioExt() const;

    // A profile folder ("\MUSIC") on the player mounted at remoteDrive: "/media/p/MUSIC".
    // "" when no player is chosen, or when the folder would climb out of the player ("..").
    static QString PlayerFolder(const QString &remoteDrive, const QString &profilePath);

    const std::array<QString, kExtSlots> &audioExtensions() const { return audioExt_; }
    const std::array<QString, kExtSlots> &videoExtensions() const { return videoExt_; }

private:
    static bool fillSlots(std::array<QString, kExtSlots> &table, const QStringList &extensions);
    static QString filterPair(const QString &label, const std::array<QString, kExtSlots> &table);

    std::array<QString, kExtSlots> videoExt_;
    std::array<QString, kExtSlots> audioExt_;
};
