#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What one run of velmora-cli printed, and how it ended.
struct CliRun {
    int exitCode = -1;  // -1 when it crashed or outran its time
    QString out;        // standard output, trimmed
    QString err;        // standard error, trimmed
    QStringList lines;  // the lines of standard output as printed, empty ones left out
};

// Runs velmora-cli as a separate program, as a user would, in the environment a test's runs
// share: their own settings folder and no data folder from the caller's environment.
class CliRunner {
public:
    explicit CliRunner(const QString &configHome);

    // Sets one more variable of the runs' environment.
    void setVariable(const QString &name, const QString &value);
    CliRun run(const QStringList &arguments) const;
    // Starts a run and returns at once, for a test that stops it half-way.
    void start(QProcess &process, const QStringList &arguments) const;

    static QString program();

private:
    QProcessEnvironment environment_;
};
