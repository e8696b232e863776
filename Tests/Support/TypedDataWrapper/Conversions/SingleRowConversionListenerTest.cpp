#include "Support/TypedDataWrapper/Conversions/SingleRowConversionListener.h"

#include <gtest/gtest.h>

using namespace Varav::Support;

TEST(SingleRowConversionListenerTest, NothingPostedGivesNoResult)
{
    SingleRowConversionListener listener;
    EXPECT_EQ(nullptr, listener.TakeResult());
}

// Only the last outcome survives, as an owned copy of the shared one; taking it empties the
// listener.
TEST(SingleRowConversionListenerTest, KeepsACopyOfTheLastPostedResult)
{
    SingleRowConversionListener listener;
    listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    const ConversionResult& shared = ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL);
    listener.Post(shared);

    AutoPtr<ConversionResult> result(listener.TakeResult());
    ASSERT_FALSE(result.IsNull());
    EXPECT_NE(&shared, result.Get());
    EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
    EXPECT_EQ(CONV_OVERFLOW_TOO_SMALL, result->GetOverflowSpecifier());
    EXPECT_EQ(shared.GetMessageKey(), result->GetMessageKey());
    EXPECT_EQ(nullptr, listener.TakeResult());
}

// A result still held when the listener goes is freed with it (the sanitizer run checks it).
TEST(SingleRowConversionListenerTest, FreesAHeldResult)
{
    SingleRowConversionListener listener;
    listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
}
