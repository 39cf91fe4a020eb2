// Long work away from the windows' thread. Every command that reads or changes the picture goes
// through here, so that the window keeps painting and answering (zoom, scrolling, menus) while
// a save, an open, a large warp or a whole-picture filter runs, and so that nothing changes the
// picture or its history in the middle of such a job:
//
//   - a command (whenIdle) runs at once when no job runs; otherwise it waits, in the order given,
//     until every job and command before it is done;
//   - a command may start one job (start): its work runs on a thread of its own on pictures it
//     holds (implicitly shared copies), then its `done` step commits the result on the windows'
//     thread, as the command would have done itself. `done` may start the next job of a chain
//     (save, then open) before the waiting commands get their turn;
//   - a job marked quick (small pictures, small discs) runs on the spot, work and commit in one go,
//     as if it were no job at all.
//
// While a job runs, the pointer shows busy from 100 ms on, and from half a second the job is
// announced (showBusy) with its name, so that the status bar can show it with its progress.
#pragma once

#include "files/decoder/load_isolated.h"
#include "warps/warps.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

namespace pf {

class Document;
struct ToolCall;
struct ToolRow;

// What the work of a job sees while it runs (on its own thread).
class JobContext {
public:
    // Progress of a warp or smear run by the job: steps counted for the status bar.
    WarpProgress& progress() { return counter_; }
    // The stop request of a job that can be cancelled (an open).
    const LoadCancel* cancel() const { return &cancel_; }
    bool cancelled() const { return cancel_.cancelled(); }

private:
    friend class Jobs;
    struct Counter : WarpProgress {
        std::atomic<int> steps{0};
        void step() override { steps.fetch_add(1, std::memory_order_relaxed); }
        void reset() override { steps.store(0, std::memory_order_relaxed); }
    } counter_;
    LoadCancel cancel_;
};

class Jobs : public QObject {
    Q_OBJECT
public:
    // Work on pictures of at most this many pixels runs on the spot (it takes a few ms).
    static constexpr qint64 QuickPixels = qint64(1) << 22;

    struct Job {
        QString name;                                    // "Saving photo.png": what the status bar says
        std::function<void(JobContext&)> work;           // off the windows' thread; may throw
        std::function<void()> done;                      // on the windows' thread, after work returned (may be empty)
        // On the windows' thread when work threw (or was cancelled); by default the error is shown.
        std::function<void(std::exception_ptr)> failed;
        bool quick = false;                              // run on the spot
        bool cancellable = false;                        // Esc or the status bar's button stops it
        int progressTotal = 0;                           // steps of progress() to the whole; 0: unknown
    };

    explicit Jobs(QObject* parent = nullptr);
    // Waits for the job under way (a save finishes writing its file); waiting commands are dropped.
    ~Jobs() override;

    // Runs the command now when no job runs, else when the jobs and commands before it are done
    // (and says that it waits: commandWaits).
    void whenIdle(std::function<void()> command);
    // The same for the last part of something already under way (the history step that ends a
    // press on the picture, after the job the press started): it takes its turn without a word.
    void afterJobs(std::function<void()> rest);
    // Starts a job: to be called from a command (or a `done` step) while no job runs.
    void start(Job job);
    // A job is running (commands wait).
    bool busy() const { return running_ != nullptr; }
    // Asks the running job to stop, when it can be cancelled.
    void cancel();
    // Runs the windows' events until no job runs and no command waits.
    void waitUntilIdle();
    // The error box for a job that failed (what `failed` does unless a job says otherwise).
    static void ShowFailure(std::exception_ptr error);

    // How long the pointer waits before showing busy, and the status bar before showing the job.
    static constexpr int CursorDelayMs = 100;
    static constexpr int ShowDelayMs = 500;

signals:
    // A job started (not a quick one): whether it can be cancelled.
    void started(const QString& name, bool cancellable);
    // A job has run for ShowDelayMs: its name, and whether it can be cancelled.
    void showBusy(const QString& name, bool cancellable);
    // Progress of the job shown (total 0: unknown), every few tens of ms.
    void progressed(int done, int total);
    // The job ended (hide what showBusy showed).
    void idle();
    // A command was put to wait behind a running job (its name).
    void commandWaits(const QString& jobName);

private:
    struct Running {
        Job job;
        JobContext context;
        std::exception_ptr error;
    };
    void finished();
    void runWaiting();
    void pollProgress();

    QThreadPool pool_;
    std::unique_ptr<Running> running_;
    std::deque<std::function<void()>> waiting_;
    QTimer cursorTimer_, showTimer_, pollTimer_;
    bool cursorShown_ = false;
    bool shown_ = false;
};

// Applies a tool of the table to the document's picture, once no job runs: on the spot when the
// part it works on is small (as ToolRow::apply, with `progress` and `beforeCommit`), else as a job
// on a copy of the picture that the document takes when it is done (beforeCommit just before).
// `done` (when set) runs after the picture took the result, either way. The tool's step is noted
// in the document's steps.
void ApplyToolWhenIdle(Jobs& jobs, Document& doc, const ToolRow& row, const ToolCall& call, WarpProgress& progress,
                       std::function<void()> beforeCommit, std::function<void()> done);

}  // namespace pf
