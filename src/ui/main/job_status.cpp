/*
 * Puts a label, a progress bar and a Cancel button on the window's status bar, and adds an Esc
 * action, all driven by the Jobs signals. started enables Esc for a cancellable job, showBusy
 * reveals the controls, progressed fills the bar, and idle hides everything again. Esc and the
 * button both call Jobs::cancel. A second idle handler removes the "waiting" message, but only
 * while it is still the one shown.
 */
#include "ui/main/job_status.h"

#include "ui/jobs.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace pf {

JobStatus::JobStatus(Jobs* jobs, QMainWindow* window) : QObject(window)
{
    label = new QLabel;
    label->setObjectName("BusyLabel");
    bar = new QProgressBar;
    bar->setObjectName("BusyBar");
    bar->setFixedSize(120, 13);
    bar->setTextVisible(false);
    cancelButton = new QToolButton;
    cancelButton->setObjectName("BusyCancel");
    cancelButton->setText(tr("Cancel"));
    cancelButton->setToolTip(tr("Stop opening (Esc)"));
    cancelButton->setAutoRaise(true);
    cancelButton->setFixedHeight(17);
    QStatusBar* status = window->statusBar();
    status->addPermanentWidget(label);
    status->addPermanentWidget(bar);
    status->addPermanentWidget(cancelButton);
    cancelKey = new QAction(tr("Cancel"), window);
    cancelKey->setObjectName("CancelJob");
    cancelKey->setShortcut(QKeySequence(Qt::Key_Escape));
    // With WindowShortcut, Esc reaches this action only while this window is active.
    cancelKey->setShortcutContext(Qt::WindowShortcut);
    window->addAction(cancelKey);
    // Called before the signals are connected: the controls start hidden and Esc disabled, so Esc
    // does nothing until a cancellable job starts.
    hideBusy();
    connect(cancelKey, &QAction::triggered, jobs, &Jobs::cancel);
    connect(cancelButton, &QToolButton::clicked, jobs, &Jobs::cancel);

    connect(jobs, &Jobs::started, this, &JobStatus::jobStarted);
    connect(jobs, &Jobs::showBusy, this, &JobStatus::showBusy);
    connect(jobs, &Jobs::progressed, this, &JobStatus::showProgress);
    connect(jobs, &Jobs::idle, this, &JobStatus::hideBusy);
    // A command given while a job runs waits for it, and the status bar says so until the job ends.
    connect(jobs, &Jobs::commandWaits, this, [this, status](const QString& job) {
        waiting_ = tr("Waiting for \"%1\" to finish...").arg(job);
        // The message is kept in waiting_ so that the idle handler can tell it apart from whatever
        // message has been shown since.
        status->showMessage(waiting_, 5000);
    });
    connect(jobs, &Jobs::idle, this, [this, status] {
        if (!waiting_.isEmpty() && status->currentMessage() == waiting_)
            status->clearMessage();
        waiting_.clear();
    });
}

// Esc is enabled from the job's start, before showBusy makes the controls visible.
void JobStatus::jobStarted(const QString&, bool cancellable) { cancelKey->setEnabled(cancellable); }

void JobStatus::showBusy(const QString& name, bool cancellable)
{
    label->setText(tr("%1...").arg(name));
    // A 0–0 range makes QProgressBar show its busy animation.
    bar->setRange(0, 0);   // moving until the job tells how far it is
    label->show();
    bar->show();
    cancelButton->setVisible(cancellable);
}

void JobStatus::showProgress(int done, int total)
{
    // With no total the bar stays as it was; otherwise showProgress(3, 10) shows 30%.
    if (total <= 0)
        return;
    bar->setRange(0, total);
    bar->setValue(done);
}

void JobStatus::hideBusy()
{
    label->hide();
    bar->hide();
    cancelButton->hide();
    cancelKey->setEnabled(false);
}

}  // namespace pf
