#pragma once

#include "DeviceActions.h"
#include "platform/VolumeInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class ActiveProfile;
class ProfileList;

// The rules of the profile chooser: what its two lists hold, what they open on, and what
// accepting a choice does. The window only shows them.
class ProfileChoice {
public:
    static QString SelectPrompt() { return QStringLiteral("- Select a profile"); }
    static QString MustChooseMessage() { return QStringLiteral("You must choose a profile!"); }

    // The prompt, then "Key Title" for each profile in list order.
    static QStringList ProfileItems(const ProfileList &profiles);
    // Index into ProfileItems to open on: the last profile whose title equals the current
    // profile's title, when a profile has been chosen (storedKey, the setting, is not "");
    // else 0, the prompt.
    static int PreselectedProfile(const ProfileList &profiles, const ActiveProfile &active,
                                  const QString &storedKey);

    // One entry of the player list: what it shows and the mount point it stands for.
    struct PlayerItem {
        QString Text;
        QString MountPoint;
        bool operator==(const PlayerItem &) const = default;
    };
    // The removable volumes, then the stored player (its path alone) when it is not among them.
    static QList<PlayerItem> PlayerItems(const QList<RemovableVolume> &volumes, const QString &remoteDrive);
    // "PLAYER (7.4 GB) - /media/alice/PLAYER"; a volume without a label goes by its folder's name.
    static QString VolumeText(const RemovableVolume &volume);
    // Index of the stored player in `items`, -1 when it is not there (the list then opens
    // with no selection).
    static int PreselectedPlayer(const QList<PlayerItem> &items, const QString &remoteDrive);

    // The key of a profile item: the profile whose "Key Title" is the text, else its first
    // three characters.
    static QString KeyOfItem(const ProfileList &profiles, const QString &itemText);

    enum class Outcome {
        MustChoose,   // the prompt is still selected: say so, keep the window open
        FirstRunDone, // first run: the choice is stored and start-up goes on
        Applied,      // later: the choice is stored and applied
    };

    // OK: stores the profile and the player, makes the profile current and saves the
    // settings. Outside the first run a changed profile (compared with the current one while
    // storedKey, the setting, is not "") rebuilds the library and makes the card count as
    // new; the player's figures are refreshed in any case.
    static Outcome Accept(const ActiveProfile &active, const QString &storedKey, bool firstRun,
                          const ProfileList &profiles, const DeviceActions &actions,
                          const QString &profileText, const QString &driveText);
};
