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
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/SqlApproxNumToCFunctor.h"
#include "Support/TypedDataWrapper/SqlBitToCFunctor.h"
#include "Support/TypedDataWrapper/SqlCharToCFunctor.h"
#include "Support/TypedDataWrapper/SqlGuidToCFunctor.h"
#include "Support/TypedDataWrapper/ZOVTime.h"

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
#include <type_traits>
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
    io_state.counters["allocs"] = batches == 0 ? 0.0
                                               : static_cast<double>(g_allocations.load() - before) /
                                                     static_cast<double>(batches * kBatch);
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
            std::snprintf(buffer, sizeof buffer, "%.16e",
                          mantissa(random) * std::pow(10.0, exponent(random)));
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
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
            project[i] = varav_strtod(texts[i].c_str(), nullptr);
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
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
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
            project[i * 32 + modp_dtoa3(values[i], &project[i * 32], 15)] = 0;
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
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
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = sizeof(SQL_NUMERIC_STRUCT);
            functor(&decimals[i], 0, &project[i], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            SQL_NUMERIC_STRUCT& n = peer[i];
            n.precision = 38;
            n.scale = 4;
            n.sign = unscaled[i] < 0 ? 0 : 1;
            unsigned __int128 u =
                static_cast<unsigned __int128>(unscaled[i] < 0 ? -unscaled[i] : unscaled[i]);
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
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = 48;
            functor(&decimals[i], 0, &project[i * 48], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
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
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = kStampRoom;
            functor(&stamps[i], sizeof(ZOVTimestamp), &project[i * kStampRoom], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runBulk = [&]
    {
        bulk.Convert(segment, project.data(), kStampRoom, kStampRoom, lengths.data(), sizeof(int32_t),
                     listener);
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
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
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = 24;
            functor(&source[i * 16], 32, &project[i * 24], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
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
    auto runProject = [&]
    {
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t length = 4;
            functor(&values[i], 4, &project[i], length, listener);
        }
        benchmark::DoNotOptimize(project.data());
    };
    auto runBulk = [&]
    {
        bulk.Convert(segment, project.data(), 4, 4, lengths.data(), sizeof(int32_t), listener);
        benchmark::DoNotOptimize(project.data());
    };
    auto runPeer = [&]
    {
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

// ---------------------------------------------------------------------------------------------
// The other pairs: each project batch beside its peer batch, checked equal first.

template <typename in_Project, typename in_Peer, typename in_Same>
void Pair(benchmark::State& io_state, int in_who, in_Project&& in_project, in_Peer&& in_peer,
          in_Same&& in_same)
{
    in_project();
    in_peer();
    Check(io_state, in_same(), "results differ");
    if (0 == in_who)
        Time(io_state, in_project);
    else
        Time(io_state, in_peer);
}

template <typename in_F>
auto SetWideTargetImpl(in_F& io_functor, int in_wide, int) -> decltype(io_functor.m_targetEncoding, void());
template <typename in_F> void SetWideTargetImpl(in_F&, int, long);
template <typename in_F> void SetWideTarget(in_F& io_functor, int in_wide)
{
    SetWideTargetImpl(io_functor, in_wide, 0);
}

template <typename in_T> std::vector<in_T> Integers()
{
    std::mt19937_64 random(17);
    std::vector<in_T> values(kBatch);
    for (in_T& v : values)
        v = static_cast<in_T>(random());
    return values;
}

// Fixed-size integer to its default C type, against memcpy.
template <typename in_T, ZOVType in_sql, ZOVType in_c, int in_who>
void IntegerToDefault(benchmark::State& io_state)
{
    const std::vector<in_T> values = Integers<in_T>();
    std::vector<in_T> project(kBatch), peer(kBatch);
    SqlToCFunctor<in_sql, in_c> functor{};
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = sizeof(in_T);
                functor(&values[i], sizeof(in_T), &project[i], length, listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            std::memcpy(peer.data(), values.data(), kBatch * sizeof(in_T));
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return project == peer; });
}

// Fixed-size integer to SQL_C_CHAR (in_wide 0) or SQL_C_WCHAR in UTF-16 (1), against
// std::to_chars (widened by a plain loop).
template <typename in_T, ZOVType in_sql, int in_wide, int in_who>
void IntegerToText(benchmark::State& io_state)
{
    const std::vector<in_T> values = Integers<in_T>();
    const int room = 48;
    std::vector<char> project(kBatch * room, 0), peer(kBatch * room, 0);
    SqlToCFunctor<in_sql, in_wide ? ZOV_C_WCHAR : ZOV_C_CHAR> functor{};
    functor.m_targetLength = room;
    SetWideTarget(functor, in_wide);
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = room;
                functor(&values[i], sizeof(in_T), &project[i * room], length, listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                char* const first = &peer[i * room];
                char text[24];
                char* const end = std::to_chars(text, text + sizeof text, values[i]).ptr;
                const int length = static_cast<int>(end - text);
                if (in_wide)
                {
                    for (int k = 0; k < length; ++k)
                    {
                        first[2 * k] = text[k];
                        first[2 * k + 1] = 0;
                    }
                    first[2 * length] = 0;
                    first[2 * length + 1] = 0;
                }
                else
                {
                    std::memcpy(first, text, static_cast<size_t>(length));
                    first[length] = 0;
                }
            }
            benchmark::DoNotOptimize(peer.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                const char* a = &project[i * room];
                const char* b = &peer[i * room];
                int k = 0;
                for (; b[k] != 0 || (in_wide && b[k + 1] != 0); k += in_wide ? 2 : 1)
                {
                    if (a[k] != b[k] || (in_wide && a[k + 1] != b[k + 1]))
                        return false;
                }
                if (a[k] != 0 || (in_wide && a[k + 1] != 0))
                    return false;
            }
            return true;
        });
}

template <typename in_F>
auto SetWideTargetImpl(in_F& io_functor, int in_wide, int) -> decltype(io_functor.m_targetEncoding, void())
{
    io_functor.m_targetEncoding = in_wide ? ENC_UTF16_LE : ENC_UTF8;
}
template <typename in_F> void SetWideTargetImpl(in_F&, int, long) {}

// DOUBLE to SQL_C_DOUBLE against memcpy, and to SQL_C_CHAR against std::to_chars spelling the
// same text (see DoubleToText).
template <int in_who> void DoubleToDefault(benchmark::State& io_state)
{
    const std::vector<uint64_t> bits = Integers<uint64_t>();
    std::vector<double> values(kBatch), project(kBatch), peer(kBatch);
    for (int i = 0; i < kBatch; ++i)
        values[i] = static_cast<double>(bits[i] >> 11) * 1e-5;
    SqlToCFunctor<ZOV_SQL_DOUBLE, ZOV_C_DOUBLE> functor{};
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = 8;
                functor(&values[i], 8, &project[i], length, listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            std::memcpy(peer.data(), values.data(), kBatch * sizeof(double));
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return 0 == std::memcmp(project.data(), peer.data(), kBatch * sizeof(double)); });
}

// Character data between encodings, against a plain loop over code points: ASCII or mixed
// text (every fourth character outside ASCII), 16 or 200 characters.
template <EncodingType in_from, EncodingType in_to, int in_mixed, int in_length, int in_who>
void TextToText(benchmark::State& io_state)
{
    auto width = [](EncodingType e) { return ENC_UTF8 == e ? 1 : (ENC_UTF16_LE == e ? 2 : 4); };
    auto encode = [&](const std::vector<uint32_t>& points, EncodingType e, std::string& out)
    {
        out.clear();
        for (uint32_t c : points)
        {
            if (ENC_UTF8 == e)
            {
                if (c < 0x80)
                    out += static_cast<char>(c);
                else if (c < 0x800)
                {
                    out += static_cast<char>(0xC0 | (c >> 6));
                    out += static_cast<char>(0x80 | (c & 0x3F));
                }
                else
                {
                    out += static_cast<char>(0xE0 | (c >> 12));
                    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            else
            {
                for (int k = 0; k < width(e); ++k)
                    out += static_cast<char>((c >> (8 * k)) & 0xFF);
            }
        }
    };
    std::mt19937 random(23);
    std::vector<std::vector<uint32_t>> points(kBatch);
    std::vector<std::string> sources(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        for (int k = 0; k < in_length; ++k)
        {
            const uint32_t wide[] = {0xE9, 0x20AC, 0x3B1, 0x4E2D};
            points[i].push_back((in_mixed && 0 == k % 4) ? wide[random() % 4] : 0x61 + random() % 26);
        }
        encode(points[i], in_from, sources[i]);
    }
    const int room = in_length * 4 + 4;
    std::vector<char> project(static_cast<size_t>(kBatch) * room, 0),
        peer(static_cast<size_t>(kBatch) * room, 0);
    std::vector<int32_t> lengths(kBatch);
    CharToFromWCharCvtFunctor functor(in_from, in_to);
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = room;
                functor(sources[i].data(), static_cast<int32_t>(sources[i].size()),
                        &project[static_cast<size_t>(i) * room], length, listener);
                lengths[i] = length;
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                // Decode the source, encode the target: one pass.
                const unsigned char* s = reinterpret_cast<const unsigned char*>(sources[i].data());
                const unsigned char* const end = s + sources[i].size();
                unsigned char* d = reinterpret_cast<unsigned char*>(&peer[static_cast<size_t>(i) * room]);
                while (s < end)
                {
                    uint32_t c;
                    if (ENC_UTF8 == in_from)
                    {
                        if (*s < 0x80)
                            c = *s++;
                        else if (*s < 0xE0)
                        {
                            c = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
                            s += 2;
                        }
                        else
                        {
                            c = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
                            s += 3;
                        }
                    }
                    else if (ENC_UTF16_LE == in_from)
                    {
                        c = s[0] | (s[1] << 8);
                        s += 2;
                    }
                    else
                    {
                        c = s[0] | (s[1] << 8) | (s[2] << 16) | (static_cast<uint32_t>(s[3]) << 24);
                        s += 4;
                    }
                    if (ENC_UTF8 == in_to)
                    {
                        if (c < 0x80)
                            *d++ = static_cast<unsigned char>(c);
                        else if (c < 0x800)
                        {
                            *d++ = static_cast<unsigned char>(0xC0 | (c >> 6));
                            *d++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                        }
                        else
                        {
                            *d++ = static_cast<unsigned char>(0xE0 | (c >> 12));
                            *d++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                            *d++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                        }
                    }
                    else
                    {
                        for (int k = 0; k < (ENC_UTF16_LE == in_to ? 2 : 4); ++k)
                            *d++ = static_cast<unsigned char>(c >> (8 * k));
                    }
                }
                for (int k = 0; k < (ENC_UTF8 == in_to ? 1 : (ENC_UTF16_LE == in_to ? 2 : 4)); ++k)
                    *d++ = 0;
            }
            benchmark::DoNotOptimize(peer.data());
        },
        [&]
        {
            std::string expected;
            for (int i = 0; i < kBatch; ++i)
            {
                encode(points[i], in_to, expected);
                if (lengths[i] != static_cast<int32_t>(expected.size()) ||
                    0 != std::memcmp(&project[static_cast<size_t>(i) * room],
                                     &peer[static_cast<size_t>(i) * room],
                                     expected.size() + static_cast<size_t>(width(in_to))))
                    return false;
            }
            return true;
        });
}

