#include "SyncCommand.h"

#include "CliSession.h"
#include "MobileCommand.h"
#include "platform/FileCopier.h"
#include "platform/LinuxVolumeInfo.h"
#include "platform/VolumeInfo.h"
#include "sync/MobileLibrary.h"
#include "sync/SyncEngine.h"
#include "sync/SyncTarget.h"
#include "sync/SyncView.h"

namespace {

// Prints the steps of a sync and the message it ends with.
class PrintingSyncView : public SyncView {
public:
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
    void ShowMessage(const SyncMessage &message) override { printLines(message.Text); }
    void Unload() override {}
};

} // namespace

int runSyncCommand(CliContext &context, const QStringList &args)
{
    bool full = false;
    for (const QString &arg : args) {
        if (arg != QLatin1String("--full"))
            return cliUsage(QStringLiteral("sync: unknown argument '%1'").arg(arg));
        full = true;
    }

    CliSession session(context);
    const QString error = session.Load();
    if (!error.isEmpty())
        return cliFail(error);
    if (!session.HasProfile())
        return cliFail(QStringLiteral("sync: no device profile chosen (use --profile KEY)"));

    const PlayerVolume volume(session.core().DataFolder());
    FileCopier copier;
    PrintingSyncView view;
    const std::unique_ptr<MobileLibrary> mobile = openMobileLibrary(context, session, volume);
    SyncEngine engine(session.db(), session.profile(), *mobile,
                      SyncTarget{volume, LinuxVolumeInfo::instance(), copier}, view, {});
    const SyncResult result = engine.Start(full);
    if (result.Succeeded())
        return ExitOk;
    return cliFail(QStringLiteral("sync: ") + result.Message.Text.section(QStringLiteral("\r\n"), 0, 0));
}
