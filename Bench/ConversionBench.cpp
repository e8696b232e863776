// Conversions of fetched values beside a minimal peer of the same value in the same run: the
// standard library's number conversions, glibc, a hand-written conversion or a plain loop.
// Every benchmark converts a batch of kBatch values per iteration (single row: one call per
// value; bulk: one column segment), checks once that project and peer wrote the same bytes,
// and reports the heap allocations per value seen by the hooks below.
#include "conversion/ConversionBenchSupport.h"

#include "Support/PlatformAbstraction/Platform.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

using namespace Varav::Support;

std::atomic<uint64_t> VaravConversionBench::g_allocations{0};

using VaravConversionBench::g_allocations;

// ---------------------------------------------------------------------------------------------
// Allocation hooks: every operator new and malloc of the process is counted.

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

extern "C" void* malloc(size_t in_size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(in_size);
}
extern "C" void* calloc(size_t in_count, size_t in_size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(in_count, in_size);
}
extern "C" void* realloc(void* in_block, size_t in_size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(in_block, in_size);
}
extern "C" void free(void* in_block)
{
    __libc_free(in_block);
}

void* operator new(size_t in_size)
{
    void* block = malloc(in_size == 0 ? 1 : in_size);
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    return block;
}
void operator delete(void* in_block) noexcept
{
    free(in_block);
}
void operator delete(void* in_block, size_t) noexcept
{
    free(in_block);
}

int main(int argc, char** argv)
{
    Platform::InitializePlatform(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Platform::UninitializePlatform();
    return 0;
}