// NUMERIC(18,0) to SQL_C_SLONG / SQL_C_SBIGINT and NUMERIC(18,4) to SQL_C_DOUBLE, against the
// integer itself and std::from_chars of the value's text.
template <typename in_Target, ZOVType in_c, int in_who> void NumericToNumber(benchmark::State& io_state)
{
    std::mt19937_64 random(29);
    std::vector<ZOVExactNumericType> numbers;
    std::vector<in_Target> expected(kBatch), project(kBatch), peer(kBatch);
    std::vector<std::string> texts(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        char text[48];
        if (std::is_floating_point<in_Target>::value)
            std::snprintf(text, sizeof text, "%lld.%04d",
                          static_cast<long long>(random() % 100000000000000LL),
                          static_cast<int>(random() % 10000));
        else
            std::snprintf(text, sizeof text, "%lld",
                          static_cast<long long>(static_cast<int64_t>(random() % 2000000000) - 1000000000));
        texts[i] = text;
        numbers.emplace_back(text, true);
    }
    SqlToCFunctor<ZOV_SQL_NUMERIC, in_c> functor{};
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = sizeof(in_Target);
                functor(&numbers[i], 0, &project[i], length, listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
                std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), peer[i]);
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return 0 == std::memcmp(project.data(), peer.data(), kBatch * sizeof(in_Target)); });
}

