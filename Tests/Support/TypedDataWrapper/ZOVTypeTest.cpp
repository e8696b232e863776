/*
 * Pins the numeric values of the type codes: a C half that starts at 0 and a SQL half that starts
 * at 39. An enumerator inserted or moved in either half fails here before it can shift a table
 * lookup. The second test walks the interval kinds of both halves in step.
 */
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <gtest/gtest.h>

using namespace Varav::Support;

// The numbering is relied on by every table indexed by type code.
TEST(ZOVTypeTest, NumberingOfBothHalves)
{
    EXPECT_EQ(0, ZOV_C_CHAR);
    EXPECT_EQ(21, ZOV_C_INTERVAL_DAY);
    EXPECT_EQ(33, ZOV_C_INTERVAL_YEAR_TO_MONTH);
    EXPECT_EQ(35, ZOV_C_DEFAULT);
    EXPECT_EQ(38, ZOV_C_NOTYPE);
    // The SQL half begins right after ZOV_C_NOTYPE, so one more C code would move the SQL codes up
    // by one.
    EXPECT_EQ(39, ZOV_SQL_CHAR);
    EXPECT_EQ(51, ZOV_SQL_STINYINT);
    EXPECT_EQ(52, ZOV_SQL_UTINYINT);
    EXPECT_EQ(65, ZOV_SQL_INTERVAL_DAY);
    EXPECT_EQ(78, ZOV_SQL_GUID);
    EXPECT_EQ(79, ZOV_SQL_NOTYPE);
    EXPECT_EQ(4u, sizeof(ZOVType));
}

TEST(ZOVTypeTest, IntervalKindsStandInTheSameOrderInBothHalves)
{
    struct Pair
    {
        ZOVType c;
        ZOVType sql;
    };
    const Pair kPairs[] = {
        {ZOV_C_INTERVAL_DAY, ZOV_SQL_INTERVAL_DAY},
        {ZOV_C_INTERVAL_DAY_TO_HOUR, ZOV_SQL_INTERVAL_DAY_TO_HOUR},
        {ZOV_C_INTERVAL_DAY_TO_MINUTE, ZOV_SQL_INTERVAL_DAY_TO_MINUTE},
        {ZOV_C_INTERVAL_DAY_TO_SECOND, ZOV_SQL_INTERVAL_DAY_TO_SECOND},
        {ZOV_C_INTERVAL_HOUR, ZOV_SQL_INTERVAL_HOUR},
        {ZOV_C_INTERVAL_HOUR_TO_MINUTE, ZOV_SQL_INTERVAL_HOUR_TO_MINUTE},
        {ZOV_C_INTERVAL_HOUR_TO_SECOND, ZOV_SQL_INTERVAL_HOUR_TO_SECOND},
        {ZOV_C_INTERVAL_MINUTE, ZOV_SQL_INTERVAL_MINUTE},
        {ZOV_C_INTERVAL_MINUTE_TO_SECOND, ZOV_SQL_INTERVAL_MINUTE_TO_SECOND},
        {ZOV_C_INTERVAL_MONTH, ZOV_SQL_INTERVAL_MONTH},
        {ZOV_C_INTERVAL_SECOND, ZOV_SQL_INTERVAL_SECOND},
        {ZOV_C_INTERVAL_YEAR, ZOV_SQL_INTERVAL_YEAR},
        {ZOV_C_INTERVAL_YEAR_TO_MONTH, ZOV_SQL_INTERVAL_YEAR_TO_MONTH},
    };
    for (size_t i = 0; i < sizeof(kPairs) / sizeof(kPairs[0]); ++i)
    {
        SCOPED_TRACE(i);
        // Entry i must equal the first interval code plus i. For the last entry, i = 12, that is
        // 21 + 12 = 33 and 65 + 12 = 77, a constant distance of 44 between the halves.
        EXPECT_EQ(ZOV_C_INTERVAL_DAY + static_cast<int>(i), kPairs[i].c);
        EXPECT_EQ(ZOV_SQL_INTERVAL_DAY + static_cast<int>(i), kPairs[i].sql);
    }
}
