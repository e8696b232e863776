// What the conversion benchmarks share: the batch, the timing with its allocation count, the
// check that project and peer wrote the same bytes, and the values and peers more than one
// family uses.
#pragma once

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

namespace VaravConversionBench
{

using namespace Varav::Support;

// Every operator new and malloc of the process, counted by the hooks in ConversionBench.cpp.
extern std::atomic<uint64_t> g_allocations;

// Sizes the value and target vectors, bounds the loops that index them unchecked, and divides the
// allocation count. A generator that returned fewer values would make those loops read past its
// end.
constexpr int kBatch = 1000;

// Satisfies the converters' listener parameter at almost no cost: a posted result is counted and
// otherwise dropped, so a conversion warning does not stop a benchmark.
class NullListener : public IBulkConversionListener
{
public:
    void Post(const ConversionResult&) override { ++m_posts; }
    uint32_t& GetRowNumberSource() const override { return m_row; }
    // The offered source is ignored; GetRowNumberSource keeps returning this object's own m_row.
    void RegisterRowNumberSource(const uint32_t&) override {}
    int m_posts = 0;

private:
    // Mutable because the const GetRowNumberSource hands out a writable reference to it.
    mutable uint32_t m_row = 0;
};

// Runs the batch once, then times it, reporting allocations per value.
template <typename in_Batch> void Time(benchmark::State& io_state, in_Batch&& in_batch)
{
    // This untimed run comes before the counter is read, so that allocations made just once, on
    // first use, do not show up in the per-value figure.
    in_batch();
    const uint64_t before = g_allocations.load();
    uint64_t batches = 0;
    for (auto _ : io_state)
    {
        in_batch();
        ++batches;
    }
    // A benchmark already marked as failed runs no iterations, which leaves batches at 0 and would
    // divide by zero. Otherwise 5 batches with 5000 allocations report 1.0 per value. The counter
    // covers the whole process, so allocations by the benchmark library inside the loop count too.
    io_state.counters["allocs"] = batches == 0 ? 0.0
                                               : static_cast<double>(g_allocations.load() - before) /
                                                     static_cast<double>(batches * kBatch);
    io_state.SetItemsProcessed(static_cast<int64_t>(batches) * kBatch);
}

// Marks the benchmark as failed but does not return from the caller. Time is still entered
// afterwards; its loop then ends at once, so no timing is reported for differing results.
inline void Check(benchmark::State& io_state, bool in_same, const char* in_what)
{
    if (!in_same)
    {
        io_state.SkipWithError(in_what);
    }
}

// ---------------------------------------------------------------------------------------------
// TIMESTAMP(9) to SQL_C_CHAR: single row, bulk, and digits written by hand.

inline std::vector<ZOVTimestamp> Timestamps()
{
    // The fixed seed makes every call return the same batch, so project and peer benchmarks, which
    // run separately, measure the same values.
    std::mt19937 random(3);
    std::vector<ZOVTimestamp> values(kBatch);
    for (ZOVTimestamp& t : values)
    {
        t = ZOVTimestamp();
        // Years run from 1900 to 2099, so four digits are enough and no sign is needed.
        t.year = static_cast<int16_t>(1900 + random() % 200);
        t.month = static_cast<uint16_t>(1 + random() % 12);
        // Stopping at 28 keeps the day valid in every month, including February.
        t.day = static_cast<uint16_t>(1 + random() % 28);
        t.hour = static_cast<uint16_t>(random() % 24);
        t.minute = static_cast<uint16_t>(random() % 60);
        t.second = static_cast<uint16_t>(random() % 60);
        // The range 100000000 to 999999999 gives exactly nine digits with no leading zero.
        t.fraction = static_cast<uint32_t>(100000000 + random() % 900000000);
    }
    return values;
}

// Writes the lowest digit last and moves left, which pads with zeros: value 7 at width 2 gives
// "07". A value too wide loses its high digits, so 123 at width 2 gives "23". No terminator is
// written; the returned pointer is where the caller puts the next separator or the final 0.
inline char* Digits(char* out_text, unsigned in_value, int in_width)
{
    for (int i = in_width - 1; i >= 0; --i)
    {
        out_text[i] = static_cast<char>('0' + in_value % 10);
        in_value /= 10;
    }
    return out_text + in_width;
}

// ---------------------------------------------------------------------------------------------
// The other pairs: each project batch beside its peer batch, checked equal first.

template <typename in_Project, typename in_Peer, typename in_Same>
void Pair(benchmark::State& io_state, int in_who, in_Project&& in_project, in_Peer&& in_peer,
          in_Same&& in_same)
{
    // Both sides run whichever one is timed, because in_same compares the buffers that both have
    // filled. A mismatch therefore fails the project benchmark and the peer benchmark alike.
    in_project();
    in_peer();
    Check(io_state, in_same(), "results differ");
    if (0 == in_who)
        Time(io_state, in_project);
    else
        Time(io_state, in_peer);
}

// Declared ahead of SetWideTarget because argument-dependent lookup would search the functor's
// namespace, not this one, and so miss overloads defined further down.
template <typename in_F>
auto SetWideTargetImpl(in_F& io_functor, int in_wide, int) -> decltype(io_functor.m_targetEncoding, void());
template <typename in_F> void SetWideTargetImpl(in_F&, int, long);
template <typename in_F> void SetWideTarget(in_F& io_functor, int in_wide)
{
    // The literal 0 is an int, so the int overload wins when the functor has m_targetEncoding.
    // Without that member its return type is invalid, the overload drops out and the long version,
    // which does nothing, is called.
    SetWideTargetImpl(io_functor, in_wide, 0);
}

// Narrow types keep the low bits of the same 64-bit draws, so signed batches contain negative
// values: a draw ending in 0xFF becomes -1 as int8_t.
template <typename in_T> std::vector<in_T> Integers()
{
    std::mt19937_64 random(17);
    std::vector<in_T> values(kBatch);
    for (in_T& v : values)
        v = static_cast<in_T>(random());
    return values;
}

template <typename in_F>
auto SetWideTargetImpl(in_F& io_functor, int in_wide, int) -> decltype(io_functor.m_targetEncoding, void())
{
    io_functor.m_targetEncoding = in_wide ? ENC_UTF16_LE : ENC_UTF8;
}
template <typename in_F> void SetWideTargetImpl(in_F&, int, long) {}

// Same overload choice as SetWideTargetImpl, for functors with or without m_targetLength; callers
// pass a literal 0 last.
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
    // The cast makes the product a size_t before it can overflow an int. The peer buffer may use
    // project.size() because declarators are initialized from left to right.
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
                // Offers the full slot anew for each value, whatever the previous call left in
                // length.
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
inline void PutText(const char* in_text, int in_length, int in_wide, char* out_target)
{
    // Running to k == in_length copies the terminator too, so in_text[in_length] must be 0. The
    // wide form fills 2 * (in_length + 1) bytes: "1" becomes 31 00 00 00 in hex. Writing a zero
    // high byte is correct UTF-16LE for ASCII text, which is what the callers pass.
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

} // namespace VaravConversionBench
