#pragma once

#include "CliContext.h"

// velmora-cli sync [--full]: syncs the mobile library to the player, printing each step and
// the message the desktop program would show. Exit 0 when the sync completed or had nothing
// to do.
int runSyncCommand(CliContext &context, const QStringList &args);
