// What the decoder's confinement adds to its start: a process that takes every layer (new user and
// network namespaces, Landlock, the seccomp filter) and ends, against one that only ends. The
// difference is the sandbox's share of a decoder's start (Codec/decoder_ready_ahead is the whole).
#include "files/decoder/sandbox.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double ChildrenCpuMilliseconds()
{
    rusage used{};
    getrusage(RUSAGE_CHILDREN, &used);
    return (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
}

void StartAndEnd(benchmark::State& state, bool confined)
{
    const double before = ChildrenCpuMilliseconds();
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (confined) {
                pf::decoder::EnterNamespaces();
                pf::decoder::RestrictFiles();
                pf::decoder::RestrictCalls();
            }
            _exit(int(pf::decoder::ActiveLayers()));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (confined && WEXITSTATUS(status) == 0)
            state.SkipWithError("no layer could be taken");
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(ChildrenCpuMilliseconds() - before, benchmark::Counter::kAvgIterations);
}

void BM_ProcessOnly(benchmark::State& state) { StartAndEnd(state, false); }
void BM_ProcessConfined(benchmark::State& state) { StartAndEnd(state, true); }

}  // namespace

BENCHMARK(BM_ProcessOnly)->Name("Decoder/sandbox/none")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessConfined)->Name("Decoder/sandbox/all_layers")->Unit(benchmark::kMillisecond)->UseRealTime();
