// SPDX-License-Identifier: MIT
// The counting allocator (see CountingAllocator.h). The C allocation functions are replaced by
// counting ones that hand over to the C library's own.
#include "tests/support/CountingAllocator.h"

#include <atomic>
#include <cstddef>

namespace {

// Constant-initialised, so allocations made by other files' static constructors before main are
// counted too.
std::atomic<long> allocationCount{0};

// Runs inside malloc, so it must not allocate itself. Relaxed order is enough because the counter
// guards no other data.
void Count() { allocationCount.fetch_add(1, std::memory_order_relaxed); }

}   // namespace

long AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_HOOKED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_HOOKED_ALLOCATOR 1
#endif
#endif

#ifdef VELMORA_HOOKED_ALLOCATOR
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          size_t),
                                                         void (*onFree)(const volatile void*));
namespace {
void CountMalloc(const volatile void*, size_t) { Count(); }
void IgnoreFree(const volatile void*) {}
// Kept for the side effect of its initialiser: counting under the sanitizer starts when this
// file's statics are initialised.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree);
}   // namespace
#else
extern "C" {
// The C library's own entry points; calling malloc from the replacement below would recurse
// without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void __libc_free(void* memory);

void* malloc(size_t size) noexcept
{
    Count();
    return __libc_malloc(size);
}
// One call counts once, whatever its size: calloc(10, 8) adds 1.
void* calloc(size_t count, size_t size) noexcept
{
    Count();
    return __libc_calloc(count, size);
}
// Counts even when the block is resized in place.
void* realloc(void* memory, size_t size) noexcept
{
    Count();
    return __libc_realloc(memory, size);
}
// Adds nothing, so the count never falls.
void free(void* memory) noexcept { __libc_free(memory); }
}
#endif
