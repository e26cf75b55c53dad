/*
 * Wraps a real-to-complex FFTW transform of fixed size. The plan is tied to the two buffers
 * allocated with it, so callers fill the input in place before each run, and the magnitudes are
 * read from the output.
 */
#include "meters/SpectrumTransform.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace
{
    std::mutex& getPlannerLock()
    {
        static std::mutex lock;
        return lock;
    }
}

SpectrumTransform::SpectrumTransform (int order)
    : size (1 << order)
{
    jassert (order > 0 && order <= 20);

    input = fftwf_alloc_real ((size_t) size);
    auto* bins = fftwf_alloc_complex ((size_t) (size / 2 + 1));
    output = bins;
    std::fill (input, input + size, 0.0f);

    // FFTW's planner shares global state between plans, so creating and destroying them takes one
    // process-wide lock.
    const std::lock_guard<std::mutex> lock (getPlannerLock());
    plan = fftwf_plan_dft_r2c_1d (size, input, bins, FFTW_ESTIMATE);
}

SpectrumTransform::~SpectrumTransform()
{
    {
        const std::lock_guard<std::mutex> lock (getPlannerLock());
        fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
    }

    fftwf_free (output);
    fftwf_free (input);
}

void SpectrumTransform::performFrequencyOnlyForwardTransform (float* magnitudes) const noexcept
{
    fftwf_execute (static_cast<fftwf_plan> (plan));

    const auto* bins = static_cast<const fftwf_complex*> (output);

    // Writes size / 2 + 1 unscaled values, so magnitudes needs room for 4097 at order 13.
    for (int k = 0; k <= size / 2; ++k)
        magnitudes[k] = std::sqrt (bins[k][0] * bins[k][0] + bins[k][1] * bins[k][1]);
}
