/*
 * Runs the command-line program in an environment copied from the test process and then adjusted,
 * either to its end with the output decoded as UTF-8, or started in a QProcess that the caller
 * owns and must wait for or stop.
 */
#include "CliRunner.h"

#include "ProgramRun.h"

CliRunner::CliRunner(const QString &configHome)
    : environment_(QProcessEnvironment::systemEnvironment())
{
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment_.remove(QStringLiteral("VELMORA_HOME"));
}

void CliRunner::setVariable(const QString &name, const QString &value)
{
    environment_.insert(name, value);
}

CliRun CliRunner::run(const QStringList &arguments) const
{
    const ProgramRun run = ProgramRun::Of(program(), arguments, 300000, {}, environment_);
    const QString out = QString::fromUtf8(run.out);
    // The split works on the untrimmed text, so the first line keeps leading spaces that `out`
    // loses.
    return {run.exitCode, out.trimmed(), QString::fromUtf8(run.err).trimmed(),
            out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}

void CliRunner::start(QProcess &process, const QStringList &arguments) const
{
    process.setProcessEnvironment(environment_);
    process.start(program(), arguments);
}

QString CliRunner::program()
{
    return QStringLiteral(VELMORA_CLI);
}
