#include "platform/helpers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace pf {

namespace {

// Runs the helper in the background and waits for it at most $1 seconds: its own exit status when
// it ends sooner, 0 when it is still running then (the shell leaves it running as it exits). A
// helper that outlives the watch is not this program's child, so nothing kills it with the editor.
const char* const kWatch = R"(seconds=$1; shift
"$@" &
helper=$!
trap 'exit 0' USR1
( sleep "$seconds"; kill -USR1 $$ ) 2>/dev/null &
timer=$!
wait $helper
status=$?
trap '' USR1
kill $timer 2>/dev/null
exit $status)";

}  // namespace

QString HelperFailure(const QString& helper, const QString& program, int exitCode, bool crashed)
{
    if (crashed || exitCode > 128)   // the helper itself, or the helper killed by a signal
        return QCoreApplication::translate("pf::Helpers", "%1 stopped unexpectedly").arg(helper);
    // The exit codes every xdg-utils command shares.
    switch (exitCode) {
    case 2: return QCoreApplication::translate("pf::Helpers", "%1 did not find a file it was given").arg(helper);
    case 3: return QCoreApplication::translate("pf::Helpers", "no %1 is set up on this computer").arg(program);
    case 4: return QCoreApplication::translate("pf::Helpers", "the %1 failed to start").arg(program);
    case 5: return QCoreApplication::translate("pf::Helpers", "%1 may not read a file it was given").arg(helper);
    default: return QCoreApplication::translate("pf::Helpers", "%1 ended with exit code %2").arg(helper).arg(exitCode);
    }
}

void StartHelper(const QString& helper, const QString& program, const QStringList& arguments, QObject* context,
                 std::function<void(const QString& reason)> failed, int watchMs)
{
    const QString path = QStandardPaths::findExecutable(helper);
    if (path.isEmpty()) {
        failed(QCoreApplication::translate("pf::Helpers", "%1 is not installed (it comes with xdg-utils)").arg(helper));
        return;
    }
    // The watch belongs to the application, not to context: a window closing while a helper is
    // watched must not end it, and nothing is reported to a window that is gone.
    auto* watch = new QProcess(QCoreApplication::instance());
    // The helper and what it starts write where the editor writes; they read nothing.
    watch->setProcessChannelMode(QProcess::ForwardedChannels);
    watch->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(watch, &QProcess::finished, watch, &QObject::deleteLater);
    auto report = std::make_shared<std::function<void(const QString&)>>(std::move(failed));
    QObject::connect(watch, &QProcess::finished, context,
                     [report, helper, program](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             (*report)(HelperFailure(helper, program, code, status != QProcess::NormalExit));
                     });
    QObject::connect(watch, &QProcess::errorOccurred, context, [watch, report, helper](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;   // the others end in finished
        watch->deleteLater();
        (*report)(QCoreApplication::translate("pf::Helpers", "%1 could not be started (%2)").arg(helper, watch->errorString()));
    });
    const QString seconds = QString::number(watchMs / 1000.0, 'f', 3);
    watch->start(QStringLiteral("/bin/sh"), QStringList{"-c", kWatch, "sh", seconds, path} + arguments);
}

}  // namespace pf
