/*
 * Takes the leading options off the argument list into the context's fields, and gives the
 * commands a common way to print. Results go to stdout and errors to stderr. The two error helpers
 * return the exit code, so a command can report and leave in a single return statement.
 */
#include "CliContext.h"

#include <cstdio>

QString CliContext::parseGlobalOptions(QStringList &args)
{
    // Stops at the first argument without a leading "--", so the command name and all that follows
    // stay in args.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString opt = args.first();
        if (opt != QLatin1String("--home") && opt != QLatin1String("--profile")
            && opt != QLatin1String("--drive") && opt != QLatin1String("--card-library")
            && opt != QLatin1String("--convert"))
            return QString();  // a command's own option, or a bad one the command reports
        if (args.size() < 2)
            return QStringLiteral("option %1 needs a value").arg(opt);
        const QString value = args.at(1);
        args.remove(0, 2);
        if (opt == QLatin1String("--home")) {
            home = value;
        } else if (opt == QLatin1String("--profile")) {
            profile = value;
        } else if (opt == QLatin1String("--drive")) {
            drive = value;
        } else {
            // Only --card-library and --convert get this far; the check that opens the loop turned
            // other names away.
            if (value != QLatin1String("yes") && value != QLatin1String("no"))
                return QStringLiteral("%1 takes yes or no").arg(opt);
            if (opt == QLatin1String("--convert"))
                convert = value == QLatin1String("yes");
            else
                cardLibrary = value == QLatin1String("yes");
        }
    }
    return QString();
}

int cliFail(const QString &message)
{
    std::fprintf(stderr, "velmora-cli: %s\n", qPrintable(message));
    return ExitFailure;
}

int cliUsage(const QString &message)
{
    std::fprintf(stderr, "velmora-cli: %s\nTry 'velmora-cli --help'.\n", qPrintable(message));
    return ExitUsage;
}

void cliOut(const QString &line)
{
    // The temporary byte array lives until the statement ends, which is long enough for fputs.
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}
