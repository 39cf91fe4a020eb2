// Sets the number of worker threads for one test and goes back to the default after it.
#pragma once

#include "picture/parallel.h"

namespace pf {

class Threads {
public:
    explicit Threads(int n) { SetWorkerThreadsForTesting(n); }
    ~Threads() { SetWorkerThreadsForTesting(0); }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
};

}  // namespace pf
