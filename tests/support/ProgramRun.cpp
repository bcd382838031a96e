/*
 * Runs a program while the caller blocks, feeds it its input and collects both output streams. The
 * exit code stays at -1 unless the program ended by itself, in time and without a crash.
 */
#include "ProgramRun.h"

#include <QProcess>
#include <QStandardPaths>

ProgramRun ProgramRun::Of(const QString &program, const QStringList &arguments, int timeoutMs,
                          const QByteArray &input, const QProcessEnvironment &environment)
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        return {};
    process.write(input);
    // Closing the channel gives the program end of file; one that reads its input to the end would
    // otherwise hang until the limit.
    process.closeWriteChannel();
    const bool ended = process.waitForFinished(timeoutMs);
    if (!ended) {
        // After the kill, a short wait lets the process go, and what it printed until then is
        // still returned.
        process.kill();
        process.waitForFinished(5000);
    }
    ProgramRun run;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (ended && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

ProgramRun ProgramRun::OfTool(const QString &name, const QStringList &arguments)
{
    QString path = QStandardPaths::findExecutable(name);
    // The sbin folders are often not on an ordinary user's PATH, so they are tried second.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path.isEmpty() ? ProgramRun() : Of(path, arguments, 30000);
}
