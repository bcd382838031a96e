#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of velmora-cli as a separate program: its exit code and what it printed.
struct CliRun {
    int exitCode = -1;
    QStringList out;
    QString err;

    // The environment a test's runs share: their own settings folder, no data folder from
    // the caller's environment.
    static void Prepare(QProcess &process, const QString &configHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        env.remove(QStringLiteral("VELMORA_HOME"));
        process.setProcessEnvironment(env);
    }

    static CliRun Run(const QStringList &arguments, const QString &configHome)
    {
        QProcess process;
        Prepare(process, configHome);
        process.start(QStringLiteral(VELMORA_CLI), arguments);
        process.waitForFinished(300000);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        return {process.exitCode(), out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                QString::fromUtf8(process.readAllStandardError()).trimmed()};
    }
};

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
