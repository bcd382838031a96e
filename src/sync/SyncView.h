#pragma once

#include "SyncMessage.h"
#include "SyncPlan.h"

#include <QString>

#include <optional>

// What a running sync shows: the sync window in the desktop program, printed lines in
// velmora-cli, a recorder in tests.
class SyncView {
public:
    virtual ~SyncView() = default;

    // Enables or disables the main window's controls that could change the selection,
    // the profile or the library.
    virtual void LockSync(bool enabled) = 0;
    virtual void ShowWindow() = 0;
    // stepLabel: the current step or the name of the file being copied.
    virtual void SetStep(const QString &text) = 0;
    // rateLabel: transfer rate and remaining time.
    virtual void SetRate(const QString &text) = 0;
    // The progress bar (left alone when barValue is empty) and the percentage.
    virtual void SetProgress(std::optional<int> barValue, const QString &perc) = 0;
    // Selects (and scrolls to) or deselects the mobile library's item while it is handled.
    virtual void SelectItem(const QString &key, bool selected) = 0;
    virtual void ShowMessage(const SyncMessage &message) = 0;
    // Hides the window at the end of a sync and empties the percentage.
    virtual void Unload() = 0;
    // The plan, before anything is deleted: counts and sizes.
    virtual void ShowPlan(const SyncPlan &plan) = 0;
    // Asked before a plan that deletes much (SyncPlan::NeedsConfirmation); true to go on.
    virtual bool ConfirmDeletion(const SyncPlan &plan) = 0;
};

// A view that shows nothing.
class NullSyncView : public SyncView {
public:
    void LockSync(bool) override {}
    void ShowWindow() override {}
    void SetStep(const QString &) override {}
    void SetRate(const QString &) override {}
    void SetProgress(std::optional<int>, const QString &) override {}
    void SelectItem(const QString &, bool) override {}
    void ShowMessage(const SyncMessage &) override {}
    void Unload() override {}
    void ShowPlan(const SyncPlan &) override {}
    // Nobody to ask: a large deletion does not happen.
    bool ConfirmDeletion(const SyncPlan &) override { return false; }
};
