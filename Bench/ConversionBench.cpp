// Conversions of fetched values beside a minimal peer of the same value in the same run: the
// standard library's number conversions, glibc, a hand-written conversion or a plain loop.
// Every benchmark converts a batch of kBatch values per iteration (single row: one call per
// value; bulk: one column segment), checks once that project and peer wrote the same bytes,
// and reports the heap allocations per value seen by the hooks below.
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/modp_numtoa.h"
#include "Support/varav_strtod.h"
#include "Support/TypedDataWrapper/CharToFromWCharCvtFunctor.h"
#include "Support/TypedDataWrapper/IBulkConversionListener.h"
#include "Support/TypedDataWrapper/SqlDateTimeToCFunctor.h"
#include "Support/TypedDataWrapper/SqlIntegerToCFunctor.h"
#include "Support/TypedDataWrapper/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"
#include "Support/TypedDataWrapper/StridedColumnSegment.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <benchmark/benchmark.h>

#include <sqltypes.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

using namespace Varav::Support;

// ---------------------------------------------------------------------------------------------
// Allocation hooks: every operator new and malloc of the process is counted.

namespace
{
std::atomic<uint64_t> g_allocations{0};
}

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

namespace
{

const int kBatch = 1000;

class NullListener : public IBulkConversionListener
{
public:
    void Post(const ConversionResult&) override { ++m_posts; }
    uint32_t& GetRowNumberSource() const override { return m_row; }
    void RegisterRowNumberSource(const uint32_t&) override {}
    int m_posts = 0;

private:
    mutable uint32_t m_row = 0;
};

// Runs the batch once, then times it, reporting allocations per value.
template <typename in_Batch> void Time(benchmark::State& io_state, in_Batch&& in_batch)
{
    in_batch();
    const uint64_t before = g_allocations.load();
    uint64_t batches = 0;
    for (auto _ : io_state)
    {
        in_batch();
        ++batches;
    }
    io_state.counters["allocs"] =
        batches == 0 ? 0.0 : static_cast<double>(g_allocations.load() - before) / static_cast<double>(batches * kBatch);
    io_state.SetItemsProcessed(static_cast<int64_t>(batches) * kBatch);
}

void Check(benchmark::State& io_state, bool in_same, const char* in_what)
{
    if (!in_same)
    {
        io_state.SkipWithError(in_what);
    }
}

// ---------------------------------------------------------------------------------------------
// Text to double.

std::vector<std::string> DecimalTexts(int in_kind)
{
    std::mt19937_64 random(42 + in_kind);
    std::vector<std::string> texts;
    char buffer[64];
    for (int i = 0; i < kBatch; ++i)
    {
        if (in_kind == 0) // 17 significant digits over a wide range
        {
            std::uniform_real_distribution<double> mantissa(1.0, 10.0);
            std::uniform_int_distribution<int> exponent(-30, 30);
            std::snprintf(buffer, sizeof buffer, "%.16e", mantissa(random) * std::pow(10.0, exponent(random)));
        }
        else if (in_kind == 1) // integers
        {
            std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(random() % 2000000) - 1000000);
        }
        else // short decimals
        {
            std::snprintf(buffer, sizeof buffer, "%d.%02d", static_cast<int>(random() % 100000),
                          static_cast<int>(random() % 100));
        }
        texts.push_back(buffer);
    }
    return texts;
}

