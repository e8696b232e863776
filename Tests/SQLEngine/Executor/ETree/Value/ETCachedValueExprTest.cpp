// The cached wrapper reads its operand once and answers whole and partial reads from the kept
// copy until the cache is cleared; visitors and parameter questions reach the wrapped node.
#include "Executor/ETree/ETValueTestNodes.h"

#include "SQLEngine/Executor/ETree/Value/ETCachedValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace ETCachedValueExprTest
{

using namespace ETValueTest;

// One read through the wrapper: the piece asked for (or a clear of the cache before it) and
// what must come back, with the operand's reads so far.
struct CachedRead
{
    bool m_clearFirst;
    int32_t m_offset;
    int32_t m_maxSize;
    const char* m_text;
    bool m_hasMore;
    int m_operandReads;
};

struct CachedScenario
{
    const char* m_name;
    std::vector<CachedRead> m_reads;
};

TEST(ETCachedValueExprTest, ReadsAreServedFromTheCacheUntilItNoLongerHoldsThePiece)
{
    const CachedScenario scenarios[] = {
        {"whole value first",
         {
             {false, 0, -1, "0123456789", false, 1},
             {false, 0, -1, "0123456789", false, 1},
             {false, 5, -1, "56789", false, 1},
             {false, 0, 4, "0123", true, 1},
             // Past the end of the value: nothing, and nothing more.
             {false, 12, -1, "", false, 1},
             {false, 15, 3, "", false, 1},
             {true, 0, -1, "0123456789", false, 2},
         }},
        {"a piece first",
         {
             {false, 0, 4, "0123", true, 1},
             {false, 0, 2, "01", true, 1},
             {false, 2, 2, "23", true, 1},
             // Beyond the cached piece, then before it.
             {false, 2, 4, "2345", true, 2},
             {false, 0, 2, "01", true, 3},
             // The rest of the value is not in the cache.
             {false, 0, -1, "0123456789", false, 4},
             {false, 3, 100, "3456789", false, 4},
         }},
    };
    for (const CachedScenario& scenario : scenarios)
    {
        SCOPED_TRACE(scenario.m_name);
        TestValue* operand = new TestValue(TestCell::Text("0123456789"));
        ETCachedValueExpr cached{SharedPtr<ETValueExpr>(operand)};
        AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
        type->SetLengthOrIntervalPrecision(100);
        ETDataRequest request(type.Get(), false);
        for (const CachedRead& read : scenario.m_reads)
        {
            SCOPED_TRACE(std::to_string(read.m_offset) + "/" + std::to_string(read.m_maxSize));
            if (read.m_clearFirst)
            {
                cached.ClearCache();
            }
            request.SetOffset(read.m_offset);
            request.SetMaxSize(read.m_maxSize);
            request.GetSqlData()->SetNull(false);
            EXPECT_EQ(read.m_hasMore, cached.RetrieveData(request));
            EXPECT_FALSE(request.GetSqlData()->IsNull());
            SqlData* value = request.GetSqlData();
            EXPECT_EQ(read.m_text, std::string(static_cast<const char*>(value->GetBuffer()), value->GetLength()));
            EXPECT_EQ(read.m_operandReads, operand->m_reads);
        }
    }
}

TEST(ETCachedValueExprTest, NullIsCachedAndResetClearsTheCache)
{
    TestValue* operand = new TestValue(TestCell::Null());
    ETCachedValueExpr cached{SharedPtr<ETValueExpr>(operand)};
    ETDataRequest request(SQL_INTEGER, false);
    request.SetMaxSize(-1);
    for (int read = 0; read < 2; ++read)
    {
        request.GetSqlData()->SetNull(false);
        EXPECT_FALSE(cached.RetrieveData(request));
        EXPECT_TRUE(request.GetSqlData()->IsNull());
    }
    EXPECT_EQ(1, operand->m_reads);

    operand->Set(TestCell::Int(7));
    cached.Reset();
    request.GetSqlData()->SetNull(false);
    EXPECT_FALSE(cached.RetrieveData(request));
    EXPECT_FALSE(request.GetSqlData()->IsNull());
    EXPECT_EQ(7, *static_cast<int32_t*>(request.GetSqlData()->GetBuffer()));
    EXPECT_EQ(2, operand->m_reads);

    // Open keeps the cache.
    cached.Open();
    EXPECT_TRUE(operand->m_isOpen);
    EXPECT_FALSE(cached.RetrieveData(request));
    EXPECT_EQ(2, operand->m_reads);
}

TEST(ETCachedValueExprTest, AReaderOfAnotherTypeGetsTheValueInItsType)
{
    // Bytes kept for an INTEGER reader do not answer a BIGINT reader, nor the other way.
    TestValue* operand = new TestValue(TestCell::Int(INT64_C(0x100000007)));
    ETCachedValueExpr cached{SharedPtr<ETValueExpr>(operand)};
    ETDataRequest integer(SQL_INTEGER, false);
    integer.SetMaxSize(-1);
    ETDataRequest bigint(SQL_BIGINT, false);
    bigint.SetMaxSize(-1);
    *static_cast<int64_t*>(bigint.GetSqlData()->GetBuffer()) = 0;

    EXPECT_FALSE(cached.RetrieveData(integer));
    EXPECT_EQ(7, *static_cast<int32_t*>(integer.GetSqlData()->GetBuffer()));
    EXPECT_FALSE(cached.RetrieveData(bigint));
    EXPECT_EQ(INT64_C(0x100000007), *static_cast<int64_t*>(bigint.GetSqlData()->GetBuffer()));
    EXPECT_FALSE(cached.RetrieveData(bigint));
    EXPECT_EQ(2, operand->m_reads);
}

// Records the node a visit reaches.
class CachedValueVisitor : public ETNodeVisitor
{
public:
    void DefaultVisit(ETNode* in_node) override { m_visited = in_node; }
    ETNode* m_visited = nullptr;
};

TEST(ETCachedValueExprTest, TheWrapperIsTransparent)
{
    TestValue* operand = new TestValue(TestCell::Int(1));
    ETCachedValueExpr cached{SharedPtr<ETValueExpr>(operand)};
    CachedValueVisitor visitor;
    cached.AcceptVisitor(&visitor);
    EXPECT_EQ(operand, visitor.m_visited);

    EXPECT_EQ(ET_NT_CACHED_VALUE_EXPR, cached.GetNodeType());
    EXPECT_EQ("ETCachedValueExpr", cached.GetLogString().GetAsUTF8());
    EXPECT_EQ(1u, cached.GetChildCount());
    EXPECT_EQ(operand, cached.GetChild(0));
    EXPECT_EQ("InvalidArgument", CatchETError([&] { cached.GetChild(1); }).m_key);

    // The test value is not a parameter: the wrapper answers as it does.
    EXPECT_EQ("InvalidOperation", CatchETError([&] { cached.GetAsParameter(); }).m_key);
    EXPECT_EQ("InvalidOperation", CatchETError([&] { cached.GetAsColumnRef(); }).m_key);

    // A wrapped parameter still answers as one.
    ETParameter* parameter = new ETParameter();
    const ETCachedValueExpr wrappedParameter{SharedPtr<ETValueExpr>(parameter)};
    EXPECT_EQ(parameter, wrappedParameter.GetAsParameter());
}

} // namespace ETCachedValueExprTest
} // namespace Tests
} // namespace Varav