// DATE to SQL_C_CHAR against digits written by hand.
template <int in_who> void DateToChar(benchmark::State& io_state)
{
    const std::vector<ZOVTimestamp> stamps = Timestamps();
    std::vector<ZOVDate> dates(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        dates[i].year = stamps[i].year;
        dates[i].month = stamps[i].month;
        dates[i].day = stamps[i].day;
    }
    std::vector<char> project(kBatch * 16, 0), peer(kBatch * 16, 0);
    SqlToCFunctor<ZOV_SQL_TYPE_DATE, ZOV_C_CHAR> functor{};
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = 16;
                functor(&dates[i], sizeof(ZOVDate), &project[i * 16], length, listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                char* p = &peer[i * 16];
                p = Digits(p, static_cast<unsigned>(dates[i].year), 4);
                *p++ = '-';
                p = Digits(p, dates[i].month, 2);
                *p++ = '-';
                p = Digits(p, dates[i].day, 2);
                *p = 0;
            }
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return project == peer; });
}

// ---------------------------------------------------------------------------------------------
// TIME, REAL, BIT and GUID to their C types and to text, and DATE, TIME and TIMESTAMP to
// SQL_C_WCHAR, against memcpy or digits written by hand (widened by a plain loop).

template <typename in_F>
auto SetTargetLengthImpl(in_F& io_functor, int32_t in_length, int)
    -> decltype(io_functor.m_targetLength, void())
{
    io_functor.m_targetLength = in_length;
}
template <typename in_F> void SetTargetLengthImpl(in_F&, int32_t, long) {}

