// Data requests: copies get a fresh buffer of the same type, wraps share the caller's buffer,
// and values are delivered in pieces from the offset.
#include "AETree/AEAlgebraTestSupport.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstring>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;
using AEAlgebraTest::CatchAlgebraError;
using Support::AutoPtr;
using Support::SqlData;
using Support::SqlTypeMetadata;

TEST(ETDataRequestTest, ACopyOfAnOwningRequestHasAnEmptyBufferOfTheSameType)
{
    ETDataRequest request(SQL_VARBINARY, false);
    request.SetMaxSize(-1);
    const unsigned char bytes[] = {1, 2, 3};
    request.SatisfyWith(bytes, 3);
    request.SetDefault(true);
    // The copy takes over the type and the size limit but neither the data nor the default mark:
    // the source holds 3 bytes, the copy starts with length 0.
    ETDataRequest copy(request);
    ASSERT_NE(nullptr, copy.GetSqlData());
    EXPECT_NE(request.GetSqlData(), copy.GetSqlData());
    // The type description is duplicated as well, so neither request depends on the lifetime of
    // the other.
    EXPECT_NE(request.GetMetadata(), copy.GetMetadata());
    EXPECT_EQ(SQL_VARBINARY, copy.GetMetadata()->GetSqlType());
    EXPECT_EQ(0u, copy.GetSqlData()->GetLength());
    EXPECT_FALSE(copy.IsDefault());
    EXPECT_EQ(-1, copy.GetMaxSize());
}

TEST(ETDataRequestTest, AWrapSharesTheCallersBufferAndARequestBorrowingItsTypeLeavesIt)
{
    AutoPtr<SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlData> value = Support::SqlDataFactory::GetInstance().CreateNewSqlData(type.Get());
    ETDataRequest wrap(value.Get());
    // Copying a wrap differs from copying an owning request: the copy points at the same outside
    // buffer, so a value written through either one reaches the caller.
    ETDataRequest copy(wrap);
    EXPECT_EQ(value.Get(), copy.GetSqlData());
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([] { ETDataRequest request(static_cast<SqlData*>(nullptr)); }).m_key);
    {
        // The inner scope ends the request's life before the type is looked at again; a request
        // that freed a borrowed type would break the check after it.
        ETDataRequest borrowed(type.Get(), false);
        EXPECT_EQ(type.Get(), borrowed.GetMetadata());
        EXPECT_NE(nullptr, borrowed.GetSqlData());
    }
    // The type is still whole.
    EXPECT_EQ(SQL_INTEGER, type->GetSqlType());
    ETDataRequest retyped(type.Get(), true);
    retyped.SetOffset(4);
    retyped.SetMaxSize(9);
    // Creating a new value drops the old reading position: offset 4 and limit 9 both return to 0.
    // A caller that wants another limit has to set it after this call.
    retyped.CreateSqlData(SQL_VARCHAR, false);
    EXPECT_EQ(SQL_VARCHAR, retyped.GetMetadata()->GetSqlType());
    EXPECT_EQ(0, retyped.GetOffset());
    EXPECT_EQ(0, retyped.GetMaxSize());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { retyped.CreateSqlData(nullptr, true); }).m_key);
}

TEST(ETDataRequestTest, ALongValueComesInPiecesFromTheOffset)
{
    struct Case
    {
        int32_t m_offset;
        // A limit of -1 delivers everything from the offset onward.
        int32_t m_maxSize;
        bool m_more;
        const char* m_piece;
    };
    const Case kCases[] = {
        {0, 5, true, "abcde"},          {5, 5, true, "fghij"},       {10, 5, false, "kl"},
        {0, -1, false, "abcdefghijkl"}, {3, -1, false, "defghijkl"},
    };
    const char* value = "abcdefghijkl";
    // One request serves all cases, so each piece must fully replace the one before, including
    // when a shorter piece follows a longer one.
    ETDataRequest request(SQL_VARBINARY, false);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_offset) + "/" + std::to_string(c.m_maxSize));
        request.SetOffset(c.m_offset);
        request.SetMaxSize(c.m_maxSize);
        // The result tells whether bytes remain after this piece. Of 12 bytes, offset 5 with limit
        // 5 ends at 10, so more follow; offset 10 with limit 5 finds just the last 2 and returns
        // false.
        EXPECT_EQ(c.m_more, request.SatisfyWith(value, 12));
        SqlData* data = request.GetSqlData();
        EXPECT_FALSE(data->IsNull());
        // Stops the test on a wrong length, because the byte comparison below trusts that length
        // to stay within the expected piece.
        ASSERT_EQ(strlen(c.m_piece), data->GetLength());
        EXPECT_EQ(0, memcmp(c.m_piece, data->GetBuffer(), data->GetLength()));
    }
}

TEST(ETDataRequestTest, SwapExchangesEveryField)
{
    ETDataRequest first(SQL_INTEGER, false);
    ETDataRequest second(SQL_VARCHAR, false);
    first.SetOffset(3);
    second.SetDefault(true);
    // Remembered before the swap to show that the buffers themselves change hands, rather than
    // their contents being copied across.
    SqlData* firstData = first.GetSqlData();
    first.Swap(second);
    EXPECT_EQ(firstData, second.GetSqlData());
    EXPECT_EQ(3, second.GetOffset());
    EXPECT_TRUE(first.IsDefault());
    EXPECT_FALSE(second.IsDefault());
    EXPECT_EQ(SQL_VARCHAR, first.GetMetadata()->GetSqlType());
}

} // namespace
} // namespace Tests
} // namespace Varav
