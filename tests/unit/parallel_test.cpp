// Spreading rows over threads: every row exactly once, whatever the rows, grain and threads;
// failures reach the caller; calls from inside bands and from several threads at once.
#include "picture/parallel.h"

#include "thread_count.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace pf;

namespace {

struct Coverage {
    std::vector<int> hits;          // per row, how many bands held it
    int bands = 0;
    int shortest = 0;               // the fewest rows a band had
    std::set<std::thread::id> threads;
};

Coverage Cover(int rows, int grain)
{
    Coverage c;
    c.hits.assign(size_t(std::max(rows, 0)), 0);
    c.shortest = std::max(rows, 0);
    std::mutex m;
    ParallelRows(rows, grain, [&](int begin, int end) {
        std::lock_guard lock(m);
        ++c.bands;
        c.shortest = std::min(c.shortest, end - begin);
        c.threads.insert(std::this_thread::get_id());
        for (int y = begin; y < end; ++y) {
            if (y < 0 || y >= rows) {
                ADD_FAILURE() << "row " << y << " outside 0.." << rows - 1;
                continue;
            }
            ++c.hits[size_t(y)];
        }
    });
    return c;
}

}  // namespace

TEST(ParallelRows, EveryRowExactlyOnceInBandsOfAtLeastTheGrain)
{
    const struct {
        int rows, grain, threads;
    } cases[] = {
        {0, 1, 2},    {-5, 1, 2},    {1, 1, 2},      {2, 1, 2},     {7, 1, 2},     {7, 3, 3},
        {7, 0, 2},    {5, 100, 2},   {37, 1, 1},     {100, 1, 4},   {100, 7, 2},   {101, 10, 3},
        {1000, 50, 8}, {4000, 1, 2}, {4000, 63, 16}, {65, 64, 2},   {128, 64, 2},  {129, 64, 5},
    };
    for (const auto& c : cases) {
        const Threads threads(c.threads);
        const Coverage got = Cover(c.rows, c.grain);
        const std::string what = std::to_string(c.rows) + " rows, grain " + std::to_string(c.grain) + ", " +
                                 std::to_string(c.threads) + " threads";
        for (size_t y = 0; y < got.hits.size(); ++y)
            ASSERT_EQ(got.hits[y], 1) << "row " << y << ", " << what;
        if (c.rows <= 0) {
            EXPECT_EQ(got.bands, 0) << what;
            continue;
        }
        EXPECT_GE(got.shortest, std::min(c.rows, std::max(c.grain, 1))) << what;
        EXPECT_LE(int(got.threads.size()), c.threads) << what;
        if (c.threads == 1) {
            EXPECT_EQ(got.bands, 1) << what;   // one call with every row, on the calling thread
        }
    }
}

TEST(ParallelRows, OneThreadRunsEverythingOnTheCallingThread)
{
    const Threads threads(1);
    EXPECT_EQ(WorkerThreads(), 1);
    const Coverage got = Cover(5000, 1);
    EXPECT_EQ(got.threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(ParallelRows, TheCountForTestingOverridesTheDefaultUntilReset)
{
    SetWorkerThreadsForTesting(0);
    const int standard = WorkerThreads();
    EXPECT_GE(standard, 1);
    {
        const Threads threads(3);
        EXPECT_EQ(WorkerThreads(), 3);
    }
    EXPECT_EQ(WorkerThreads(), standard);
}

// A band's exception reaches the caller after the other bands; later calls work as before.
TEST(ParallelRows, ABandsExceptionReachesTheCaller)
{
    for (const int n : {1, 2, 4}) {
        const Threads threads(n);
        std::atomic<int> running{0};
        try {
            ParallelRows(400, 1, [&](int begin, int end) {
                ++running;
                if (begin <= 217 && 217 < end)
                    throw std::runtime_error("row 217 failed");
                --running;
            });
            ADD_FAILURE() << "no exception with " << n << " threads";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "row 217 failed");
        }
        EXPECT_EQ(running.load(), 1) << "a band still ran after the call returned, " << n << " threads";
        const Coverage after = Cover(300, 1);
        for (const int hits : after.hits)
            ASSERT_EQ(hits, 1);
    }
}

// A call from inside a band runs its rows on that band's thread, all of them: bands of a call
// spread over threads, and the one band of a call too short to split.
TEST(ParallelRows, CallsFromInsideABandRunOnItsThread)
{
    const Threads threads(4);
    for (const int outerRows : {50, 1}) {
        std::vector<std::atomic<int>> hits(size_t(outerRows) * 30);
        std::atomic<bool> elsewhere{false};
        std::atomic<bool> split{false};
        ParallelRows(outerRows, 1, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const std::thread::id outer = std::this_thread::get_id();
                ParallelRows(30, 1, [&](int b, int e) {
                    if (b != 0 || e != 30)
                        split = true;
                    if (std::this_thread::get_id() != outer)
                        elsewhere = true;
                    for (int x = b; x < e; ++x)
                        ++hits[size_t(y * 30 + x)];
                });
            }
        });
        EXPECT_FALSE(elsewhere.load()) << outerRows << " rows outside";
        EXPECT_FALSE(split.load()) << outerRows << " rows outside";
        for (const auto& h : hits)
            ASSERT_EQ(h.load(), 1);
    }
}

// Several threads of the program calling at once share the pool; each gets all its rows.
TEST(ParallelRows, CallersOnSeveralThreadsAtOnce)
{
    const Threads threads(3);
    constexpr int kCallers = 4, kCalls = 50, kRows = 333;
    std::vector<std::vector<int>> sums(kCallers, std::vector<int>(kRows));
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int i = 0; i < kCalls; ++i)
                ParallelRows(kRows, 1, [&](int begin, int end) {
                    for (int y = begin; y < end; ++y)
                        ++sums[size_t(c)][size_t(y)];
                });
        });
    for (std::thread& t : callers)
        t.join();
    for (const auto& rows : sums)
        for (const int n : rows)
            ASSERT_EQ(n, kCalls);
}