// One functor call per value into targets in_room bytes apart, against in_peer(value, target)
// writing the same bytes; both buffers start zeroed, so bytes past the text must match too.
template <ZOVType in_sql, ZOVType in_c, typename in_Source, typename in_Peer>
void FunctorAgainstPeer(benchmark::State& io_state, int in_who, const std::vector<in_Source>& in_values,
                        int32_t in_room, int in_wide, in_Peer&& in_peer)
{
    std::vector<char> project(static_cast<size_t>(kBatch) * in_room, 0), peer(project.size(), 0);
    SqlToCFunctor<in_sql, in_c> functor{};
    SetTargetLengthImpl(functor, in_room, 0);
    SetWideTarget(functor, in_wide);
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = in_room;
                functor(&in_values[i], sizeof(in_Source), &project[static_cast<size_t>(i) * in_room], length,
                        listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
                in_peer(in_values[i], &peer[static_cast<size_t>(i) * in_room]);
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return project == peer; });
}

// Narrow text widened to UTF-16LE with its terminator, or copied with it.
void PutText(const char* in_text, int in_length, int in_wide, char* out_target)
{
    for (int k = 0; k <= in_length; ++k)
    {
        if (in_wide)
        {
            out_target[2 * k] = in_text[k];
            out_target[2 * k + 1] = 0;
        }
        else
        {
            out_target[k] = in_text[k];
        }
    }
}

std::vector<ZOVTime> Times()
{
    const std::vector<ZOVTimestamp> stamps = Timestamps();
    std::vector<ZOVTime> times(kBatch);
    for (int i = 0; i < kBatch; ++i)
        times[i] = ZOVTime(stamps[i].hour, stamps[i].minute, stamps[i].second, 0);
    return times;
}

template <int in_who> void TimeToTime(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_TIME>(
        io_state, in_who, Times(), sizeof(SQL_TIME_STRUCT), 0,
        [](const ZOVTime& t, char* out)
        {
            SQL_TIME_STRUCT v = {t.hour, t.minute, t.second};
            std::memcpy(out, &v, sizeof v);
        });
}

template <int in_wide, int in_who> void TimeToText(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_TYPE_TIME, in_wide ? ZOV_C_WCHAR : ZOV_C_CHAR>(
        io_state, in_who, Times(), 32, in_wide,
        [](const ZOVTime& t, char* out)
        {
            char text[16];
            char* p = Digits(text, t.hour, 2);
            *p++ = ':';
            p = Digits(p, t.minute, 2);
            *p++ = ':';
            p = Digits(p, t.second, 2);
            *p = 0;
            PutText(text, 8, in_wide, out);
        });
}

template <int in_who> void DateToWChar(benchmark::State& io_state)
{
    const std::vector<ZOVTimestamp> stamps = Timestamps();
    std::vector<ZOVDate> dates(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        dates[i].year = stamps[i].year;
        dates[i].month = stamps[i].month;
        dates[i].day = stamps[i].day;
    }
    FunctorAgainstPeer<ZOV_SQL_TYPE_DATE, ZOV_C_WCHAR>(io_state, in_who, dates, 32, 1,
                                                       [](const ZOVDate& d, char* out)
                                                       {
                                                           char text[16];
                                                           char* p =
                                                               Digits(text, static_cast<unsigned>(d.year), 4);
                                                           *p++ = '-';
                                                           p = Digits(p, d.month, 2);
                                                           *p++ = '-';
                                                           p = Digits(p, d.day, 2);
                                                           *p = 0;
                                                           PutText(text, 10, 1, out);
                                                       });
}

template <int in_who> void TimestampToWChar(benchmark::State& io_state)
{
    std::vector<char> project(static_cast<size_t>(kBatch) * 64, 0), peer(project.size(), 0);
    const std::vector<ZOVTimestamp> stamps = Timestamps();
    SqlToCFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_WCHAR> functor{};
    functor.m_sourcePrecision = 9;
    functor.m_targetEncoding = ENC_UTF16_LE;
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = 64;
                functor(&stamps[i], sizeof(ZOVTimestamp), &project[static_cast<size_t>(i) * 64], length,
                        listener);
            }
            benchmark::DoNotOptimize(project.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                const ZOVTimestamp& t = stamps[i];
                char text[32];
                char* p = Digits(text, static_cast<unsigned>(t.year), 4);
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
                PutText(text, 29, 1, &peer[static_cast<size_t>(i) * 64]);
            }
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return project == peer; });
}

