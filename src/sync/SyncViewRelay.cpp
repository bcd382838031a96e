/*
 * Forwards each call directly to the wrapped window, then passes locking and item selection to
 * their callbacks where these are set. ShowMessage alone may hold back: while quiet, it stores the
 * message until ShowKeptMessage hands it over.
 */
#include "SyncViewRelay.h"

#include <utility>

SyncViewRelay::SyncViewRelay(SyncView &window, Lock lock, Select select)
    : window_(window), lock_(std::move(lock)), select_(std::move(select))
{
}

void SyncViewRelay::LockSync(bool enabled)
{
    window_.LockSync(enabled);
    if (lock_)
        lock_(enabled);
}

void SyncViewRelay::ShowWindow()
{
    window_.ShowWindow();
}

void SyncViewRelay::SetStep(const QString &text)
{
    window_.SetStep(text);
}

void SyncViewRelay::SetRate(const QString &text)
{
    window_.SetRate(text);
}

void SyncViewRelay::SetProgress(std::optional<int> barValue, const QString &perc)
{
    window_.SetProgress(barValue, perc);
}

void SyncViewRelay::SelectItem(const QString &key, bool selected)
{
    window_.SelectItem(key, selected);
    if (select_)
        select_(key, selected);
}

void SyncViewRelay::ShowMessage(const SyncMessage &message)
{
    // A later message overwrites the one kept before it.
    if (quiet_)
        kept_ = message;
    else
        window_.ShowMessage(message);
}

void SyncViewRelay::ShowKeptMessage()
{
    // Emptying kept_ before the window is called means a repeated call, even while the message is
    // showing, shows nothing.
    if (std::optional<SyncMessage> message = std::exchange(kept_, std::nullopt))
        window_.ShowMessage(*message);
}

void SyncViewRelay::Unload()
{
    window_.Unload();
}

void SyncViewRelay::ShowPlan(const SyncPlan &plan)
{
    window_.ShowPlan(plan);
}

bool SyncViewRelay::ConfirmDeletion(const SyncPlan &plan)
{
    return window_.ConfirmDeletion(plan);
}
