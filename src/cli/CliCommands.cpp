/*
 * Keeps the fixed table that pairs each command name with its usage text and the function that
 * runs it, and lends it out as a read-only view.
 */
#include "CliCommands.h"

#include "MobileCommand.h"
#include "ScanCommand.h"
#include "SyncCommand.h"
#include "TagsCommand.h"

#include <array>

// Each command lives in its own file; register it here.
namespace {
const std::array<CliCommand, 4> kCommands{{
    {"tags", "tags FILE... | tags --set NAME=VALUE [--set ...] FILE | tags --delete FILE",
     runTagsCommand},
    {"scan", "scan [FOLDER...]", runScanCommand},
    {"mobile", "mobile add PATH... | all | remove PATH... | clear | list", runMobileCommand},
    {"sync", "sync [--full] [--dry-run] [--yes]", runSyncCommand},
}};
}

std::span<const CliCommand> cliCommands()
{
    // The span points into static storage, so a caller may hold on to it.
    return kCommands;
}