std::vector<float> Reals()
{
    const std::vector<uint32_t> bits = Integers<uint32_t>();
    std::vector<float> values(kBatch);
    for (int i = 0; i < kBatch; ++i)
        values[i] = static_cast<float>(bits[i] >> 8) * 0.001f;
    return values;
}

template <int in_who> void RealToFloat(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_REAL, ZOV_C_FLOAT>(io_state, in_who, Reals(), 4, 0,
                                                  [](const float& v, char* out) { std::memcpy(out, &v, 4); });
}

template <int in_who> void RealToDouble(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_REAL, ZOV_C_DOUBLE>(io_state, in_who, Reals(), 8, 0,
                                                   [](const float& v, char* out)
                                                   {
                                                       const double d = v;
                                                       std::memcpy(out, &d, 8);
                                                   });
}

std::vector<uint8_t> Bits()
{
    const std::vector<uint8_t> bytes = Integers<uint8_t>();
    std::vector<uint8_t> bits(kBatch);
    for (int i = 0; i < kBatch; ++i)
        bits[i] = bytes[i] & 1;
    return bits;
}

template <int in_who> void BitToBit(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_BIT, ZOV_C_BIT>(io_state, in_who, Bits(), 1, 0,
                                               [](const uint8_t& v, char* out) { std::memcpy(out, &v, 1); });
}

template <int in_wide, int in_who> void BitToText(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_BIT, in_wide ? ZOV_C_WCHAR : ZOV_C_CHAR>(
        io_state, in_who, Bits(), 8, in_wide,
        [](const uint8_t& v, char* out)
        {
            const char text[2] = {static_cast<char>('0' + v), 0};
            PutText(text, 1, in_wide, out);
        });
}

struct GuidBytes
{
    uint8_t bytes[16];
};

std::vector<GuidBytes> Guids()
{
    const std::vector<uint64_t> words = Integers<uint64_t>();
    std::vector<GuidBytes> guids(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        const uint64_t second = words[i] * 0x9E3779B97F4A7C15ULL;
        std::memcpy(guids[i].bytes, &words[i], 8);
        std::memcpy(guids[i].bytes + 8, &second, 8);
    }
    return guids;
}

template <int in_who> void GuidToGuid(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_GUID, ZOV_C_GUID>(io_state, in_who, Guids(), 16, 0,
                                                 [](const GuidBytes& g, char* out)
                                                 { std::memcpy(out, g.bytes, 16); });
}

template <int in_wide, int in_who> void GuidToText(benchmark::State& io_state)
{
    FunctorAgainstPeer<ZOV_SQL_GUID, in_wide ? ZOV_C_WCHAR : ZOV_C_CHAR>(
        io_state, in_who, Guids(), 80, in_wide,
        [](const GuidBytes& g, char* out)
        {
            static const char hex[] = "0123456789ABCDEF";
            uint32_t data1;
            uint16_t data2, data3;
            std::memcpy(&data1, g.bytes, 4);
            std::memcpy(&data2, g.bytes + 4, 2);
            std::memcpy(&data3, g.bytes + 6, 2);
            char text[40];
            char* p = text;
            auto put = [&p](uint64_t in_value, int in_digits)
            {
                for (int k = in_digits - 1; k >= 0; --k)
                    p[k] = hex[(in_value >> (4 * (in_digits - 1 - k))) & 0xF];
                p += in_digits;
            };
            put(data1, 8);
            *p++ = '-';
            put(data2, 4);
            *p++ = '-';
            put(data3, 4);
            *p++ = '-';
            put(g.bytes[8], 2);
            put(g.bytes[9], 2);
            *p++ = '-';
            for (int k = 10; k < 16; ++k)
                put(g.bytes[k], 2);
            *p = 0;
            PutText(text, 36, in_wide, out);
        });
}

// ---------------------------------------------------------------------------------------------
// Bulk against single row for the pairs into C TINYINT, SHORT and LONG: the bulk converter over
// a segment of kBatch values against the same functor called once per value. Both must write
// the same targets and lengths.

struct Text8
{
    char text[8];
};

