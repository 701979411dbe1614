// Link recognition speed and memory: a 300-link subscription body, and 1 000 / 10 000 / 100 000
// mixed links of every scheme and transport, each fully converted (its document built).
// Goal: 10 000 links in under 0.5 s, memory growing linearly with the number of links.
//
// Memory is measured in one extra, untimed run per benchmark by counting every malloc of the
// process (Qt's containers allocate with malloc, not operator new): peak_MB is the highest amount
// of memory in use during parseAll above what was in use before it, kept_B_per_link what the
// returned entries hold, and alloc_B_per_link everything allocated along the way.

#include "intake/link_parser.h"

#include "../tests/support/sample_links.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <malloc.h>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

namespace {

std::atomic<bool> tracking{false};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
std::atomic<long long> allocatedBytes{0};

void *counted(void *p)
{
    if (p && tracking.load(std::memory_order_relaxed)) {
        const auto size = static_cast<long long>(malloc_usable_size(p));
        allocatedBytes += size;
        const long long now = liveBytes += size;
        long long peak = peakBytes.load();
        while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
        }
    }
    return p;
}

void uncount(void *p)
{
    if (p && tracking.load(std::memory_order_relaxed))
        liveBytes -= static_cast<long long>(malloc_usable_size(p));
}

} // namespace

extern "C" {
void *malloc(size_t size)
{
    return counted(__libc_malloc(size));
}
void *calloc(size_t n, size_t size)
{
    return counted(__libc_calloc(n, size));
}
void *realloc(void *p, size_t size)
{
    uncount(p);
    void *q = __libc_realloc(p, size);
    if (!q && p && size) { // failed: the old block is still there
        counted(p);
        return nullptr;
    }
    return counted(q);
}
void *memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
void *aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}
int posix_memalign(void **out, size_t alignment, size_t size)
{
    void *p = __libc_memalign(alignment, size);
    if (!p)
        return 12; // ENOMEM
    *out = counted(p);
    return 0;
}
void free(void *p)
{
    uncount(p);
    __libc_free(p);
}
}

namespace {

void parseAll(benchmark::State &state, const QString &text, int expected)
{
    for (auto _ : state) {
        QList<VpnConfig> configs = LinkParser::parseAll(text);
        benchmark::DoNotOptimize(configs);
        if (configs.size() != expected) {
            state.SkipWithError("not every link converted");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * expected);

    liveBytes = 0;
    peakBytes = 0;
    allocatedBytes = 0;
    tracking = true;
    {
        QList<VpnConfig> configs = LinkParser::parseAll(text);
        benchmark::DoNotOptimize(configs);
        state.counters["kept_B_per_link"] = double(liveBytes.load()) / expected;
    }
    tracking = false;
    state.counters["peak_MB"] = double(peakBytes.load()) / (1024.0 * 1024.0);
    state.counters["alloc_B_per_link"] = double(allocatedBytes.load()) / expected;
}

void BM_Subscription300(benchmark::State &state)
{
    const QString body = sample::body(300);
    parseAll(state, body, 300);
}

void BM_Subscription300Base64(benchmark::State &state)
{
    const QString body = QString::fromLatin1(sample::body(300).toUtf8().toBase64());
    parseAll(state, body, 300);
}

void BM_MixedLinks(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString text = sample::body(count);
    parseAll(state, text, count);
}

} // namespace

BENCHMARK(BM_Subscription300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Subscription300Base64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedLinks)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
