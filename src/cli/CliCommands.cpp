#include "CliCommands.h"

#include "TagsCommand.h"

#include <array>

// Each command lives in its own file; register it here.
namespace {
const std::array<CliCommand, 1> kCommands{{
    {"tags", "tags FILE...", runTagsCommand},
}};
}

std::span<const CliCommand> cliCommands()
{
    return kCommands;
}
