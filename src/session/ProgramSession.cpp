/*
 * Holds the state of one run and joins the stored settings to the profile in force. ReadSettings
 * and LoadProfiles must come before ApplyProfile, which looks up the stored key in the loaded
 * list. ApplyProfile and ChooseProfile both end in SetProfile, the one place where a listed
 * profile becomes current.
 */
#include "ProgramSession.h"

#include "SettingsStore.h"
#include "platform/FileSystem.h"

#include <QDir>

namespace {

std::optional<LibraryStore::FileFacts> libraryFileFacts(const QString &path)
{
    const std::optional<FileSystem::FileStatus> status = FileSystem::StatusOf(path);
    if (!status)
        return std::nullopt;
    return LibraryStore::FileFacts{status->size, status->mtimeNs};
}

} // namespace

// Db is declared before dataFolder_ and so is initialized first, while the parameter still holds
// the path; with the members swapped, the move would come first.
ProgramSession::ProgramSession(QString dataFolder)
    : Db(QDir(dataFolder).filePath(QStringLiteral("Db.txt")), LibraryStore::FileFactsQuery(&libraryFileFacts)),
      dataFolder_(std::move(dataFolder))
{
}

QString ProgramSession::DataFile(const QString &name) const
{
    return QDir(dataFolder_).filePath(name);
}

void ProgramSession::ReadSettings()
{
    settings = SettingsStore::ReadSettings();
}

void ProgramSession::LoadProfiles()
{
    profiles.LoadProfiles(DataFile(QStringLiteral("Profiles.txt")));
}

bool ProgramSession::ApplyProfile()
{
    // The drive and the conversion flag are set even when the key proves unknown and the result is
    // false.
    profile.SetRemoteDrive(settings.RemoteDrive);
    profile.SetConvertForPlayer(SettingsStore::ConvertForPlayerChecked(settings));
    return SetProfile(settings.RemoteProfile);
}

bool ProgramSession::ChooseProfile(const QString &key, const QString &remoteDrive)
{
    // The key and drive are recorded before the lookup, so an unknown key stays in the settings
    // although the old profile remains in force.
    settings.RemoteProfile = key;
    settings.RemoteDrive = remoteDrive;
    profile.SetRemoteDrive(remoteDrive);
    return SetProfile(key);
}

bool ProgramSession::SetProfile(const QString &key)
{
    const DeviceProfile *found = profiles.Find(key);
    if (!found)
        return false;
    profile.SetProfile(*found);
    return true;
}

void ProgramSession::WriteSettings() const
{
    SettingsStore::WriteSettings(settings);
}
