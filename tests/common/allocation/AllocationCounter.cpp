/*
 * Counts the heap calls of threads that have opted in, by one of two routes fixed at compile time.
 * Both routes end in count(), which looks at a flag private to the calling thread and adds to one
 * total shared by all threads. Switching counting on or off leaves the total alone, so reset it
 * before a measurement and read it afterwards. Where neither route is compiled in, canCount() is
 * false and the total stays at zero.
 */
#include "common/allocation/AllocationCounter.h"

#include <atomic>
#include <cstddef>

// A sanitizer brings its own allocator, which cannot be replaced but calls hooks on every allocation
// and release; elsewhere glibc's malloc family is replaced by one that forwards to it.
#if defined (__SANITIZE_THREAD__) || defined (__SANITIZE_ADDRESS__)
 #define LUMBRIX_COUNT_THROUGH_HOOKS 1
 #define LUMBRIX_REPLACE_MALLOC 0
#elif defined (__GLIBC__)
 #define LUMBRIX_COUNT_THROUGH_HOOKS 0
 #define LUMBRIX_REPLACE_MALLOC 1
#else
 #define LUMBRIX_COUNT_THROUGH_HOOKS 0
 #define LUMBRIX_REPLACE_MALLOC 0
#endif

namespace
{
    thread_local bool counting = false;
    std::atomic<long> counted { 0 };

    // Runs inside malloc and free, so nothing here may allocate: that would re-enter the
    // allocator. Relaxed order is enough because only the sum matters.
    inline void count() noexcept
    {
        if (counting)
            counted.fetch_add (1, std::memory_order_relaxed);
    }
}

#if LUMBRIX_COUNT_THROUGH_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

namespace
{
    void countAllocation (const volatile void*, size_t) { count(); }
    void countRelease (const volatile void*)            { count(); }   // never called for nullptr

    // Hooks go in during static initialisation; a zero result means they were refused, and
    // canCount() then reports false.
    const bool canCountHere = __sanitizer_install_malloc_and_free_hooks (countAllocation, countRelease) != 0;
}
#else
namespace
{
    const bool canCountHere = LUMBRIX_REPLACE_MALLOC != 0;
}
#endif

namespace lumbrix::test::allocations
{
    bool canCount() noexcept                                  { return canCountHere; }
    void setCountingOnThisThread (bool shouldCount) noexcept { counting = shouldCount; }
    long getCount() noexcept                                  { return counted.load(); }
    void resetCount() noexcept                                { counted = 0; }
}

#if LUMBRIX_REPLACE_MALLOC
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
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
        // Freeing null releases nothing, so it is not counted, just as on the hook route.
        if (p != nullptr)
            count();
        __libc_free (p);
    }
}
#endif
