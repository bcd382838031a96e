#pragma once

#include "platform/PlatformServices.h"

#include <QString>
#include <QStringList>
#include <optional>

// Global options of velmora-cli and the platform's services, shared by every command.
// Overrides are for this run only.
struct CliContext {
    explicit CliContext(const PlatformServices &services) : platform(services) {}

    PlatformServices platform;
    QString home;                       // --home: data folder ("" = default location)
    std::optional<QString> profile;     // --profile KEY
    std::optional<QString> drive;       // --drive MOUNTPOINT
    bool cardLibrary = false;           // --card-library yes|no
    std::optional<bool> convert;        // --convert yes|no

    // Parses the global options at the front of args and removes them. Returns an error text
    // on bad usage, "" on success.
    QString parseGlobalOptions(QStringList &args);
};

// Exit codes of velmora-cli.
enum CliExit { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// Prints a one-line failure message on stderr and returns ExitFailure.
int cliFail(const QString &message);
// Prints a usage error on stderr and returns ExitUsage.
int cliUsage(const QString &message);
// Writes a line to stdout.
void cliOut(const QString &line);