template <typename in_Source> in_Source SourceValue(int in_row)
{
    const int value = (in_row * 37) % 201 - 100;
    if constexpr (std::is_same<in_Source, ZOVExactNumericType>::value)
    {
        return ZOVExactNumericType(std::to_string(value).c_str(), true);
    }
    else if constexpr (std::is_same<in_Source, Text8>::value)
    {
        Text8 text = {};
        std::snprintf(text.text, sizeof text.text, "%d", value);
        return text;
    }
    else if constexpr (std::is_floating_point<in_Source>::value)
    {
        return static_cast<in_Source>(value) + static_cast<in_Source>(0.25);
    }
    else if constexpr (std::is_unsigned<in_Source>::value)
    {
        return static_cast<in_Source>(value < 0 ? -value : value) &
               (std::is_same<in_Source, uint8_t>::value ? 1 : 0xFF);
    }
    else
    {
        return static_cast<in_Source>(value);
    }
}

template <typename in_Source> int32_t SourceLength(const in_Source& in_value)
{
    if constexpr (std::is_same<in_Source, Text8>::value)
        return static_cast<int32_t>(std::strlen(in_value.text));
    else
        return static_cast<int32_t>(sizeof(in_Source));
}

template <ZOVType in_sql, ZOVType in_c, typename in_Source, typename in_Target, int in_who>
void BulkAgainstSingle(benchmark::State& io_state)
{
    typedef SqlToCFunctor<in_sql, in_c> Functor;
    std::vector<in_Source> values;
    std::vector<int32_t> sourceLengths(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        values.push_back(SourceValue<in_Source>(i));
        sourceLengths[i] = SourceLength(values[i]);
    }
    std::vector<in_Target> bulkTargets(kBatch), singleTargets(kBatch);
    std::vector<int32_t> bulkLengths(kBatch), singleLengths(kBatch);
    Functor functor{};
    SqlToCBulkConverter<Functor> bulk{Functor(functor)};
    StridedColumnSegment segment = {};
    segment.kind = COLUMN_SEGMENT_STRIDED;
    segment.rowCount = kBatch;
    segment.values = values.data();
    segment.valueStride = sizeof(in_Source);
    segment.valueLengths = sourceLengths.data();
    segment.valueLengthStride = sizeof(int32_t);
    NullListener listener;
    Pair(
        io_state, in_who,
        [&]
        {
            bulk.Convert(segment, bulkTargets.data(), sizeof(in_Target), sizeof(in_Target),
                         bulkLengths.data(), sizeof(int32_t), listener);
            benchmark::DoNotOptimize(bulkTargets.data());
        },
        [&]
        {
            for (int i = 0; i < kBatch; ++i)
            {
                int32_t length = sizeof(in_Target);
                functor(&values[i], sourceLengths[i], &singleTargets[i], length, listener);
                singleLengths[i] = length;
            }
            benchmark::DoNotOptimize(singleTargets.data());
        },
        [&]
        {
            return 0 == std::memcmp(bulkTargets.data(), singleTargets.data(), kBatch * sizeof(in_Target)) &&
                   bulkLengths == singleLengths;
        });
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

#define VARAV_BENCH_INTEGER(in_T, in_sql, in_c, in_name)                                                     \
    BENCHMARK(IntegerToDefault<in_T, in_sql, in_c, 0>)->Name(in_name " to its C type/project");              \
    BENCHMARK(IntegerToDefault<in_T, in_sql, in_c, 1>)->Name(in_name " to its C type/peer");                 \
    BENCHMARK(IntegerToText<in_T, in_sql, 0, 0>)->Name(in_name " to SQL_C_CHAR/project");                    \
    BENCHMARK(IntegerToText<in_T, in_sql, 0, 1>)->Name(in_name " to SQL_C_CHAR/peer");                       \
    BENCHMARK(IntegerToText<in_T, in_sql, 1, 0>)->Name(in_name " to SQL_C_WCHAR UTF-16/project");            \
    BENCHMARK(IntegerToText<in_T, in_sql, 1, 1>)->Name(in_name " to SQL_C_WCHAR UTF-16/peer")
VARAV_BENCH_INTEGER(int8_t, ZOV_SQL_STINYINT, ZOV_C_STINYINT, "TINYINT");
VARAV_BENCH_INTEGER(int16_t, ZOV_SQL_SSMALLINT, ZOV_C_SSHORT, "SMALLINT");
VARAV_BENCH_INTEGER(int32_t, ZOV_SQL_SINTEGER, ZOV_C_SLONG, "INTEGER");
VARAV_BENCH_INTEGER(int64_t, ZOV_SQL_SBIGINT, ZOV_C_SBIGINT, "BIGINT");
BENCHMARK(DoubleToDefault<0>)->Name("DOUBLE to SQL_C_DOUBLE/project");
BENCHMARK(DoubleToDefault<1>)->Name("DOUBLE to SQL_C_DOUBLE/peer");
BENCHMARK(DateToChar<0>)->Name("DATE to SQL_C_CHAR/project");
BENCHMARK(DateToChar<1>)->Name("DATE to SQL_C_CHAR/peer");
#define VARAV_BENCH_TEXT(in_from, in_to, in_mixed, in_length, in_name)                                       \
    BENCHMARK(TextToText<in_from, in_to, in_mixed, in_length, 0>)->Name(in_name "/project");                 \
    BENCHMARK(TextToText<in_from, in_to, in_mixed, in_length, 1>)->Name(in_name "/peer")
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF8, 1, 16, "text UTF-16 to UTF-8, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF8, 0, 200, "text UTF-16 to UTF-8, ASCII, 200 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF16_LE, 0, 16, "text UTF-8 to UTF-16, ASCII, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF16_LE, 1, 16, "text UTF-8 to UTF-16, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF32_LE, 0, 16, "text UTF-8 to UTF-32, ASCII, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF32_LE, 0, 16, "text UTF-16 to UTF-32, ASCII, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF32_LE, 1, 16, "text UTF-16 to UTF-32, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF32_LE, ENC_UTF8, 0, 16, "text UTF-32 to UTF-8, ASCII, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF32_LE, 1, 16, "text UTF-8 to UTF-32, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF32_LE, ENC_UTF8, 1, 16, "text UTF-32 to UTF-8, mixed, 16 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF8, 1, 200, "text UTF-16 to UTF-8, mixed, 200 chars");
VARAV_BENCH_TEXT(ENC_UTF8, ENC_UTF16_LE, 1, 200, "text UTF-8 to UTF-16, mixed, 200 chars");
VARAV_BENCH_TEXT(ENC_UTF16_LE, ENC_UTF32_LE, 1, 200, "text UTF-16 to UTF-32, mixed, 200 chars");
BENCHMARK(NumericToNumber<int32_t, ZOV_C_SLONG, 0>)->Name("NUMERIC to SQL_C_SLONG/project");
BENCHMARK(NumericToNumber<int32_t, ZOV_C_SLONG, 1>)->Name("NUMERIC to SQL_C_SLONG/peer");
BENCHMARK(NumericToNumber<int64_t, ZOV_C_SBIGINT, 0>)->Name("NUMERIC to SQL_C_SBIGINT/project");
BENCHMARK(NumericToNumber<int64_t, ZOV_C_SBIGINT, 1>)->Name("NUMERIC to SQL_C_SBIGINT/peer");
BENCHMARK(NumericToNumber<double, ZOV_C_DOUBLE, 0>)->Name("NUMERIC(18,4) to SQL_C_DOUBLE/project");
BENCHMARK(NumericToNumber<double, ZOV_C_DOUBLE, 1>)->Name("NUMERIC(18,4) to SQL_C_DOUBLE/peer");

