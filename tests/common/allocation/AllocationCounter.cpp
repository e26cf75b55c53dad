#include "common/allocation/AllocationCounter.h"

#include <atomic>
#include <cstddef>

#if ! defined (__SANITIZE_THREAD__) && ! defined (__SANITIZE_ADDRESS__) && defined (__GLIBC__)
 #define LUMBRIX_COUNT_ALLOCATIONS 1
#else
 #define LUMBRIX_COUNT_ALLOCATIONS 0
#endif

namespace
{
    thread_local bool counting = false;
    std::atomic<long> counted { 0 };
}

namespace lumbrix::test::allocations
{
    bool canCount() noexcept                                  { return LUMBRIX_COUNT_ALLOCATIONS != 0; }
    void setCountingOnThisThread (bool shouldCount) noexcept { counting = shouldCount; }
    long getCount() noexcept                                  { return counted.load(); }
    void resetCount() noexcept                                { counted = 0; }
}

#if LUMBRIX_COUNT_ALLOCATIONS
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
    inline void count() noexcept
    {
        if (counting)
            counted.fetch_add (1, std::memory_order_relaxed);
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
