/*
 * Times a bulk column conversion against a value-by-value loop for small integer C targets, one
 * benchmark pair per SQL source type. SourceValue and SourceLength build a deterministic batch,
 * BulkAgainstSingle describes it as a strided segment and hands two lambdas plus a comparison to
 * Pair, which runs both before timing one. The macros at the end instantiate the template twice
 * per type pair, with in_who 0 for the bulk side and 1 for the loop. Source values stay between
 * -100 and 100, so that they fit even an int8_t target.
 */
#include "ConversionBenchSupport.h"

using namespace Varav::Support;
using namespace VaravConversionBench;

namespace
{

// ---------------------------------------------------------------------------------------------
// Bulk against single row for the pairs into C TINYINT, SHORT and LONG: the bulk converter over
// a segment of kBatch values against the same functor called once per value. Both must write
// the same targets and lengths.

struct Text8
{
    // Holds up to seven characters and a terminator; the longest text written here, "-100", takes
    // five bytes.
    char text[8];
};

// Gives row in_row its value in the source type. Because 37 and 201 share no factor, 201
// successive rows visit each number from -100 to 100 once: row 0 gives -100, row 1 gives -63, row
// 6 gives 222 % 201 - 100 = -79.
template <typename in_Source> in_Source SourceValue(int in_row)
{
    const int value = (in_row * 37) % 201 - 100;
    if constexpr (std::is_same<in_Source, ZOVExactNumericType>::value)
    {
        return ZOVExactNumericType(std::to_string(value).c_str(), true);
    }
    else if constexpr (std::is_same<in_Source, Text8>::value)
    {
        // Zeroing first keeps the bytes after the terminator defined.
        Text8 text = {};
        std::snprintf(text.text, sizeof text.text, "%d", value);
        return text;
    }
    else if constexpr (std::is_floating_point<in_Source>::value)
    {
        // A quarter is exact in binary, so float and double sources carry the same fraction: -63
        // becomes -62.75.
        return static_cast<in_Source>(value) + static_cast<in_Source>(0.25);
    }
    else if constexpr (std::is_unsigned<in_Source>::value)
    {
        // Unsigned sources take the magnitude. A uint8_t keeps just its lowest bit, because the
        // same C++ type also feeds the BIT benchmarks, where the value has to be 0 or 1. For wider
        // types the 0xFF mask changes nothing, as the magnitude is at most 100: -63 gives 1 as
        // uint8_t and 63 as uint16_t.
        return static_cast<in_Source>(value < 0 ? -value : value) &
               (std::is_same<in_Source, uint8_t>::value ? 1 : 0xFF);
    }
    else
    {
        return static_cast<in_Source>(value);
    }
}

// Text reports its character count without the terminator, so "-63" has length 3 and not 8; other
// sources report their object size.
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
    // Built from a copy of the functor, so that both sides start from identical settings.
    SqlToCBulkConverter<Functor> bulk{Functor(functor)};
    // The segment holds raw pointers into values and sourceLengths. Both vectors must be complete
    // before this point, as later growth could move their storage.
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
                // Set again for every value, so that a length changed by one call does not become
                // the next call's input.
                int32_t length = sizeof(in_Target);
                functor(&values[i], sourceLengths[i], &singleTargets[i], length, listener);
                singleLengths[i] = length;
            }
            benchmark::DoNotOptimize(singleTargets.data());
        },
        [&]
        {
            // The raw bytes can be compared because the instantiated targets are plain integers
            // without padding. Comparing lengths as well catches a side that writes the right
            // value but reports another size.
            return 0 == std::memcmp(bulkTargets.data(), singleTargets.data(), kBatch * sizeof(in_Target)) &&
                   bulkLengths == singleLengths;
        });
}

} // namespace

// Names: <operation>/<project|bulk|peer>; scripts/bench.sh pairs them.
// Bulk (project) against one call per value (peer) into the C types TINYINT, SHORT and LONG.
#define VARAV_BENCH_UNPREFIXED(in_sql, in_Source, in_name, in_c, in_Target, in_cName)                        \
    BENCHMARK(BulkAgainstSingle<in_sql, in_c, in_Source, in_Target, 0>)                                      \
        ->Name(in_name " to " in_cName " bulk against single row/project");                                  \
    BENCHMARK(BulkAgainstSingle<in_sql, in_c, in_Source, in_Target, 1>)                                      \
        ->Name(in_name " to " in_cName " bulk against single row/peer")
// Expands to three uses of the macro above, hence six registrations. The last one has no
// semicolon, since the caller supplies it.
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
// CHAR, VARCHAR, NUMERIC and DECIMAL are registered for TINYINT and SHORT without LONG, so they
// use the single-target macro.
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
