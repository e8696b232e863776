// DATE, TIME and TIMESTAMP fetched into C types and text, against digits written by hand.
#include "ConversionBenchSupport.h"

using namespace Varav::Support;
using namespace VaravConversionBench;

namespace
{

// "YYYY-MM-DD hh:mm:ss.fffffffff" has 29 characters; with its terminator it takes 30 of the 32
// bytes.
const int kStampRoom = 32;

// Times the single-row functor for in_who 0, the bulk converter for 2 and the handwritten digits
// for 1.
template <int in_who> void TimestampToChar(benchmark::State& io_state)
{
    const std::vector<ZOVTimestamp> stamps = Timestamps();
    // Single-row and bulk runs share the project buffer; the setup below runs just one of them
    // before the comparison.
    std::vector<char> project(kBatch * kStampRoom, 0), peer(kBatch * kStampRoom, 0);
    std::vector<int32_t> lengths(kBatch);
    std::vector<int32_t> sourceLengths(kBatch, sizeof(ZOVTimestamp));
    SqlToCFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_CHAR> functor{};
    // Nine fraction digits on both sides match the nine that the peer writes.
    functor.m_sourcePrecision = 9;
    functor.m_targetPrecision = 9;
    // Copies the functor after its precisions are set. Moving this above those assignments would
    // leave the bulk converter without them.
    SqlToCBulkConverter<SqlToCFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_CHAR>> bulk{
        SqlToCFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_CHAR>(functor)};
    // Points into stamps and sourceLengths, which outlive every run of the lambdas.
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
        // Rows lie kStampRoom bytes apart, the same layout as the single-row loop, so that one
        // comparison serves both.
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
            // The cursor p moves through the slot: each Digits call returns the position after its
            // field, where the separator goes.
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
            // Width 9 prints the fraction as it stands, because Timestamps keeps it at nine
            // digits.
            p = Digits(p, t.fraction, 9);
            *p = 0;
        }
        benchmark::DoNotOptimize(peer.data());
    };
    // The converter under test fills the buffer before the check. With in_who 1 that is the
    // single-row functor, so the peer's own run does not check the bulk path.
    if (in_who == 2)
        runBulk();
    else
        runProject();
    runPeer();
    // Whole buffers are compared, so bytes after each terminator must agree too; both started as
    // zeros.
    Check(io_state, project == peer, "results differ");
    if (in_who == 0)
        Time(io_state, runProject);
    else if (in_who == 2)
        Time(io_state, runBulk);
    else
        Time(io_state, runPeer);
}

// DATE to SQL_C_CHAR against digits written by hand.
template <int in_who> void DateToChar(benchmark::State& io_state)
{
    // Takes the date parts of the shared timestamps, so the dates are valid and repeat from run to
    // run.
    const std::vector<ZOVTimestamp> stamps = Timestamps();
    std::vector<ZOVDate> dates(kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        dates[i].year = stamps[i].year;
        dates[i].month = stamps[i].month;
        dates[i].day = stamps[i].day;
    }
    // A slot of 16 bytes holds the ten characters of "YYYY-MM-DD" and a terminator, with five
    // bytes left at zero.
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
                // The cast suits years that are not negative, which Timestamps guarantees with
                // 1900 to 2099.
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

// Reuses the clock fields of Timestamps. The last constructor argument stays 0, in line with the
// peers, which write nothing beyond the seconds.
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
    // The slot is exactly one SQL_TIME_STRUCT, so targets lie back to back and a write past the
    // structure would run into the next slot. The temporary vector from Times() lives until the
    // call returns.
    FunctorAgainstPeer<ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_TIME>(
        io_state, in_who, Times(), sizeof(SQL_TIME_STRUCT), 0,
        [](const ZOVTime& t, char* out)
        {
            SQL_TIME_STRUCT v = {t.hour, t.minute, t.second};
            // Copying through memcpy avoids treating the char buffer as a structure.
            std::memcpy(out, &v, sizeof v);
        });
}

// in_wide picks the C type at compile time and is also visible inside the lambda without a
// capture, which lets one peer serve both encodings. The wide text needs (8 + 1) * 2 = 18 of the
// 32 bytes.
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
            // The 8 is the length of "hh:mm:ss"; PutText adds the terminator that was just
            // written.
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
    // In UTF-16 the ten characters and the terminator take 22 of the 32 bytes. The final 1 selects
    // the wide encoding and must agree with the 1 passed to PutText below.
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

// Has its own loops instead of using FunctorAgainstPeer, because that helper creates the functor
// itself and offers no way to set m_sourcePrecision.
template <int in_who> void TimestampToWChar(benchmark::State& io_state)
{
    // Each slot has 64 bytes, of which 29 characters and the terminator take 60 in UTF-16.
    std::vector<char> project(static_cast<size_t>(kBatch) * 64, 0), peer(project.size(), 0);
    const std::vector<ZOVTimestamp> stamps = Timestamps();
    SqlToCFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_WCHAR> functor{};
    // The peer writes all nine fraction digits, so the source precision has to be 9 for the texts
    // to match.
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
                // Narrow scratch text of 30 bytes including the terminator, widened into the slot
                // at the end.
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
                // The length 29 must follow any change to the layout above: a smaller number would
                // cut the text before its terminator.
                PutText(text, 29, 1, &peer[static_cast<size_t>(i) * 64]);
            }
            benchmark::DoNotOptimize(peer.data());
        },
        [&] { return project == peer; });
}

} // namespace

// Names: <operation>/<project|bulk|peer>; scripts/bench.sh pairs them.
BENCHMARK(TimestampToChar<0>)->Name("TIMESTAMP to SQL_C_CHAR/project");
BENCHMARK(TimestampToChar<1>)->Name("TIMESTAMP to SQL_C_CHAR/peer");
BENCHMARK(TimestampToChar<2>)->Name("TIMESTAMP to SQL_C_CHAR bulk/project");
// Registers the same handwritten peer a second time under the bulk name, so that the bulk entry
// also finds a partner when the names are paired.
BENCHMARK(TimestampToChar<1>)->Name("TIMESTAMP to SQL_C_CHAR bulk/peer");
BENCHMARK(DateToChar<0>)->Name("DATE to SQL_C_CHAR/project");
BENCHMARK(DateToChar<1>)->Name("DATE to SQL_C_CHAR/peer");
BENCHMARK(TimeToTime<0>)->Name("TIME to SQL_C_TYPE_TIME/project");
BENCHMARK(TimeToTime<1>)->Name("TIME to SQL_C_TYPE_TIME/peer");
// The first argument selects narrow (0) or wide (1) text, the second selects project (0) or peer
// (1).
BENCHMARK(TimeToText<0, 0>)->Name("TIME to SQL_C_CHAR/project");
BENCHMARK(TimeToText<0, 1>)->Name("TIME to SQL_C_CHAR/peer");
BENCHMARK(TimeToText<1, 0>)->Name("TIME to SQL_C_WCHAR UTF-16/project");
BENCHMARK(TimeToText<1, 1>)->Name("TIME to SQL_C_WCHAR UTF-16/peer");
BENCHMARK(DateToWChar<0>)->Name("DATE to SQL_C_WCHAR UTF-16/project");
BENCHMARK(DateToWChar<1>)->Name("DATE to SQL_C_WCHAR UTF-16/peer");
BENCHMARK(TimestampToWChar<0>)->Name("TIMESTAMP to SQL_C_WCHAR UTF-16/project");
BENCHMARK(TimestampToWChar<1>)->Name("TIMESTAMP to SQL_C_WCHAR UTF-16/peer");
