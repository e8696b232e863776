/*
 * Checks the order in which a HandleGenerator issues values, reuses freed ones and fails when none
 * remain. Handles are compared as integers through ToKey, and each test builds its own generator,
 * so no state carries over.
 */
#include "ODBC/HandleGenerator.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

uintptr_t Value(SQLHANDLE in_handle)
{
    return HandleGenerator::ToKey(in_handle);
}

TEST(HandleGeneratorTest, ValuesStartAtOneAndFreedValuesComeBackOldestFirst)
{
    HandleGenerator generator;
    std::vector<uintptr_t> issued;
    for (int i = 0; i < 6; ++i)
    {
        issued.push_back(Value(generator.GenerateHandle()));
    }
    EXPECT_EQ((std::vector<uintptr_t>{1, 2, 3, 4, 5, 6}), issued);

    // Freed as 5 then 3, so taking the smallest or the latest freed value first would give 3 and
    // fail the test.
    generator.RemoveHandle(HandleGenerator::ToHandle(5));
    generator.RemoveHandle(HandleGenerator::ToHandle(3));
    EXPECT_EQ(5u, Value(generator.GenerateHandle()));
    EXPECT_EQ(3u, Value(generator.GenerateHandle()));
    EXPECT_EQ(7u, Value(generator.GenerateHandle()));

    // A null handle is never queued, so 0 is never issued.
    generator.RemoveHandle(nullptr);
    EXPECT_EQ(8u, Value(generator.GenerateHandle()));
}

TEST(HandleGeneratorTest, RunningOutFailsUntilAValueIsFreed)
{
    // Starting at the top of the range makes the first value issued also the last.
    HandleGenerator generator(UINT32_MAX);
    const SQLHANDLE last = generator.GenerateHandle();
    EXPECT_EQ(static_cast<uintptr_t>(UINT32_MAX), Value(last));
    try
    {
        generator.GenerateHandle();
        // Without this, a call that did not throw would go unnoticed.
        FAIL() << "a value past the range was issued";
    }
    catch (ErrorException& e)
    {
        EXPECT_EQ(DIAG_HANDLE_LIMIT_EXCEEDED, e.GetStateKey());
        EXPECT_EQ(varav_wstring("TooManyHandles"), e.GetMessageKeyOrText());
        EXPECT_EQ(1, e.GetComponentId());
    }
    // The failed call must leave the generator able to reissue a freed value.
    generator.RemoveHandle(last);
    EXPECT_EQ(last, generator.GenerateHandle());
}

} // namespace
