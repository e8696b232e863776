/*
 * Checks how a parameter's value lives in one ETParameterData that several ETParameter nodes share
 * through counted pointers. New input goes in through SetInputData on the data and comes out
 * through RetrieveData on a node, which fills the SQL value held by an ETDataRequest. Registered
 * listeners carry a flag that goes up when the value or its default state really changes. The
 * tests therefore lower that flag after registering and before the step they measure.
 */
#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "SQLEngine/Executor/ETree/Value/ETParameterData.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

// Adds nothing of its own: the flag behind SetInvalidated and IsInvalidated comes from the base
// class.
class ParameterListener : public ETCacheInvalidationListener
{
};

// What a change of the value does to a cache that was rebuilt just before it.
struct InputCase
{
    const char* m_name;
    const char* m_before; // null: NULL
    const char* m_after;
    // The expected state of the listener's flag after SetInputData.
    bool m_invalidates;
};

const InputCase kInputCases[] = {
    {"the same bytes", "abc", "abc", false},
    {"other bytes of the same length", "abc", "abd", true},
    {"another length", "abc", "ab", true},
    {"NULL again", nullptr, nullptr, false},
    {"NULL then a value", nullptr, "abc", true},
    {"a value then NULL", "abc", nullptr, true},
    {"an empty value after NULL", nullptr, "", true},
};

TEST(ETParameterDataTest, OnlyARealChangeOfTheValueMarksTheCachesStale)
{
    for (const InputCase& c : kInputCases)
    {
        SCOPED_TRACE(c.m_name);
        // strlen may not be given a null pointer, so NULL gets length 0. An empty string has
        // length 0 too, which leaves the pointer as the sole difference between the two.
        const uint32_t beforeLength =
            (nullptr == c.m_before) ? 0 : static_cast<uint32_t>(std::strlen(c.m_before));
        const uint32_t afterLength =
            (nullptr == c.m_after) ? 0 : static_cast<uint32_t>(std::strlen(c.m_after));
        SharedPtr<ETParameterData> data(new ETParameterData(c.m_before, beforeLength, false, nullptr));
        ParameterListener listener;
        data->RegisterCacheInvalidationListener(&listener);
        // Registering the same listener a second time has to be accepted without an error.
        data->RegisterCacheInvalidationListener(&listener);
        // Lowered here so that nothing done during construction or registration counts, just the
        // SetInputData below.
        listener.SetInvalidated(false);
        data->SetInputData(c.m_after, afterLength);
        EXPECT_EQ(c.m_invalidates, listener.IsInvalidated());
        // NULL follows the pointer and not the length: "" with length 0 must not read as NULL.
        EXPECT_EQ(nullptr == c.m_after, data->IsNull());
    }
}

TEST(ETParameterDataTest, TheValueIsACopyOfTheApplicationsBytes)
{
    char input[] = "abc";
    SharedPtr<ETParameterData> data(new ETParameterData(input, 3, false, nullptr));
    // Had the data kept the pointer, the first read below would give "xbc".
    input[0] = 'x';
    ETParameter marker(data);
    ETParameter other(data);
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
    ETDataRequest request;
    request.CreateSqlData(type.Get(), true);
    // With -1 the whole value comes in one piece, and RetrieveData returns false because nothing
    // is left to fetch.
    request.SetMaxSize(-1);
    EXPECT_FALSE(marker.RetrieveData(request));
    EXPECT_EQ("abc", std::string(static_cast<const char*>(request.GetSqlData()->GetBuffer()), 3));
    // Both markers of the number see a new value.
    data->SetInputData("hello", 5);
    // Offset 1 and size 2 cut "el" out of "hello". The result is true because "lo" is still to be
    // fetched.
    request.SetOffset(1);
    request.SetMaxSize(2);
    EXPECT_TRUE(other.RetrieveData(request));
    EXPECT_EQ("el", std::string(static_cast<const char*>(request.GetSqlData()->GetBuffer()), 2));
    // The three references are the local pointer and one in each of the two nodes.
    EXPECT_EQ(3, data->GetRefCount());
}

TEST(ETParameterDataTest, AFixedSizeValueIsCopiedWholeAndNeverPastTheTarget)
{
    // All eight bytes differ, so a short or shifted copy cannot compare equal.
    const int64_t wide = INT64_C(0x1122334455667788);
    SharedPtr<ETParameterData> data(new ETParameterData(&wide, sizeof(wide), false, nullptr));
    ETParameter marker(data);
    AutoPtr<SqlTypeMetadata> bigint = MakeType(SQL_BIGINT);
    ETDataRequest request;
    request.CreateSqlData(bigint.Get(), true);
    EXPECT_FALSE(marker.RetrieveData(request));
    EXPECT_EQ(wide, *static_cast<int64_t*>(request.GetSqlData()->GetBuffer()));
    // Eight bytes into a four-byte value: only four are written.
    AutoPtr<SqlTypeMetadata> integer = MakeType(SQL_INTEGER);
    ETDataRequest narrow;
    narrow.CreateSqlData(integer.Get(), true);
    // The cut copy returns false as well: the four bytes left out are not announced as data still
    // to come.
    EXPECT_FALSE(marker.RetrieveData(narrow));
    EXPECT_EQ(4u, narrow.GetSqlData()->GetLength());
}

TEST(ETParameterDataTest, ADefaultValueCannotBeReadAndSwitchingItMarksTheCachesStale)
{
    SharedPtr<ETParameterData> data(new ETParameterData(nullptr, 0, true, nullptr));
    ETParameter marker(data);
    ParameterListener listener;
    // Registered through the node, yet raised below by a change made directly on the shared data.
    marker.RegisterCacheInvalidationListener(&listener);
    listener.SetInvalidated(false);
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    ETDataRequest request;
    request.CreateSqlData(type.Get(), true);
    CaughtETError caught = CatchETError([&] { marker.RetrieveData(request); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    EXPECT_TRUE(marker.IsDefaultValue());
    // A NULL after the default is a change.
    data->SetInputData(nullptr, 0);
    // NULL replaces NULL here, which the table above counts as no change. Leaving the default
    // state is what raises the flag.
    EXPECT_TRUE(listener.IsInvalidated());
    EXPECT_FALSE(marker.IsDefaultValue());
    EXPECT_FALSE(marker.RetrieveData(request));
    EXPECT_TRUE(request.GetSqlData()->IsNull());
    listener.SetInvalidated(false);
    // The default state is already off, so setting it to false again must leave the caches valid.
    marker.SetIsDefaultValue(false);
    EXPECT_FALSE(listener.IsInvalidated());
    marker.SetIsDefaultValue(true);
    EXPECT_TRUE(listener.IsInvalidated());
    EXPECT_EQ("InvalidArgument",
              CatchETError([&] { data->RegisterCacheInvalidationListener(nullptr); }).m_key);
    // The extra parentheses make this an object built from a null pointer. Without them the line
    // would declare a function.
    EXPECT_EQ("InvalidArgument",
              CatchETError([] { ETParameter none((SharedPtr<ETParameterData>())); }).m_key);
    // A parameter is a leaf, so even index 0 is out of range.
    EXPECT_EQ("InvalidArgument", CatchETError([&] { marker.GetChild(0); }).m_key);
    EXPECT_EQ("ETParameter", marker.GetLogString().GetAsUTF8());
    EXPECT_EQ(&marker, marker.GetAsParameter());
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
