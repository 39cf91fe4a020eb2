// Spreading pixel work over the processor's cores, on a Qt thread pool of the program's own.
//
// The work is split into bands of whole rows; each band must write only its own rows (or whatever
// else its indices own), so that the result is the same however the rows are split and however
// many threads run them. The number of threads is every core, or PULLFACE_THREADS=N from the
// environment (N = 1: everything runs on the calling thread and no pool is made).
#pragma once

#include <QImage>
#include <functional>

namespace pf {

// How many threads ParallelRows runs its bands on, the calling thread included (1 or more).
int WorkerThreads();

// Runs work(begin, end) for bands of rows that together cover [0, rows) exactly once, each band
// at least `grain` rows long (but for a shorter whole), spread over WorkerThreads() threads; the
// calling thread runs bands too. Returns when every band is done. When a band throws, the bands
// not yet started are skipped and the first exception is thrown again here once the running ones
// have finished. Callable from any thread; a call from inside a band runs all its rows at once on
// its own thread. rows <= 0 does nothing.
void ParallelRows(int rows, int grain, const std::function<void(int begin, int end)>& work);

// A grain for ParallelRows over rows of the given width: bands of about 32 K pixels at least,
// below which handing a band to another thread costs more than it saves.
inline int RowGrain(int width, int pixels = 1 << 15) { return width >= pixels ? 1 : pixels / (width > 0 ? width : 1); }

// Runs row(y, in, out) for every row y of `src`, with in and out its scan lines in src and dst
// (which must be as high as src), on bands of rows shared among the threads.
template <class Row>
void ForEachRow(const QImage& src, QImage& dst, Row&& row)
{
    const uchar* const in = src.constBits();
    const qsizetype inStride = src.bytesPerLine();
    uchar* const out = dst.bits();
    const qsizetype outStride = dst.bytesPerLine();
    ParallelRows(src.height(), RowGrain(src.width()), [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            row(y, in + y * inStride, out + y * outStride);
    });
}

// Sets the number of threads as PULLFACE_THREADS would (threads >= 1), or goes back to the
// environment's or the default count (threads <= 0). For tests comparing thread counts.
void SetWorkerThreadsForTesting(int threads);

}  // namespace pf
