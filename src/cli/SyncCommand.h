#pragma once

#include "CliContext.h"

// velmora-cli sync [--full] [--dry-run] [--yes]: syncs the mobile library to the player,
// printing each step, the plan and the message the desktop program would show (with every
// file that failed). --dry-run prints every change the sync would make and makes none; a
// sync that deletes much runs only with --yes. Exit 0 when the sync completed or had nothing
// to do.
int runSyncCommand(CliContext &context, const QStringList &args);
