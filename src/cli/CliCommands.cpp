#include "CliCommands.h"

#include <array>

// Each command lives in its own file; register it here.
namespace {
const std::array<CliCommand, 0> kCommands{};
}

std::span<const CliCommand> cliCommands()
{
    return kCommands;
}