template <int in_kind, int in_who> void TextToDouble(benchmark::State& io_state)
{
    const std::vector<std::string> texts = DecimalTexts(in_kind);
    std::vector<double> project(kBatch), peer(kBatch);
    auto runProject = [&] {
        for (int i = 0; i < kBatch; ++i)
            project[i] = varav_strtod(texts[i].c_str(), nullptr);
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            const std::string& t = texts[i];
            if (in_who == 1)
                std::from_chars(t.data(), t.data() + t.size(), peer[i]);
            else
                peer[i] = std::strtod(t.c_str(), nullptr);
        }
        benchmark::DoNotOptimize(peer.data());
    };
    runProject();
    runPeer();
    Check(io_state, 0 == std::memcmp(project.data(), peer.data(), kBatch * sizeof(double)), "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

// ---------------------------------------------------------------------------------------------
// Double to text as DOUBLE to SQL_C_CHAR writes it (15 significant digits with a whole part,
// 15 decimals below 1, trailing zeros removed) against std::to_chars spelling the same text.

template <int in_who> void DoubleToText(benchmark::State& io_state)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> values(kBatch);
    for (double& v : values)
        v = mantissa(random) * std::pow(10.0, exponent(random));
    std::vector<char> project(kBatch * 32, 0), peer(kBatch * 32, 0);
    auto runProject = [&] {
        for (int i = 0; i < kBatch; ++i)
            project[i * 32 + modp_dtoa3(values[i], &project[i * 32], 15)] = 0;
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            char* const first = &peer[i * 32];
            const double magnitude = std::fabs(values[i]);
            if (magnitude < 1.0 && magnitude >= 1e-15)
            {
                char* last = std::to_chars(first, first + 31, values[i], std::chars_format::fixed, 15).ptr;
                while (last[-1] == '0')
                    --last;
                if (last[-1] == '.')
                    --last;
                *last = 0;
            }
            else
            {
                *std::to_chars(first, first + 31, values[i], std::chars_format::general, 15).ptr = 0;
            }
        }
        benchmark::DoNotOptimize(peer.data());
    };
    runProject();
    runPeer();
    bool same = true;
    for (int i = 0; i < kBatch; ++i)
        same = same && 0 == std::strcmp(&project[i * 32], &peer[i * 32]);
    Check(io_state, same, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

// ---------------------------------------------------------------------------------------------
// DECIMAL(38,4) to SQL_C_NUMERIC and to SQL_C_CHAR against a 128-bit integer.

std::vector<__int128> Unscaled()
{
    std::mt19937_64 random(11);
    std::vector<__int128> values(kBatch);
    for (__int128& v : values)
    {
        v = (static_cast<__int128>(random() % 1000000000000000000ULL) * 1000000000000000000LL +
             static_cast<__int128>(random() % 1000000000000000000ULL)) +
            1000000;
    }
    return values;
}

size_t HandText(__int128 in_unscaled, int in_scale, char* out_text)
{
    char digits[48];
    int n = 0;
    const unsigned __int128 u = static_cast<unsigned __int128>(in_unscaled);
    const uint64_t tenTo19 = 10000000000000000000ULL;
    uint64_t low = static_cast<uint64_t>(u % tenTo19);
    uint64_t high = static_cast<uint64_t>(u / tenTo19);
    do
    {
        digits[n++] = static_cast<char>('0' + low % 10);
        low /= 10;
    } while (low != 0 || (high != 0 && n < 19));
    while (high != 0)
    {
        digits[n++] = static_cast<char>('0' + high % 10);
        high /= 10;
    }
    size_t length = 0;
    for (int i = n - 1; i >= 0; --i)
    {
        out_text[length++] = digits[i];
        if (i == in_scale && i != 0)
            out_text[length++] = '.';
    }
    out_text[length] = 0;
    return length;
}

std::vector<ZOVExactNumericType> Decimals(const std::vector<__int128>& in_unscaled)
{
    std::vector<ZOVExactNumericType> values;
    char text[64];
    for (__int128 u : in_unscaled)
    {
        HandText(u, 4, text);
        values.emplace_back(text, true);
    }
    return values;
}

template <int in_who> void DecimalToNumeric(benchmark::State& io_state)
{
    const std::vector<__int128> unscaled = Unscaled();
    const std::vector<ZOVExactNumericType> decimals = Decimals(unscaled);
    std::vector<SQL_NUMERIC_STRUCT> project(kBatch), peer(kBatch);
    SqlToCFunctor<ZOV_SQL_DECIMAL, ZOV_C_NUMERIC> functor{};
    functor.m_sourcePrecision = 38;
    functor.m_targetPrecision = 38;
    functor.m_targetScale = 4;
    NullListener listener;
    auto runProject = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = sizeof(SQL_NUMERIC_STRUCT);
            functor(&decimals[i], 0, &project[i], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            SQL_NUMERIC_STRUCT& n = peer[i];
            n.precision = 38;
            n.scale = 4;
            n.sign = unscaled[i] < 0 ? 0 : 1;
            unsigned __int128 u = static_cast<unsigned __int128>(unscaled[i] < 0 ? -unscaled[i] : unscaled[i]);
            std::memcpy(n.val, &u, sizeof n.val);
        }
        benchmark::DoNotOptimize(peer.data());
    };
    runProject();
    runPeer();
    Check(io_state, 0 == std::memcmp(project.data(), peer.data(), kBatch * sizeof(SQL_NUMERIC_STRUCT)),
          "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

template <int in_who> void DecimalToChar(benchmark::State& io_state)
{
    const std::vector<__int128> unscaled = Unscaled();
    const std::vector<ZOVExactNumericType> decimals = Decimals(unscaled);
    std::vector<char> project(kBatch * 48, 0), peer(kBatch * 48, 0);
    SqlToCFunctor<ZOV_SQL_DECIMAL, ZOV_C_CHAR> functor{};
    NullListener listener;
    auto runProject = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = 48;
            functor(&decimals[i], 0, &project[i * 48], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&] {
        for (int i = 0; i < kBatch; ++i)
            HandText(unscaled[i], 4, &peer[i * 48]);
        benchmark::DoNotOptimize(peer.data());
    };
    runProject();
    runPeer();
    bool same = true;
    for (int i = 0; i < kBatch; ++i)
        same = same && 0 == std::strcmp(&project[i * 48], &peer[i * 48]);
    Check(io_state, same, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

// ---------------------------------------------------------------------------------------------
// TIMESTAMP(9) to SQL_C_CHAR: single row, bulk, and digits written by hand.

std::vector<ZOVTimestamp> Timestamps()
{
    std::mt19937 random(3);
    std::vector<ZOVTimestamp> values(kBatch);
    for (ZOVTimestamp& t : values)
    {
        t = ZOVTimestamp();
        t.year = static_cast<int16_t>(1900 + random() % 200);
        t.month = static_cast<uint16_t>(1 + random() % 12);
        t.day = static_cast<uint16_t>(1 + random() % 28);
        t.hour = static_cast<uint16_t>(random() % 24);
        t.minute = static_cast<uint16_t>(random() % 60);
        t.second = static_cast<uint16_t>(random() % 60);
        t.fraction = static_cast<uint32_t>(100000000 + random() % 900000000);
    }
    return values;
}

char* Digits(char* out_text, unsigned in_value, int in_width)
{
    for (int i = in_width - 1; i >= 0; --i)
    {
        out_text[i] = static_cast<char>('0' + in_value % 10);
        in_value /= 10;
    }
    return out_text + in_width;
}

const int kStampRoom = 32;

template <int in_who> void TimestampToChar(benchmark::State& io_state)
{
    const std::vector<ZOVTimestamp> stamps = Timestamps();
    std::vector<char> project(kBatch * kStampRoom, 0), peer(kBatch * kStampRoom, 0);
    std::vector<int32_t> lengths(kBatch);
    std::vector<int32_t> sourceLengths(kBatch, sizeof(ZOVTimestamp));
    SqlToCFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_CHAR> functor{};
    functor.m_sourcePrecision = 9;
    functor.m_targetPrecision = 9;
    SqlToCBulkConverter<SqlToCFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_CHAR>> bulk{
        SqlToCFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_CHAR>(functor)};
    StridedColumnSegment segment = {};
    segment.kind = COLUMN_SEGMENT_STRIDED;
    segment.rowCount = kBatch;
    segment.values = stamps.data();
    segment.valueStride = sizeof(ZOVTimestamp);
    segment.valueLengths = sourceLengths.data();
    segment.valueLengthStride = sizeof(int32_t);
    NullListener listener;
    auto runProject = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = kStampRoom;
            functor(&stamps[i], sizeof(ZOVTimestamp), &project[i * kStampRoom], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runBulk = [&] {
        std::fill(lengths.begin(), lengths.end(), kStampRoom);
        bulk.Convert(segment, project.data(), kStampRoom, kStampRoom, lengths.data(), sizeof(int32_t), listener);
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            const ZOVTimestamp& t = stamps[i];
            char* p = &peer[i * kStampRoom];
            p = Digits(p, static_cast<unsigned>(t.year), 4);
            *p++ = '-';
            p = Digits(p, t.month, 2);
            *p++ = '-';
            p = Digits(p, t.day, 2);
            *p++ = ' ';
            p = Digits(p, t.hour, 2);
            *p++ = ':';
            p = Digits(p, t.minute, 2);
            *p++ = ':';
            p = Digits(p, t.second, 2);
            *p++ = '.';
            p = Digits(p, t.fraction, 9);
            *p = 0;
        }
        benchmark::DoNotOptimize(peer.data());
    };
    if (in_who == 2)
        runBulk();
    else
        runProject();
    runPeer();
    Check(io_state, project == peer, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else if (in_who == 2)
        Time(io_state, runBulk);
    else
        Time(io_state, runPeer);
}

// ---------------------------------------------------------------------------------------------
// WVARCHAR in UTF-16 to SQL_C_CHAR in UTF-8: 16 ASCII characters, against a plain loop.

template <int in_who> void Utf16ToUtf8(benchmark::State& io_state)
{
    std::vector<char16_t> source(kBatch * 16);
    std::mt19937 random(5);
    for (char16_t& c : source)
        c = static_cast<char16_t>('a' + random() % 26);
    std::vector<char> project(kBatch * 24, 0), peer(kBatch * 24, 0);
    CharToFromWCharCvtFunctor functor(ENC_UTF16_LE, ENC_UTF8);
    NullListener listener;
    auto runProject = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = 24;
            functor(&source[i * 16], 32, &project[i * 24], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            const char16_t* s = &source[i * 16];
            char* d = &peer[i * 24];
            for (int k = 0; k < 16; ++k)
            {
                const char16_t c = s[k];
                if (c < 0x80)
                    *d++ = static_cast<char>(c);
                else if (c < 0x800)
                {
                    *d++ = static_cast<char>(0xC0 | (c >> 6));
                    *d++ = static_cast<char>(0x80 | (c & 0x3F));
                }
                else
                {
                    *d++ = static_cast<char>(0xE0 | (c >> 12));
                    *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    *d++ = static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            *d = 0;
        }
        benchmark::DoNotOptimize(peer.data());
    };
    runProject();
    runPeer();
    Check(io_state, project == peer, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else
        Time(io_state, runPeer);
}

// ---------------------------------------------------------------------------------------------
// INTEGER to SQL_C_SLONG: single row, bulk, and memcpy.

template <int in_who> void IntegerToSlong(benchmark::State& io_state)
{
    std::vector<int32_t> values(kBatch);
    for (int i = 0; i < kBatch; ++i)
        values[i] = i * 7919 - 1000000;
    std::vector<int32_t> project(kBatch), peer(kBatch), lengths(kBatch), sourceLengths(kBatch, 4);
    SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_SLONG> functor{};
    SqlToCBulkConverter<SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_SLONG>> bulk{
        SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_SLONG>(functor)};
    StridedColumnSegment segment = {};
    segment.kind = COLUMN_SEGMENT_STRIDED;
    segment.rowCount = kBatch;
    segment.values = values.data();
    segment.valueStride = sizeof(int32_t);
    segment.valueLengths = sourceLengths.data();
    segment.valueLengthStride = sizeof(int32_t);
    NullListener listener;
    auto runProject = [&] {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = 4;
            functor(&values[i], 4, &project[i], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runBulk = [&] {
        bulk.Convert(segment, project.data(), 4, 4, lengths.data(), sizeof(int32_t), listener);
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&] {
        for (int i = 0; i < kBatch; ++i)
            std::memcpy(&peer[i], &values[i], 4);
        benchmark::DoNotOptimize(peer.data());
    };
    if (in_who == 2)
        runBulk();
    else
        runProject();
    runPeer();
    Check(io_state, project == peer, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else if (in_who == 2)
        Time(io_state, runBulk);
    else
        Time(io_state, runPeer);
}

} // namespace

// Names: <operation>/<project|bulk|peer>; scripts/bench.sh pairs them.
BENCHMARK(TextToDouble<0, 0>)->Name("text to double 17 digits/project");
BENCHMARK(TextToDouble<0, 1>)->Name("text to double 17 digits/peer");
BENCHMARK(TextToDouble<0, 2>)->Name("text to double 17 digits (glibc)/peer");
BENCHMARK(TextToDouble<0, 0>)->Name("text to double 17 digits (glibc)/project");
BENCHMARK(TextToDouble<1, 0>)->Name("text to double integers/project");
BENCHMARK(TextToDouble<1, 1>)->Name("text to double integers/peer");
BENCHMARK(TextToDouble<2, 0>)->Name("text to double short decimals/project");
BENCHMARK(TextToDouble<2, 1>)->Name("text to double short decimals/peer");
BENCHMARK(DoubleToText<0>)->Name("double to text 15 digits, 1e-30..1e30/project");
BENCHMARK(DoubleToText<1>)->Name("double to text 15 digits, 1e-30..1e30/peer");
BENCHMARK(DecimalToNumeric<0>)->Name("DECIMAL(38,4) to SQL_C_NUMERIC/project");
BENCHMARK(DecimalToNumeric<1>)->Name("DECIMAL(38,4) to SQL_C_NUMERIC/peer");
BENCHMARK(DecimalToChar<0>)->Name("DECIMAL(38,4) to SQL_C_CHAR/project");
BENCHMARK(DecimalToChar<1>)->Name("DECIMAL(38,4) to SQL_C_CHAR/peer");
BENCHMARK(TimestampToChar<0>)->Name("TIMESTAMP to SQL_C_CHAR/project");
BENCHMARK(TimestampToChar<1>)->Name("TIMESTAMP to SQL_C_CHAR/peer");
BENCHMARK(TimestampToChar<2>)->Name("TIMESTAMP to SQL_C_CHAR bulk/project");
BENCHMARK(TimestampToChar<1>)->Name("TIMESTAMP to SQL_C_CHAR bulk/peer");
BENCHMARK(Utf16ToUtf8<0>)->Name("WVARCHAR UTF-16 to SQL_C_CHAR UTF-8, 16 chars/project");
BENCHMARK(Utf16ToUtf8<1>)->Name("WVARCHAR UTF-16 to SQL_C_CHAR UTF-8, 16 chars/peer");
BENCHMARK(IntegerToSlong<0>)->Name("INTEGER to SQL_C_SLONG/project");
BENCHMARK(IntegerToSlong<1>)->Name("INTEGER to SQL_C_SLONG/peer");
BENCHMARK(IntegerToSlong<2>)->Name("INTEGER to SQL_C_SLONG bulk/project");
BENCHMARK(IntegerToSlong<1>)->Name("INTEGER to SQL_C_SLONG bulk/peer");

int main(int argc, char** argv)
{
    Platform::InitializePlatform(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Platform::UninitializePlatform();
    return 0;
}
