/*
 * Builds the program's state for one command in stages: settings and profiles, then the library,
 * then the check of its files. Load runs all three and Read stops before the check; a command may
 * also call the stages itself and do other work in between. ReadSettings creates the session
 * object the later stages use, so it comes first.
 */
#include "CliSession.h"

#include "CliContext.h"
#include "library/LibraryCheckJob.h"
#include "library/LibraryLoadJob.h"
#include "session/DataFolder.h"

CliSession::CliSession(const CliContext &context) : context_(context) {}

bool CliSession::HasProfile() const
{
    // False as well while ReadSettings has not yet made a session.
    return session_ && session_->profile.HasProfile();
}

QString CliSession::DataFolderPath() const
{
    return DataFolder::Prepare(context_.home);
}

QString CliSession::Load(bool keepFileTimes)
{
    QString error = Read(keepFileTimes);
    if (error.isEmpty())
        Prune();
    return error;
}

QString CliSession::Read(bool keepFileTimes)
{
    QString error = ReadSettings();
    if (error.isEmpty())
        ReadLibrary(keepFileTimes);
    return error;
}

QString CliSession::ReadSettings()
{
    const QString dataFolder = DataFolderPath();
    if (dataFolder.isEmpty())
        return QStringLiteral("the data folder cannot be created");
    session_ = std::make_unique<ProgramSession>(dataFolder);
    ProgramSession &session = *session_;

    session.ReadSettings();
    // The overrides go over the settings just read and before ApplyProfile, so a --profile key is
    // the one looked up.
    if (context_.profile)
        session.settings.RemoteProfile = *context_.profile;
    if (context_.drive)
        session.settings.RemoteDrive = *context_.drive;
    if (context_.convert)
        session.settings.ConvertForPlayer = *context_.convert ? QStringLiteral("1") : QStringLiteral("0");

    session.LoadProfiles();
    // No profile chosen yet: the commands that need one say so.
    if (!session.ApplyProfile() && !session.settings.RemoteProfile.isEmpty())
        return QStringLiteral("unknown profile '%1'").arg(session.settings.RemoteProfile);
    return QString();
}

void CliSession::ReadLibrary(bool keepFileTimes)
{
    LibraryLoadJob load(session_->Db, session_->settings.FixNames);
    load.RunToEnd();
    // Set before Prune runs, since its check finds the times to be kept.
    session_->Db.KeepFileTimes(keepFileTimes);
}

void CliSession::Prune(const LibraryStore::KnownPresence &known)
{
    LibraryCheckJob check(session_->Db, known);
    check.RunToEnd();
    if (check.WriteNeeded())
        session_->Db.WriteDatabase();
}
