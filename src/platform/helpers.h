// Handing a job to one of the desktop's helpers (xdg-email, xdg-open), which finds and starts the
// program that does it: the mail program, the web browser. Such a helper may run as long as the
// program it starts, so it is never waited for; but it is watched for its first seconds, which is
// when it finds out that there is no program to start, and a failure then is reported.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace pf {

// What a helper reports as a failure, turned into a reason: the end of a sentence such as "no
// mail program is set up on this computer". `program` names the kind of program the helper looks
// for ("mail program", "web browser").
QString HelperFailure(const QString& helper, const QString& program, int exitCode, bool crashed);

// Starts `helper` (found on PATH) with the arguments and returns at once. If the helper is not
// installed, `failed` is called before this returns; if it can't be started, or ends in failure
// within `watchMs`, `failed` is called later from context's event loop. Either way with the
// reason. A helper still running after watchMs is left to itself; so is one running when context
// goes away.
void StartHelper(const QString& helper, const QString& program, const QStringList& arguments, QObject* context,
                 std::function<void(const QString& reason)> failed, int watchMs = 5000);

}  // namespace pf
