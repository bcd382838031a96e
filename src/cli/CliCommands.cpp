#include "CliCommands.h"

#include "ScanCommand.h"
#include "TagsCommand.h"

#include <array>

// Each command lives in its own file; register it here.
namespace {
const std::array<CliCommand, 2> kCommands{{
    {"tags", "tags FILE... | tags --set NAME=VALUE [--set ...] FILE | tags --delete FILE",
     runTagsCommand},
    {"scan", "scan [FOLDER...]", runScanCommand},
}};
}

std::span<const CliCommand> cliCommands()
{
    return kCommands;
}
