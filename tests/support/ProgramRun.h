#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How another program run by a test ended, and what it printed.
struct ProgramRun {
    int exitCode = -1;  // -1 when it could not start, crashed or outran its time
    QByteArray out;
    QByteArray err;

    bool ok() const { return exitCode == 0; }

    // Runs program to its end, at most timeoutMs; input goes to its standard input. An empty
    // environment means the test's own.
    static ProgramRun Of(const QString &program, const QStringList &arguments, int timeoutMs = 120000,
                         const QByteArray &input = {},
                         const QProcessEnvironment &environment = QProcessEnvironment());
    // The same for a system tool found on the PATH or in the sbin folders, at most 30 s.
    static ProgramRun OfTool(const QString &name, const QStringList &arguments);
};
