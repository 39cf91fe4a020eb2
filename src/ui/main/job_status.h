// The long work shown on the main window's status bar: from half a second on, the job's name,
// its progress (a moving bar when the job tells none) and, for a job that can be stopped (an
// open), a button that stops it; Esc stops it from the start. A command given while a job runs
// waits for it, and the status bar says so.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QMainWindow;
class QProgressBar;
class QToolButton;

namespace pf {

class Jobs;

class JobStatus : public QObject {
    Q_OBJECT
public:
    // Puts its controls on the window's status bar and follows `jobs`.
    JobStatus(Jobs* jobs, QMainWindow* window);

    QLabel* label = nullptr;          // the job's name
    QProgressBar* bar = nullptr;
    QToolButton* cancelButton = nullptr;
    QAction* cancelKey = nullptr;     // Esc

    void jobStarted(const QString& name, bool cancellable);   // Esc stops it from the start
    void showBusy(const QString& name, bool cancellable);
    void showProgress(int done, int total);
    void hideBusy();

private:
    QString waiting_;   // the message about a command waiting, while it is shown
};

}  // namespace pf
