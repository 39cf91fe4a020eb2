/*
 * Runs picture work either on the spot or on the single thread of its own pool, while results are
 * committed and waiting commands run only on the windows' thread. start hands a job's work to the
 * pool and starts three timers. The worker posts finished back through a queued call, which stops
 * the timers, restores the pointer, runs done or failed, then drains the waiting commands in
 * order. whenIdle and afterJobs share one queue and run their command at once when no job runs.
 * ApplyToolWhenIdle chooses between a direct apply and a job from the number of pixels the tool
 * touches.
 */
#include "ui/jobs.h"

#include "editor/document.h"
#include "tools/tool_table.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QCursor>

namespace pf {

// Rethrows the captured error to read it: a std::exception shows its what() text, taken as UTF-8,
// and anything else shows a general translated message.
void Jobs::ShowFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QCoreApplication::translate("pf::Jobs", "An unexpected error occurred."));
    }
}

Jobs::Jobs(QObject* parent) : QObject(parent)
{
    // One job at a time: its pixel work spreads over the cores by itself.
    pool_.setMaxThreadCount(1);
    // A negative timeout keeps the pool's one thread alive between jobs instead of letting it
    // expire.
    pool_.setExpiryTimeout(-1);
    cursorTimer_.setSingleShot(true);
    cursorTimer_.setInterval(CursorDelayMs);
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(ShowDelayMs);
    // Progress is polled from here rather than signalled by the worker, which only adds to an
    // atomic counter.
    pollTimer_.setInterval(40);
    connect(&cursorTimer_, &QTimer::timeout, this, [this] {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        cursorShown_ = true;
    });
    connect(&showTimer_, &QTimer::timeout, this, [this] {
        // The job may have finished after the timer was armed; then nothing is announced.
        if (!running_)
            return;
        shown_ = true;
        emit showBusy(running_->job.name, running_->job.cancellable);
        pollProgress();
    });
    connect(&pollTimer_, &QTimer::timeout, this, &Jobs::pollProgress);
}

Jobs::~Jobs()
{
    // A job's file is written whole (or not at all) before its work returns; only its commit is
    // left undone.
    if (running_)
        running_->context.cancel_.cancel();
    pool_.waitForDone();
    if (cursorShown_)
        QGuiApplication::restoreOverrideCursor();
}

void Jobs::whenIdle(std::function<void()> command)
{
    // No job runs: the command runs now, inside Guard, and may itself start a job.
    if (!running_) {
        Guard(command);
        return;
    }
    // afterJobs queues on the same deque without this signal, so both kinds of command keep one
    // order.
    waiting_.push_back(std::move(command));
    emit commandWaits(running_->job.name);
}

void Jobs::afterJobs(std::function<void()> rest)
{
    if (!running_) {
        Guard(rest);
        return;
    }
    waiting_.push_back(std::move(rest));
}

void Jobs::start(Job job)
{
    // running_ holds one job only.
    if (running_)
        throw std::logic_error("a job is already running");
    if (!job.failed)
        job.failed = ShowFailure;
    // A quick job gets a throwaway context and runs work, then done or failed, on the caller's
    // thread: no timers, no signals, running_ untouched.
    if (job.quick) {
        JobContext context;
        try {
            job.work(context);
        } catch (...) {
            job.failed(std::current_exception());
            return;
        }
        if (job.done)
            job.done();
        return;
    }
    // The job lives on the heap, so r stays valid for the worker even after finished moves
    // running_ out.
    running_ = std::make_unique<Running>();
    running_->job = std::move(job);
    Running* r = running_.get();
    cursorTimer_.start();
    showTimer_.start();
    pollTimer_.start();
    emit started(r->job.name, r->job.cancellable);
    // The worker keeps any exception rather than letting it leave the pool thread, then queues
    // finished, so done or failed always runs on this object's thread.
    pool_.start([this, r] {
        try {
            r->job.work(r->context);
        } catch (...) {
            r->error = std::current_exception();
        }
        QMetaObject::invokeMethod(this, &Jobs::finished, Qt::QueuedConnection);
    });
}

void Jobs::cancel()
{
    if (running_ && running_->job.cancellable)
        running_->context.cancel_.cancel();
}

