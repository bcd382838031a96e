/*
 * Runs one command of the command-line program and returns its exit status. A leading help request
 * is answered first, then the global options are parsed into the context, and the next word picks
 * an entry from cliCommands(), which gets the remaining arguments. The help text lists the same
 * table, so an entry added there is both runnable and documented.
 */
#include "CliCommands.h"
#include "CliContext.h"
#include "platform/LinuxPlatform.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void printHelp()
{
    std::puts("Usage: velmora-cli [--home DIR] [--profile KEY] [--drive MOUNTPOINT]\n"
              "                   [--card-library yes|no] [--convert yes|no] COMMAND [ARGS...]\n"
              "\nCommands:");
    for (const CliCommand &command : cliCommands())
        std::printf("  %s\n", command.usage);
    std::puts("\nExit status: 0 on success, 1 on failure, 2 for bad usage.");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The same names as the desktop program: one settings file, one cache.
    QCoreApplication::setOrganizationName(QStringLiteral("Quarnell Inc"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QStringList args = app.arguments().mid(1);

    if (args.isEmpty())
        return cliUsage(QStringLiteral("no command given"));
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp();
        return ExitOk;
    }

    LinuxPlatform platform;
    // The context is built from the platform's services, so the platform is declared first and
    // destroyed last.
    CliContext context(platform.Services());
    const QString error = context.parseGlobalOptions(args);
    if (!error.isEmpty())
        return cliUsage(error);
    // Global options alone, such as "--convert yes", leave no command to run.
    if (args.isEmpty())
        return cliUsage(QStringLiteral("no command given"));

    const QString name = args.takeFirst();
    for (const CliCommand &command : cliCommands()) {
        if (name == QLatin1String(command.name))
            return command.run(context, args);
    }
    return cliUsage(QStringLiteral("unknown command '%1'").arg(name));
}
