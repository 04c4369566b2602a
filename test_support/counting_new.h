#pragma once
// Replacement allocation functions that count the heap allocations made while `counting` is
// set: the allocation tests and benchmarks check that a frame path allocates nothing.
// Include this header in exactly one source file of a program (it defines the program's
// operator new and delete). The nothrow forms are replaced too (temporary buffers of the
// library's sorts use them), so that every allocation is counted and freed by the same pair.
// The replacement operators pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace volmar_test {
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

inline void count_allocation() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace volmar_test

void* operator new(std::size_t size) {
    volmar_test::count_allocation();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    volmar_test::count_allocation();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
