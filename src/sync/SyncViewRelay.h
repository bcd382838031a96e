#pragma once

#include "SyncView.h"

#include <functional>
#include <optional>

// The view a sync of the desktop program reports to: everything goes on to the sync window;
// the lock and the item being handled go to the mobile library's controls as well, and the
// end-of-sync message is left out while the program quits.
class SyncViewRelay : public SyncView {
public:
    using Lock = std::function<void(bool enabled)>;
    using Select = std::function<void(const QString &key, bool selected)>;

    // The window outlives the relay.
    SyncViewRelay(SyncView &window, Lock lock, Select select);

    // No end-of-sync message (the program is quitting, or asks whether to): a message that
    // comes meanwhile is kept, and ShowKeptMessage shows it if the program goes on after all.
    void SetQuiet(bool quiet)
    {
        quiet_ = quiet;
        if (quiet)
            kept_.reset();
    }
    void ShowKeptMessage();

    void LockSync(bool enabled) override;
    void ShowWindow() override;
    void SetStep(const QString &text) override;
    void SetRate(const QString &text) override;
    void SetProgress(std::optional<int> barValue, const QString &perc) override;
    void SelectItem(const QString &key, bool selected) override;
    void ShowMessage(const SyncMessage &message) override;
    void Unload() override;
    void ShowPlan(const SyncPlan &plan) override;
    bool ConfirmDeletion(const SyncPlan &plan) override;

private:
    SyncView &window_;
    Lock lock_;
    Select select_;
    bool quiet_ = false;
    std::optional<SyncMessage> kept_;
};
