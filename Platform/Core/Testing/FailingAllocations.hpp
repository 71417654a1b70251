#pragma once

// Replaces the program's `operator new`: include it from one source of a test program only. ThreadSanitizer's runtime
// defines the operator itself, so there the allocations are left as they are and `FailingAllocations::available` is
// false.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_THREAD__)
#define RUVO_FAILING_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RUVO_FAILING_ALLOCATIONS 0
#endif
#endif
#ifndef RUVO_FAILING_ALLOCATIONS
#define RUVO_FAILING_ALLOCATIONS 1
#endif

namespace Platform::Core::Testing {

/// While one lives, every allocation through `operator new` of at least `from` bytes, on any thread, fails with
/// `std::bad_alloc`, as where the process has reached its memory limit: a large block cannot be had, small ones
/// still can.
class FailingAllocations {
public:
    /// Whether this program's allocations can be made to fail.
    static constexpr bool available = RUVO_FAILING_ALLOCATIONS == 1;

    explicit FailingAllocations(std::size_t from) noexcept { smallestFailing().store(from); }
    ~FailingAllocations() { smallestFailing().store(0); }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    /// The size from which allocations fail now; 0 while none do.
    static std::atomic<std::size_t>& smallestFailing() noexcept {
        static std::atomic<std::size_t> from = 0;
        return from;
    }
};

} // namespace Platform::Core::Testing

#if RUVO_FAILING_ALLOCATIONS
namespace Platform::Core::Testing::detail {
inline void* allocate(std::size_t size) noexcept {
    const std::size_t failing = FailingAllocations::smallestFailing().load();
    return failing == 0 || size < failing ? std::malloc(size == 0 ? 1 : size) : nullptr;
}
} // namespace Platform::Core::Testing::detail

// Every form the program may call, so that none is the runtime's own beside a release from malloc.
void* operator new(std::size_t size) {
    if (void* memory = Platform::Core::Testing::detail::allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Platform::Core::Testing::detail::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Platform::Core::Testing::detail::allocate(size);
}
// The replaced operator new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
#endif
