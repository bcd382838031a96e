#pragma once

#include "platform/FileCopier.h"
#include "support/SyncHold.h"
#include "sync/SyncView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// Timers and event yields need an application object.
inline QCoreApplication &testApplication()
{
    static int argc = 1;
    static char name[] = "sync_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Records what a sync shows; a test may act on progress (to cancel, for instance).
class RecordingView : public SyncView {
public:
    void LockSync(bool enabled) override { locks.push_back(enabled); }
    void ShowWindow() override { ++shown; }
    void SetStep(const QString &text) override { steps.append(text); }
    void SetRate(const QString &text) override { rates.append(text); }
    void SetProgress(std::optional<int> barValue, const QString &perc) override
    {
        if (barValue)
            bars.push_back(*barValue);
        percs.append(perc);
        if (onProgress)
            onProgress();
    }
    void SelectItem(const QString &key, bool selected) override
    {
        if (selected) {
            selectedKeys.append(key);
            selectedNow.insert(key);
        } else {
            selectedNow.remove(key);
        }
    }
    void ShowMessage(const SyncMessage &message) override { messages.push_back(message); }
    void Unload() override { ++unloads; }
    void ShowPlan(const SyncPlan &plan) override { plans.push_back(plan.Summary()); }
    bool ConfirmDeletion(const SyncPlan &plan) override
    {
        questions.append(plan.ConfirmationText());
        if (onQuestion)
            onQuestion();
        return confirm;
    }

    std::vector<bool> locks;
    int shown = 0;
    int unloads = 0;
    QStringList steps;
    QStringList rates;
    std::vector<int> bars;
    QStringList percs;
    QStringList selectedKeys;
    QSet<QString> selectedNow;
    std::vector<SyncMessage> messages;
    QStringList plans;
    QStringList questions;
    bool confirm = true;
    std::function<void()> onProgress;
    std::function<void()> onQuestion;
};

// The real copier, plus failures on demand, hooks on the sync's thread during and after every
// copy, and a hold at the first progress report of a copy by its file name.
class ScriptedCopier : public FileCopier {
public:
    Result Copy(const QString &source, const QString &destination,
                const Progress &progress) override
    {
        ++copies;
        if (failNames.contains(QFileInfo(destination).fileName()))
            return Result::Failed;
        const bool holding = !holdName.isEmpty() && QFileInfo(destination).fileName() == holdName;
        bool held = false;
        const Result result = FileCopier::Copy(source, destination, [&](qint64 done, qint64 total) {
            if (holding && !holdAfterCopy && !held) {
                held = true;
                hold.Reach();
            }
            if (duringCopy)
                duringCopy(destination);
            return !progress || progress(done, total);
        });
        if (afterCopy)
            afterCopy(destination);
        if (holding && holdAfterCopy)
            hold.Reach();
        return result;
    }
    bool FlushVolume(const QString &path) override
    {
        ++flushes;
        return FileCopier::FlushVolume(path);
    }
    bool Remove(const QString &path) override
    {
        if (refuseRemoving.contains(QFileInfo(path).fileName())) {
            ++refusedRemovals;
            return false;
        }
        return FileCopier::Remove(path);
    }

    QSet<QString> failNames;
    QSet<QString> refuseRemoving;
    // The copy under this name stops at its first report (or once it is done) until hold is
    // released.
    QString holdName;
    bool holdAfterCopy = false;
    SyncHold hold;
    // Runs at every progress report of a copy, before the sync hears of it.
    std::function<void(const QString &)> duringCopy;
    int refusedRemovals = 0;
    std::function<void(const QString &)> afterCopy;
    std::atomic<int> copies{0};
    std::atomic<int> flushes{0};
};
