#include "Support/TypedDataWrapper/TypedDataWrapperConstants.h"

#include <gtest/gtest.h>

using namespace Varav::Support;

TEST(TypedDataWrapperConstantsTest, SpecialFloatingPointTexts)
{
    EXPECT_EQ("INFINITY", POS_INF_STR());
    EXPECT_EQ("NaN", NAN_STR());
    // The parsers rely on the negative text being the positive one with a sign in front.
    EXPECT_EQ("-" + POS_INF_STR(), NEG_INF_STR());
    // Every call hands out the same object.
    EXPECT_EQ(&NAN_STR(), &NAN_STR());
}
