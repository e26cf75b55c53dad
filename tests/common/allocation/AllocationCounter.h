#pragma once

// Counts heap calls per thread in the test binaries that compile AllocationCounter.cpp: it replaces
// their malloc family with one that forwards to glibc, or, in sanitizer builds, whose allocator
// cannot be replaced, counts through the sanitizer's allocation hooks.
namespace lumbrix::test::allocations
{
    bool canCount() noexcept;

    /** While true, every malloc, calloc, realloc, aligned allocation and free of this thread counts. */
    void setCountingOnThisThread (bool shouldCount) noexcept;

    long getCount() noexcept;
    void resetCount() noexcept;
}
