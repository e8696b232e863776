/*
 * Runs integer-to-interval conversions from a table that pairs a routine and a source value with
 * the expected type, sign, members, length and outcome. The single test takes each row through two
 * calls. The first writes into a prefilled structure, so members the routine leaves alone still
 * show the fill. The second passes a null target and must post the same outcome and length.
 */
#include "Support/TypedDataWrapper/SqlIntegerToCIntervalFunctor.h"

#include "Common/IntervalTestValues.h"
#include "Common/RecordingConversionListener.h"
#include "Common/SqlToCFunctorHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

#define PAIR(in_source, in_target) &RunFunctor<in_source, in_target>

// Expected value of a member the conversion must leave at its fill, so a stray write shows as a
// mismatch.
const uint32_t U = UNTOUCHED32;
// The same fill read as a signed type code; a row holding it expects the structure to stay
// untouched.
const int32_t NOT_WRITTEN = static_cast<int32_t>(UNTOUCHED32);

struct Case
{
    const char* name;
    FunctorRoutine routine;
    // The test passes the address of these 64 bits for all source types, so a narrower value sits
    // in the low bytes: -5 ends in 0xFB, which is -5 as a signed byte.
    uint64_t sourceBits;
    uint32_t leadingPrecision;
    int32_t type;
    int16_t sign;
    // The five members of day_second (year and month share the first two).
    std::vector<uint32_t> members;
    int32_t length;
    std::string outcomes;
};

// An overflowing field is not always left unwritten. 100 hours at two digits keeps the fill, but
// 5000000000 years posts the same outcome and stores the low 32 bits, 705032704. Type, sign and
// length 28 are set in both cases.
const Case CASES[] = {
    {"negative tinyint days",
     PAIR(ZOV_SQL_STINYINT, ZOV_C_INTERVAL_DAY),
     static_cast<uint64_t>(-5),
     2,
     3,
     1,
     {5, U, U, U, U},
     28,
     ""},
    {"smallint hours too long",
     PAIR(ZOV_SQL_SSMALLINT, ZOV_C_INTERVAL_HOUR),
     100,
     2,
     4,
     0,
     {U, U, U, U, U},
     28,
     "field:large"},
    {"negative smallint hours too long",
     PAIR(ZOV_SQL_SSMALLINT, ZOV_C_INTERVAL_HOUR),
     static_cast<uint64_t>(-100),
     2,
     4,
     1,
     {U, U, U, U, U},
     28,
     "field:large"},
    {"zero with no leading digits",
     PAIR(ZOV_SQL_UTINYINT, ZOV_C_INTERVAL_MONTH),
     0,
     0,
     2,
     0,
     {U, U, U, U, U},
     28,
     "field:small"},
    {"months", PAIR(ZOV_SQL_USMALLINT, ZOV_C_INTERVAL_MONTH), 14, 2, 2, 0, {U, 14, U, U, U}, 28, ""},
    {"uinteger ten digits",
     PAIR(ZOV_SQL_UINTEGER, ZOV_C_INTERVAL_MINUTE),
     1000000000,
     10,
     5,
     0,
     {U, U, U, U, U},
     28,
     "field:large"},
    {"sinteger minimum",
     PAIR(ZOV_SQL_SINTEGER, ZOV_C_INTERVAL_SECOND),
     static_cast<uint64_t>(INT32_MIN) & 0xFFFFFFFFu,
     10,
     6,
     1,
     {U, U, U, 2147483648u, 0},
     28,
     "field:small"},
    {"sbigint year",
     PAIR(ZOV_SQL_SBIGINT, ZOV_C_INTERVAL_YEAR),
     5000000000ULL,
     10,
     1,
     0,
     {static_cast<uint32_t>(5000000000ULL), U, U, U, U},
     28,
     "field:large"},
    {"ubigint 2^32 days",
     PAIR(ZOV_SQL_UBIGINT, ZOV_C_INTERVAL_DAY),
     1ULL << 32,
     10,
     3,
     0,
     {U, U, U, U, U},
     28,
     "field:large"},
    {"seconds with a zero fraction",
     PAIR(ZOV_SQL_SBIGINT, ZOV_C_INTERVAL_SECOND),
     59,
     2,
     6,
     0,
     {U, U, U, 59, 0},
     28,
     ""},
    {"multi-field day-second",
     PAIR(ZOV_SQL_SINTEGER, ZOV_C_INTERVAL_DAY_TO_SECOND),
     1,
     9,
     NOT_WRITTEN,
     0,
     {U, U, U, U, U},
     99,
     "field:invalid"},
    {"multi-field year-month",
     PAIR(ZOV_SQL_UBIGINT, ZOV_C_INTERVAL_YEAR_TO_MONTH),
     0,
     9,
     NOT_WRITTEN,
     0,
     {U, U, U, U, U},
     99,
     "field:invalid"},
};

} // namespace

TEST(SqlIntegerToCIntervalFunctorTest, ConvertsByTheCaseTable)
{
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        params.targetLeadingPrecision = c.leadingPrecision;
        RecordingConversionListener listener;
        SQL_INTERVAL_STRUCT result = FilledIntervalStruct();
        int32_t length = 99;
        c.routine(params, &c.sourceBits, 8, &result, length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.length, length);
        EXPECT_EQ(c.type, IntervalType(result));
        // A refused conversion writes no sign either, so the 0 in such a row is only a
        // placeholder.
        if (NOT_WRITTEN != c.type)
        {
            EXPECT_EQ(c.sign, result.interval_sign);
        }
        const SQL_DAY_SECOND_STRUCT& ds = result.intval.day_second;
        EXPECT_EQ(c.members,
                  (std::vector<uint32_t>{static_cast<uint32_t>(ds.day), static_cast<uint32_t>(ds.hour),
                                         static_cast<uint32_t>(ds.minute), static_cast<uint32_t>(ds.second),
                                         static_cast<uint32_t>(ds.fraction)}));

        RecordingConversionListener queryListener;
        // Starting from 99 again shows that a refused pair leaves the length alone in a query too.
        int32_t queryLength = 99;
        c.routine(params, &c.sourceBits, 8, nullptr, queryLength, queryListener);
        EXPECT_EQ(c.outcomes, queryListener.Outcomes());
        EXPECT_EQ(c.length, queryLength);
    }
}
