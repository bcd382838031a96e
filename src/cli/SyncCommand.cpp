#include "SyncCommand.h"

#include "CliSession.h"
#include "device/ActiveProfile.h"
#include "MobileCommand.h"
#include "platform/VolumeInfo.h"
#include "sync/MobileLibrary.h"
#include "sync/PlayerListingJob.h"
#include "sync/SyncEngine.h"
#include "sync/SyncTarget.h"
#include "sync/SyncView.h"


namespace {

// Prints the steps of a sync and the message it ends with, every failed file included.
class PrintingSyncView : public SyncView {
public:
    explicit PrintingSyncView(bool yes) : yes_(yes) {}

    void LockSync(bool) override {}
    void ShowWindow() override {}
    void SetStep(const QString &text) override
    {
        if (!text.isEmpty())
            cliOut(text);
    }
    void SetRate(const QString &text) override
    {
        if (!text.isEmpty())
            cliOut(text);
    }
    void SetProgress(std::optional<int>, const QString &) override {}
    void SelectItem(const QString &, bool) override {}
    void ShowMessage(const SyncMessage &message) override { printLines(message.ShownText(-1)); }
    void Unload() override {}
    void ShowPlan(const SyncPlan &plan) override { cliOut(plan.Summary()); }
    // No one to ask: --yes answers.
    bool ConfirmDeletion(const SyncPlan &) override { return yes_; }

private:
    bool yes_;
};

} // namespace

int runSyncCommand(CliContext &context, const QStringList &args)
{
    bool full = false;
    bool dryRun = false;
    bool yes = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--full"))
            full = true;
        else if (arg == QLatin1String("--dry-run"))
            dryRun = true;
        else if (arg == QLatin1String("--yes"))
            yes = true;
        else
            return cliUsage(QStringLiteral("sync: unknown argument '%1'").arg(arg));
    }

    CliSession session(context);
    const QString error = session.ReadSettings();
    if (!error.isEmpty())
        return cliFail(error);
    if (!session.HasProfile())
        return cliFail(QStringLiteral("sync: no device profile chosen (use --profile KEY)"));

    // The player's folders are listed while the library loads and its files are checked:
    // the two wait on different disks.
    const ActiveProfile &profile = session.profile();
    const VolumeInfoProvider &volumes = context.platform.Volumes;
    PlayerListingJob listing(profile.RemoteDrive(), volumes, session.db(), profile.AudioTargetPath(),
                             profile.VideoTargetPath());
    listing.Start();
    session.ReadLibrary(true);
    session.Prune();

    const PlayerVolume volume(context.platform, session.core().DataFolder());
    PrintingSyncView view(yes);
    const std::unique_ptr<MobileLibrary> mobile = openMobileLibrary(context, session, volume, dryRun);
    SyncEngine engine(session.db(), session.profile(), *mobile,
                      SyncTarget{volume, volumes, context.platform.Copier}, view);
    // The session's start-up has just asked every library file its size and time.
    // The sync asks from its own thread.
    const LibraryStore &db = session.db();
    engine.SetCheckedTimes([&db](const TrackInfo &track) {
        return db.ReadShared([&track](const LibraryStore &store) { return store.CheckedFileTime(track); });
    });
    engine.SetPlayerListing(listing.Listing());
    // A log names every file copied; only a window needs the reports thinned out.
    engine.SetReportInterval(std::chrono::milliseconds(0));
    const SyncResult result = engine.RunToEnd(full, dryRun);
    if (result.Ending == SyncResult::End::DryRun) {
        printLines(result.Plan.Lines().join(QStringLiteral("\r\n")));
        if (result.Plan.NeedsConfirmation())
            cliOut(QStringLiteral("This sync would ask before deleting (use --yes)."));
        return ExitOk;
    }
    if (result.Succeeded())
        return ExitOk;
    if (result.Ending == SyncResult::End::DeletionRefused) {
        return cliFail(QStringLiteral("sync: it would delete %1 of the %2 files on the player; "
                                      "run it again with --yes to allow that")
                           .arg(result.Plan.StaleCount())
                           .arg(result.Plan.playerFiles));
    }
    return cliFail(QStringLiteral("sync: ") + result.Message.Text.section(QStringLiteral("\r\n"), 0, 0));
}