BENCHMARK(TimeToTime<0>)->Name("TIME to SQL_C_TYPE_TIME/project");
BENCHMARK(TimeToTime<1>)->Name("TIME to SQL_C_TYPE_TIME/peer");
BENCHMARK(TimeToText<0, 0>)->Name("TIME to SQL_C_CHAR/project");
BENCHMARK(TimeToText<0, 1>)->Name("TIME to SQL_C_CHAR/peer");
BENCHMARK(TimeToText<1, 0>)->Name("TIME to SQL_C_WCHAR UTF-16/project");
BENCHMARK(TimeToText<1, 1>)->Name("TIME to SQL_C_WCHAR UTF-16/peer");
BENCHMARK(DateToWChar<0>)->Name("DATE to SQL_C_WCHAR UTF-16/project");
BENCHMARK(DateToWChar<1>)->Name("DATE to SQL_C_WCHAR UTF-16/peer");
BENCHMARK(TimestampToWChar<0>)->Name("TIMESTAMP to SQL_C_WCHAR UTF-16/project");
BENCHMARK(TimestampToWChar<1>)->Name("TIMESTAMP to SQL_C_WCHAR UTF-16/peer");
BENCHMARK(RealToFloat<0>)->Name("REAL to SQL_C_FLOAT/project");
BENCHMARK(RealToFloat<1>)->Name("REAL to SQL_C_FLOAT/peer");
BENCHMARK(RealToDouble<0>)->Name("REAL to SQL_C_DOUBLE/project");
BENCHMARK(RealToDouble<1>)->Name("REAL to SQL_C_DOUBLE/peer");
BENCHMARK(BitToBit<0>)->Name("BIT to SQL_C_BIT/project");
BENCHMARK(BitToBit<1>)->Name("BIT to SQL_C_BIT/peer");
BENCHMARK(BitToText<0, 0>)->Name("BIT to SQL_C_CHAR/project");
BENCHMARK(BitToText<0, 1>)->Name("BIT to SQL_C_CHAR/peer");
BENCHMARK(BitToText<1, 0>)->Name("BIT to SQL_C_WCHAR UTF-16/project");
BENCHMARK(BitToText<1, 1>)->Name("BIT to SQL_C_WCHAR UTF-16/peer");
BENCHMARK(GuidToGuid<0>)->Name("GUID to SQL_C_GUID/project");
BENCHMARK(GuidToGuid<1>)->Name("GUID to SQL_C_GUID/peer");
BENCHMARK(GuidToText<0, 0>)->Name("GUID to SQL_C_CHAR/project");
BENCHMARK(GuidToText<0, 1>)->Name("GUID to SQL_C_CHAR/peer");
BENCHMARK(GuidToText<1, 0>)->Name("GUID to SQL_C_WCHAR UTF-16/project");
BENCHMARK(GuidToText<1, 1>)->Name("GUID to SQL_C_WCHAR UTF-16/peer");

