// Running pullface-cli as a user does, for the CLI's tests.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CliRun {
    int status;
    QString err, out;
};

// threads, when given, is put in the environment as PULLFACE_THREADS; `more` holds further
// variables, NAME=value.
inline CliRun RunCli(const QStringList& args, const char* threads = nullptr, const QStringList& more = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (threads)
        env.insert(QStringLiteral("PULLFACE_THREADS"), QString::fromLatin1(threads));
    for (const QString& variable : more)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    p.start(PULLFACE_CLI, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}
