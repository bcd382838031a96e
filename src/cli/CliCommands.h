#pragma once

#include "CliContext.h"

#include <span>

// One velmora-cli command: its name, a usage line for --help, and the function that runs it
// with the arguments after the command name.
struct CliCommand {
    const char *name;
    const char *usage;
    int (*run)(CliContext &context, const QStringList &args);
};

// The table of all commands, in the order --help lists them.
std::span<const CliCommand> cliCommands();
