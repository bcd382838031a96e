#include "CliSession.h"

#include "CliContext.h"
#include "app/DataFolder.h"
#include "app/ProgramState.h"
#include "app/SettingsStore.h"
#include "discovery/ScanProgress.h"
#include "platform/VolumeInfo.h"

CliSession::CliSession(const CliContext &context) : context_(context) {}

bool CliSession::HasProfile() const
{
    return program().CurrentProfile.has_value();
}

QString CliSession::loadProfiles()
{
    ProgramState &state = program();
    tProfiles.LoadProfiles(dataFile(QStringLiteral("Profiles.txt")));
    // No profile chosen yet: the commands that need one say so.
    if (state.RemoteProfile.isEmpty())
        return QString();
    if (!tProfiles.SetProfile(state, state.RemoteProfile))
        return QStringLiteral("unknown profile '%1'").arg(state.RemoteProfile);
    state.ClusterSize = ClusterSizeOf(state.RemoteDrive);
    return QString();
}

QString CliSession::Load()
{
    ProgramState &state = program();
    state.DataFolder = DataFolder::Prepare(context_.home);
    if (state.DataFolder.isEmpty())
        return QStringLiteral("the data folder cannot be created");

    SettingsStore::ReadSettings(state);
    if (context_.profile)
        state.RemoteProfile = *context_.profile;
    if (context_.drive)
        state.RemoteDrive = *context_.drive;

    const QString profileError = loadProfiles();
    if (!profileError.isEmpty())
        return profileError;

    database_ = std::make_unique<LibraryDatabase>(dataFile(QStringLiteral("Db.txt")));
    database_->ReadDatabase(Db, views_, {});
    NullLibraryProgress progress;
    database_->PruneLibrary(Db, views_, progress, {});
    return QString();
}
