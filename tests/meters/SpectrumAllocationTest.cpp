// The front end runs on the message thread every tick; a heap allocation per frame would be
// steady garbage at 60 Hz and a stall in the timer. This binary's malloc family is replaced by one
// that forwards to glibc and counts the calls made while the current thread is marked as counting.
// Sanitizer builds bring their own allocator.

#include "common/SpectrumTestSignals.h"
#include "meters/AnalogSpectrumRTA.h"
#include "meters/DigitalSpectrumFFT.h"
#include "meters/SpectrumAnalyser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#if ! defined (__SANITIZE_THREAD__) && ! defined (__SANITIZE_ADDRESS__) && defined (__GLIBC__)
 #define LUMBRIX_COUNT_ALLOCATIONS 1

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    thread_local bool counting = false;
    std::atomic<long> allocationsWhileCounting { 0 };

    inline void count() noexcept
    {
        if (counting)
            allocationsWhileCounting.fetch_add (1, std::memory_order_relaxed);
    }
}

extern "C"
{
    void* malloc (size_t n)                  { count(); return __libc_malloc (n); }
    void* calloc (size_t a, size_t n)        { count(); return __libc_calloc (a, n); }
    void* realloc (void* p, size_t n)        { count(); return __libc_realloc (p, n); }
    void* memalign (size_t a, size_t n)      { count(); return __libc_memalign (a, n); }
    void* aligned_alloc (size_t a, size_t n) { count(); return __libc_memalign (a, n); }

    int posix_memalign (void** result, size_t a, size_t n)
    {
        count();
        *result = __libc_memalign (a, n);
        return *result != nullptr ? 0 : 12;   // ENOMEM
    }

    void free (void* p)
    {
        if (p != nullptr)
            count();
        __libc_free (p);
    }
}
#endif

TEST (SpectrumAnalyserAllocation, TicksAndFramesNeverAllocateAtAnyOrder)
{
#if ! LUMBRIX_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer's allocator cannot be counted";
#else
    for (const auto rate : { 48000.0, 96000.0, 192000.0 })
    {
        auto analyser = std::make_unique<SpectrumAnalyser>();
        AnalogSpectrumRTA rta;
        DigitalSpectrumFFT fft;
        lumbrix::test::FrameQueue queue;
        int frames = 0;

        analyser->readFrames = [&] (float* l, float* r, int n) { return queue.read (l, r, n); };
        analyser->getDeviceSampleRate = [rate] { return std::optional<double> (rate); };
        analyser->pushBands = [&] (const RtaBands& b, double s) { rta.pushBands (b, s); ++frames; };
        analyser->pushBins = [&] (const FftCurve& c, double s) { fft.pushBins (c, s); };
        analyser->resetViews = [&] { rta.reset(); fft.reset(); };
        analyser->configureAnalysisForSampleRate (rate);

        // Three frames' worth of programme, read in ticks of the deck's timer.
        const auto n = analyser->getAnalysisSize();
        queue.push (lumbrix::test::makePinkNoiseWithTones (rate, n * 3, -20.0f, { { 1000.0, -6.0f } }));

        allocationsWhileCounting = 0;

        while (queue.getNumReady() > 0)
        {
            counting = true;
            analyser->pumpAnalysis (true);
            counting = false;
        }

        EXPECT_EQ (allocationsWhileCounting.load(), 0) << rate;
        EXPECT_EQ (frames, 9) << rate;   // (3N - N) / hop + 1
        EXPECT_GT (rta.getLevel (17), -20.0f) << rate;
    }

    // The counter itself works.
    allocationsWhileCounting = 0;
    counting = true;
    auto* block = new std::vector<float> (10);
    counting = false;
    delete block;
    EXPECT_GT (allocationsWhileCounting.load(), 0);
#endif
}
