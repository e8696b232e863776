// Aggregations offered to a data engine: each aggregate and grouping expression in list order,
// reduced to columns and literals by the simple handler, and the first refusal ending the offer.
#include "DSIExt/DSIExtPassdownTestSupport.h"

#include "AETree/AEAlgebraTestSupport.h"

#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/DSIExt/DSIExtSimpleAggregationHandler.h"
#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace PassdownTest
{
namespace
{

using SQLEngine::AELiteral;
using SQLEngine::SEAggrFunctionID;

// Writes down every call; declines the call numbered m_declineAt (0: none) and answers with the
// table it was given.
class RecordingAggregationHandler : public SQLEngine::DSIExtSimpleAggregationHandler
{
public:
    RecordingAggregationHandler(int in_declineAt, Support::SharedPtr<SQLEngine::DSIExtResultSet> in_result)
        : m_declineAt(in_declineAt), m_result(std::move(in_result))
    {
    }

    Support::SharedPtr<SQLEngine::DSIExtResultSet> GetResult() override
    {
        m_calls += "result;";
        return m_result;
    }

    bool SetCountStarAggregateFn(SEAggrFunctionID in_fnId) override
    {
        return Record("count* " + std::to_string(static_cast<int>(in_fnId)));
    }

    bool SetAggregateColumn(SEAggrFunctionID in_fnId, uint16_t in_column, bool in_isDistinct) override
    {
        return Record("fn " + std::to_string(static_cast<int>(in_fnId)) + " column " +
                      std::to_string(in_column) + (in_isDistinct ? " distinct" : ""));
    }

    bool SetAggregateLiteral(SEAggrFunctionID in_fnId, AELiteral* in_literal, bool in_isDistinct) override
    {
        return Record("fn " + std::to_string(static_cast<int>(in_fnId)) + " literal " +
                      PassdownLiteralText(in_literal, false) + (in_isDistinct ? " distinct" : ""));
    }

    bool SetCustomAggregateColumn(const Support::varav_wstring& in_name, uint16_t in_column,
                                  bool in_isDistinct) override
    {
        return Record("custom " + in_name.GetAsUTF8() + " column " + std::to_string(in_column) +
                      (in_isDistinct ? " distinct" : ""));
    }

    bool SetGroupingColumn(uint16_t in_column) override
    {
        return Record("group " + std::to_string(in_column));
    }

    std::string m_calls;

private:
    bool Record(const std::string& in_call)
    {
        m_calls += in_call + ";";
        return ++m_count != m_declineAt;
    }

    int m_declineAt;
    int m_count = 0;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_result;
};

TEST(DSIExtAggregationHandlerTest, ElementsAreOfferedInOrderUntilOneIsDeclined)
{
    struct Case
    {
        const char* m_sql;
        int m_declineAt;
        const char* m_calls;
        bool m_hasResult;
    };
    // Function ids: 0 AVG, 1 COUNT, 2 COUNT(*), 3 MAX, 4 MIN, 7 SUM. PEOPLE: ID 0, NAME 1, CITY 2,
    // AGE 3, DEPT_ID 4.
    const Case kCases[] = {
        {"SELECT DEPT_ID, COUNT(*), SUM(AGE), MAX(3) FROM PEOPLE GROUP BY DEPT_ID", 0,
         "group 4;count* 2;fn 7 column 3;fn 3 literal 3;result;", true},
        {"SELECT COUNT(DISTINCT NAME), MIN(ID) FROM PEOPLE", 0,
         "fn 1 column 1 distinct;fn 4 column 0;result;", true},
        // The second of three declined: no result is asked for.
        {"SELECT COUNT(*), SUM(AGE), MAX(3) FROM PEOPLE", 2, "count* 2;fn 7 column 3;", false},
        // Operands that are neither a column nor a literal are declined without a call.
        {"SELECT SUM(AGE + 1), COUNT(*) FROM PEOPLE", 0, "", false},
        {"SELECT AGE + 1, COUNT(*) FROM PEOPLE GROUP BY AGE + 1", 0, "", false},
    };
    PassdownStore store;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        store.Build(c.m_sql);
        SQLEngine::AEAggregate* aggregate =
            static_cast<SQLEngine::AEAggregate*>(store.Find(SQLEngine::AE_NT_AGGREGATE));
        ASSERT_NE(nullptr, aggregate);
        Support::SharedPtr<SQLEngine::DSIExtResultSet> table =
            aggregate->GetOperand()->GetAsTable()->GetTable();
        RecordingAggregationHandler handler(c.m_declineAt, table);
        Support::SharedPtr<SQLEngine::DSIExtResultSet> result = handler.Passdown(aggregate);
        EXPECT_EQ(c.m_calls, handler.m_calls);
        EXPECT_EQ(c.m_hasResult, !result.IsNull());
    }
}

TEST(DSIExtAggregationHandlerTest, CountStarOverAnythingButATableIsALogicError)
{
    PassdownStore store;
    store.Build("SELECT COUNT(*) FROM PEOPLE WHERE ID > 1");
    SQLEngine::AEAggregate* aggregate =
        static_cast<SQLEngine::AEAggregate*>(store.Find(SQLEngine::AE_NT_AGGREGATE));
    ASSERT_NE(nullptr, aggregate);
    RecordingAggregationHandler handler(0, Support::SharedPtr<SQLEngine::DSIExtResultSet>());
    EXPECT_EQ("LogicError", AEAlgebraTest::CatchAlgebraError([&] { handler.Passdown(aggregate); }).m_key);
    EXPECT_EQ("", handler.m_calls);
}

} // namespace
} // namespace PassdownTest
} // namespace Tests
} // namespace Varav
