// Profiles.txt reader: any bytes load without a fault into profiles with distinct, non-empty
// keys, each of which can be made current and asked for its media types.
#include "device/ActiveProfile.h"
#include "device/ProfileList.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ProfileList list;
    list.LoadProfilesFromText(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    ActiveProfile state;
    const QString drive = QStringLiteral("/media/player");
    state.SetRemoteDrive(drive);
    QSet<QString> keys;
    for (const DeviceProfile &profile : list.Profiles()) {
        if (profile.Key.isEmpty() || keys.contains(profile.Key))
            std::abort();
        keys.insert(profile.Key);
        if (list.Find(profile.Key) != &profile)
            std::abort();
        state.SetProfile(profile);
        state.SupportedTypes();
        bool supported = false;
        profile.ExtType(QStringLiteral("mp3"), supported);
        // A folder on the player is always on the player.
        for (const QString &target : {state.AudioTargetPath(), state.VideoTargetPath()}) {
            if (!target.isEmpty() && target != drive && !target.startsWith(drive + QLatin1Char('/')))
                std::abort();
        }
    }
    return 0;
}
