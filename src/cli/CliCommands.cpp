#include "CliCommands.h"

#include "ScanCommand.h"
#include "TagsCommand.h"

#include <array>

// Each command lives in its own file; register it here.
namespace {
const std::array<CliCommand, 2> kCommands{{
    {"tags", "tags FILE...", runTagsCommand},
    {"scan", "scan [FOLDER...]", runScanCommand},
}};
}

std::span<const CliCommand> cliCommands()
{
    return kCommands;
}
