#pragma once

// Counts heap calls per thread in the test binaries that compile AllocationCounter.cpp: it replaces
// their malloc family with one that forwards to glibc. Sanitizer builds bring their own allocator,
// so there nothing is replaced and canCount() is false.
namespace lumbrix::test::allocations
{
    bool canCount() noexcept;

    /** While true, every malloc, calloc, realloc, aligned allocation and free of this thread counts. */
    void setCountingOnThisThread (bool shouldCount) noexcept;

    long getCount() noexcept;
    void resetCount() noexcept;
}
