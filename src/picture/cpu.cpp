/*
 * Picks whether pixel loops use AVX2: the processor check is cached after its first call, and a
 * relaxed atomic flag can force portable forms.
 */
#include "picture/cpu.h"

#include <atomic>

namespace pf::detail {

namespace {
std::atomic<bool> forcePortable{false};
}

bool HasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

void ForcePortableKernels(bool force) { forcePortable.store(force, std::memory_order_relaxed); }

bool UseAvx2() { return HasAvx2() && !forcePortable.load(std::memory_order_relaxed); }

}  // namespace pf::detail