void Jobs::pollProgress()
{
    if (!running_)
        return;
    const int total = running_->job.progressTotal;
    const int steps = running_->context.counter_.steps.load(std::memory_order_relaxed);
    // Clamped: a total of 100 with 130 steps counted reports 100 of 100; a total of 0 reports 0 of
    // 0.
    emit progressed(total > 0 ? std::min(steps, total) : 0, total);
}

void Jobs::finished()
{
    // The job's thread is done with it: its result is committed here.
    pool_.waitForDone();
    // running_ is empty before done runs, so done may start the next job of a chain; that job then
    // stops runWaiting from draining.
    std::unique_ptr<Running> r = std::move(running_);
    cursorTimer_.stop();
    showTimer_.stop();
    pollTimer_.stop();
    if (cursorShown_) {
        QGuiApplication::restoreOverrideCursor();
        cursorShown_ = false;
    }
    shown_ = false;
    emit idle();
    if (r->error)
        Guard([&] { r->job.failed(r->error); });
    else if (r->job.done)
        Guard([&] { r->job.done(); });
    runWaiting();
}

void Jobs::runWaiting()
{
    // Stops as soon as a command starts a job; the rest stay queued until that job's finished
    // resumes the draining.
    while (!running_ && !waiting_.empty()) {
        std::function<void()> command = std::move(waiting_.front());
        waiting_.pop_front();
        Guard(command);
    }
}

void Jobs::waitUntilIdle()
{
    // While a job runs this blocks in the event loop until its queued finished arrives; once no
    // job runs it drains the waiting commands.
    while (running_ || !waiting_.empty()) {
        if (!running_)
            runWaiting();
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

namespace {

// The pixels a tool works on: the part it can write (its row's bounds) or the whole picture.
qint64 ToolPixels(const ToolRow& row, const ToolCall& call, QSize picture)
{
    // Painting tools count as no pixels, so they always run on the spot.
    if (row.pointer == PointerProtocol::Paint)
        return 0;
    QRect box(QPoint(0, 0), picture);
    if (row.bounds) {
        try {
            // bounds gives the rectangle the tool can write; without it the whole picture counts.
            box = row.bounds(call, picture);
        } catch (const std::exception&) {
            return 0;   // refused: the tool says why, on the spot
        }
    }
    return qint64(box.width()) * box.height();
}

}  // namespace

void ApplyToolWhenIdle(Jobs& jobs, Document& doc, const ToolRow& row, const ToolCall& call, WarpProgress& progress,
                       std::function<void()> beforeCommit, std::function<void()> done)
{
    jobs.whenIdle([&jobs, &doc, &row, call, &progress, beforeCommit = std::move(beforeCommit), done = std::move(done)] {
        // QuickPixels is 2^22 = 4,194,304: a 2000x2000 area (4,000,000) runs on the spot, a
        // 4000x3000 one (12,000,000) becomes a job.
        if (ToolPixels(row, call, doc.picture().size()) <= Jobs::QuickPixels) {
            row.apply(doc, call, progress, beforeCommit);
            RecordStep(doc, row, call);
            if (done)
                done();
            return;
        }
        // Shared by work and done: work fills it on the worker thread, done moves it into the
        // document.
        auto edit = std::make_shared<PictureEdit>();
        // The worker gets its own handles on the picture and edge map, so the document is not
        // touched off the windows' thread.
        QImage picture = doc.picture();
        QImage edges = doc.edgeMap;
        QString name = QCoreApplication::translate("pf::Jobs", row.summary);
        name[0] = name[0].toUpper();
        Jobs::Job job;
        job.name = name;
        // A negative step count from the row becomes 0, meaning unknown.
        job.progressTotal = row.steps ? std::max(row.steps(call), 0) : 0;
        job.work = [&row, call, picture, edges, edit](JobContext& context) mutable {
            *edit = Document::EditCopy(std::move(picture), std::move(edges), [&](Document& d) {
                // The tool runs with no beforeCommit here; done calls it instead, just before the
                // commit.
                row.apply(d, call, context.progress(), {});
            });
        };
        // Same order as the direct path: beforeCommit, the commit, the recorded step, then done.
        job.done = [&doc, &row, call, edit, beforeCommit, done] {
            if (beforeCommit)
                beforeCommit();
            doc.commit(std::move(*edit));
            RecordStep(doc, row, call);
            if (done)
                done();
        };
        jobs.start(std::move(job));
    });
}

}  // namespace pf