// Bulk (project) against one call per value (peer) into the C types TINYINT, SHORT and LONG.
#define VARAV_BENCH_UNPREFIXED(in_sql, in_Source, in_name, in_c, in_Target, in_cName)                        \
    BENCHMARK(BulkAgainstSingle<in_sql, in_c, in_Source, in_Target, 0>)                                      \
        ->Name(in_name " to " in_cName " bulk against single row/project");                                  \
    BENCHMARK(BulkAgainstSingle<in_sql, in_c, in_Source, in_Target, 1>)                                      \
        ->Name(in_name " to " in_cName " bulk against single row/peer")
#define VARAV_BENCH_UNPREFIXED3(in_sql, in_Source, in_name)                                                  \
    VARAV_BENCH_UNPREFIXED(in_sql, in_Source, in_name, ZOV_C_TINYINT, int8_t, "SQL_C_TINYINT");              \
    VARAV_BENCH_UNPREFIXED(in_sql, in_Source, in_name, ZOV_C_SHORT, int16_t, "SQL_C_SHORT");                 \
    VARAV_BENCH_UNPREFIXED(in_sql, in_Source, in_name, ZOV_C_LONG, int32_t, "SQL_C_LONG")
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_STINYINT, int8_t, "TINYINT");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_UTINYINT, uint8_t, "TINYINT UNSIGNED");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_SSMALLINT, int16_t, "SMALLINT");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_USMALLINT, uint16_t, "SMALLINT UNSIGNED");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_SINTEGER, int32_t, "INTEGER");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_UINTEGER, uint32_t, "INTEGER UNSIGNED");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_SBIGINT, int64_t, "BIGINT");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_UBIGINT, uint64_t, "BIGINT UNSIGNED");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_BIT, uint8_t, "BIT");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_REAL, float, "REAL");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_FLOAT, double, "FLOAT");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_DOUBLE, double, "DOUBLE");
VARAV_BENCH_UNPREFIXED3(ZOV_SQL_LONGVARCHAR, Text8, "LONGVARCHAR");
VARAV_BENCH_UNPREFIXED(ZOV_SQL_CHAR, Text8, "CHAR", ZOV_C_TINYINT, int8_t, "SQL_C_TINYINT");
VARAV_BENCH_UNPREFIXED(ZOV_SQL_CHAR, Text8, "CHAR", ZOV_C_SHORT, int16_t, "SQL_C_SHORT");
VARAV_BENCH_UNPREFIXED(ZOV_SQL_VARCHAR, Text8, "VARCHAR", ZOV_C_TINYINT, int8_t, "SQL_C_TINYINT");
VARAV_BENCH_UNPREFIXED(ZOV_SQL_VARCHAR, Text8, "VARCHAR", ZOV_C_SHORT, int16_t, "SQL_C_SHORT");
VARAV_BENCH_UNPREFIXED(ZOV_SQL_NUMERIC, ZOVExactNumericType, "NUMERIC", ZOV_C_TINYINT, int8_t,
                       "SQL_C_TINYINT");
VARAV_BENCH_UNPREFIXED(ZOV_SQL_NUMERIC, ZOVExactNumericType, "NUMERIC", ZOV_C_SHORT, int16_t, "SQL_C_SHORT");
VARAV_BENCH_UNPREFIXED(ZOV_SQL_DECIMAL, ZOVExactNumericType, "DECIMAL", ZOV_C_TINYINT, int8_t,
                       "SQL_C_TINYINT");
VARAV_BENCH_UNPREFIXED(ZOV_SQL_DECIMAL, ZOVExactNumericType, "DECIMAL", ZOV_C_SHORT, int16_t, "SQL_C_SHORT");

int main(int argc, char** argv)
{
    Platform::InitializePlatform(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Platform::UninitializePlatform();
    return 0;
}
