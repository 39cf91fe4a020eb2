#include "picture/parallel.h"

#include <QThread>
#include <QThreadPool>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

namespace pf {

namespace {

// More bands than threads, so that a core slowed by other work holds up only a small band.
constexpr int kBandsPerThread = 4;
constexpr int kMostThreads = 256;

// PULLFACE_THREADS when it is a whole number from 1 up, else every core.
int ThreadsFromEnvironment()
{
    const int cores = std::clamp(QThread::idealThreadCount(), 1, kMostThreads);
    const char* text = std::getenv("PULLFACE_THREADS");
    if (text == nullptr || *text == '\0')
        return cores;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1) {
        qWarning("PULLFACE_THREADS=%s is not a number of threads (1 or more); using all %d cores", text, cores);
        return cores;
    }
    return int(std::min<long>(n, kMostThreads));
}

std::atomic<int> gThreadsForTesting{0};

// Set while the thread runs a band: a call made from inside one runs on that thread alone.
thread_local bool tInsideBand = false;

class InsideBand {
public:
    InsideBand() : outer_(tInsideBand) { tInsideBand = true; }
    ~InsideBand() { tInsideBand = outer_; }
    InsideBand(const InsideBand&) = delete;
    InsideBand& operator=(const InsideBand&) = delete;

private:
    bool outer_;
};

QThreadPool& Pool()
{
    static QThreadPool pool;
    return pool;
}

// One call's bands, shared by the calling thread and the pool's tasks. A task that starts after
// every band has been taken finds nothing to do and never touches `work`, which may be gone then.
struct Job {
    const std::function<void(int, int)>* work = nullptr;
    int rows = 0;
    int bands = 0;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;                 // under mutex
    std::exception_ptr error;     // under mutex: the first band's exception

    void runBands()
    {
        for (;;) {
            const int band = next.fetch_add(1, std::memory_order_relaxed);
            if (band >= bands)
                return;
            if (!failed.load(std::memory_order_relaxed)) {
                const int begin = int(int64_t(rows) * band / bands);
                const int end = int(int64_t(rows) * (band + 1) / bands);
                try {
                    const InsideBand inside;
                    (*work)(begin, end);
                } catch (...) {
                    std::lock_guard lock(mutex);
                    if (!error)
                        error = std::current_exception();
                    failed.store(true, std::memory_order_relaxed);
                }
            }
            std::lock_guard lock(mutex);
            if (++done == bands)
                finished.notify_all();
        }
    }
};

}  // namespace

int WorkerThreads()
{
    static const int fromEnvironment = ThreadsFromEnvironment();
    const int forTesting = gThreadsForTesting.load(std::memory_order_relaxed);
    return forTesting > 0 ? forTesting : fromEnvironment;
}

void SetWorkerThreadsForTesting(int threads)
{
    gThreadsForTesting.store(threads > 0 ? std::min(threads, kMostThreads) : 0, std::memory_order_relaxed);
}

void ParallelRows(int rows, int grain, const std::function<void(int begin, int end)>& work)
{
    if (rows <= 0)
        return;
    grain = std::max(grain, 1);
    const int threads = tInsideBand ? 1 : WorkerThreads();
    const int bands = int(std::min<int64_t>(std::max(rows / grain, 1), int64_t(threads) * kBandsPerThread));
    if (threads == 1 || bands <= 1) {
        const InsideBand inside;
        work(0, rows);
        return;
    }

    auto job = std::make_shared<Job>();
    job->work = &work;
    job->rows = rows;
    job->bands = bands;
    QThreadPool& pool = Pool();
    const int helpers = std::min(threads, bands) - 1;
    if (pool.maxThreadCount() < threads - 1)
        pool.setMaxThreadCount(threads - 1);
    for (int i = 0; i < helpers; ++i) {
        try {
            pool.start([job] { job->runBands(); });
        } catch (const std::bad_alloc&) {
            break;   // fewer helpers: the bands left run here
        }
    }
    job->runBands();

    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->done == job->bands; });
    if (job->error)
        std::rethrow_exception(job->error);
}

}  // namespace pf
