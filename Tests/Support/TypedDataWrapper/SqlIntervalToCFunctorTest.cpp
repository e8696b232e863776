/*
 * Checks that interval sources pass their precisions, lengths, encoding and padding on to the
 * conversion, with one test each for interval, text and number targets. The inputs are chosen so
 * that a dropped or swapped parameter changes the result. Padding is a static setting shared with
 * other code, so the text test saves it and puts it back.
 */
#include "Support/TypedDataWrapper/SqlIntervalToCFunctor.h"

#include "Common/IntervalTestValues.h"
#include "Common/RecordingConversionListener.h"
#include "Common/ScopedPlatform.h"
#include "Common/SqlToCFunctorHarness.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

// The routines themselves are tested with their shared conversions; these cases show that each
// family hands its parameters on.

#define PAIR(in_source, in_target) RunFunctor<in_source, in_target>

TEST(SqlIntervalToCFunctorTest, IntervalPairsUseBothPrecisionsAndTheLeadingPrecision)
{
    FunctorParams params;
    params.targetLeadingPrecision = 2;
    params.sourcePrecision = 6;
    params.targetPrecision = 3;
    RecordingConversionListener listener;
    SQL_INTERVAL_STRUCT result = FilledIntervalStruct();
    int32_t length = 28;
    // 0 hours, 1 minute and 40 seconds make 100 seconds. That is one digit more than the leading
    // precision of 2 allows, yet the field is still written along with the outcome. The fraction
    // 123456 at six digits becomes 123 at three.
    const std::vector<unsigned char> value = SqlInterval({0, 1, 40, 123456});
    PAIR(ZOV_SQL_INTERVAL_HOUR_TO_SECOND, ZOV_C_INTERVAL_SECOND)(params, value.data(), 20, &result, length,
                                                                 listener);
    EXPECT_EQ(6, IntervalType(result));
    EXPECT_EQ(100u, static_cast<uint32_t>(result.intval.day_second.second));
    EXPECT_EQ(123u, static_cast<uint32_t>(result.intval.day_second.fraction));
    EXPECT_EQ("field:large", listener.Outcomes());
    EXPECT_EQ(28, length);
}

TEST(SqlIntervalToCFunctorTest, TextPairsUseTheirLengthEncodingAndPadding)
{
    ScopedPlatform platform;
    // Restored by hand on the last line; the EXPECT checks in between do not return early, so a
    // failed one still reaches it.
    const bool savedPadding = ConversionUtilities::s_padIntervalLeadingField;
    ConversionUtilities::s_padIntervalLeadingField = true;
    FunctorParams params;
    // Three leading digits with padding turn 7 into 007, and two fraction digits give .25.
    params.sourceLeadingPrecision = 3;
    params.sourcePrecision = 2;
    params.targetLength = 20;
    params.targetEncoding = ENC_UTF32_LE;
    const std::vector<unsigned char> value = SqlInterval({7, 5, 25}, true);

    RecordingConversionListener listener;
    char narrow[20];
    int32_t length = 20;
    PAIR(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, ZOV_C_CHAR)(params, value.data(), 16, narrow, length, listener);
    EXPECT_EQ("-007:05.25", std::string(narrow));
    EXPECT_EQ(10, length);

    // The room is in bytes: 80 holds 20 UTF-32 units. The ten characters take 40 bytes, so the
    // last one starts at byte 36 and the terminator at byte 40.
    params.targetLength = 80;
    unsigned char wide[80];
    length = 80;
    PAIR(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, ZOV_C_WCHAR)(params, value.data(), 16, wide, length, listener);
    EXPECT_EQ(40, length);
    EXPECT_EQ('-', wide[0]);
    EXPECT_EQ('5', wide[36]);
    EXPECT_EQ(0, wide[40]);
    // Both text conversions share this listener, so one check covers the two.
    EXPECT_EQ("", listener.Outcomes());
    ConversionUtilities::s_padIntervalLeadingField = savedPadding;
}

TEST(SqlIntervalToCFunctorTest, NumberPairsUseTheirParameters)
{
    FunctorParams params;
    params.targetLength = 4;
    RecordingConversionListener listener;
    int32_t target = 0;
    int32_t length = 4;
    const std::vector<unsigned char> day = SqlInterval({40}, true);
    PAIR(ZOV_SQL_INTERVAL_DAY, ZOV_C_SLONG)(params, day.data(), 8, &target, length, listener);
    EXPECT_EQ(-40, target);
    EXPECT_EQ(4, length);

    params.sourcePrecision = 6;
    params.targetPrecision = 10;
    params.targetScale = 2;
    SQL_NUMERIC_STRUCT numeric;
    // 1 second and 50000 at six digits is 1.05, which at scale 2 is stored as the integer 105.
    const std::vector<unsigned char> second = SqlInterval({1, 50000});
    PAIR(ZOV_SQL_INTERVAL_SECOND, ZOV_C_NUMERIC)(params, second.data(), 12, &numeric, length, listener);
    EXPECT_EQ(105, numeric.val[0]);
    EXPECT_EQ(2, numeric.scale);
    EXPECT_EQ(19, length);
    EXPECT_EQ("frac:down", listener.Outcomes());
}
