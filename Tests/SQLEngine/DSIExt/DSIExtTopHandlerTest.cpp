// TOP offered to a data engine: a literal or fixed parameter count reaches it as an unsigned
// number; anything else is declined and a percentage is refused.
#include "DSIExt/DSIExtPassdownTestSupport.h"

#include "AETree/AEAlgebraTestSupport.h"

#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/DSIExtAbstractTopHandler.h"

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

// Overrides just the last step: the inherited Passdown judges the TOP and calls PassdownTopN when
// it accepts it, so an empty m_calls means that the TOP never got that far.
class RecordingTopHandler : public SQLEngine::DSIExtAbstractTopHandler
{
public:
    RecordingTopHandler() : SQLEngine::DSIExtAbstractTopHandler(nullptr) {}

    Support::SharedPtr<SQLEngine::DSIExtResultSet>
    PassdownTopN(Support::SharedPtr<SQLEngine::DSIExtResultSet> in_table, uint64_t in_rowCount) override
    {
        m_calls += "top " + std::to_string(in_rowCount) + ";";
        // Handing back the same table lets a test check by pointer that Passdown returns what the
        // data engine gave it.
        return in_table;
    }

    std::string m_calls;
};

// A TOP over the store's PEOPLE table whose count is the one of the query's TOP.
class TopOverTable
{
public:
    // Builds the query only to obtain its count expression, then puts that expression on a new TOP
    // directly over an opened table. The query must contain a TOP for Find to meet. Whether the
    // count is a percentage comes from in_isPercent and not from the SQL.
    TopOverTable(PassdownStore& io_store, const std::string& in_sql, bool in_isPercent)
    {
        io_store.Build(in_sql);
        SQLEngine::AETop* written = static_cast<SQLEngine::AETop*>(io_store.Find(SQLEngine::AE_NT_TOP));
        m_table =
            io_store.Engine().OpenTable(Support::varav_wstring(), Support::varav_wstring("STORE"),
                                        Support::varav_wstring("PEOPLE"), SQLEngine::TABLE_OPEN_READ_ONLY);
        m_top.Attach(new SQLEngine::AETop(
            Support::AutoPtr<SQLEngine::AERelationalExpr>(new SQLEngine::AETable(m_table)),
            written->GetValueExprSharedPtr(), in_isPercent));
    }

    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_table;
    Support::AutoPtr<SQLEngine::AETop> m_top;
};

TEST(DSIExtTopHandlerTest, ALiteralCountReachesTheDataEngine)
{
    PassdownStore store;
    TopOverTable top(store, "SELECT TOP 10 ID FROM PEOPLE", false);
    RecordingTopHandler handler;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> result = handler.Passdown(top.m_top.Get());
    EXPECT_EQ("top 10;", handler.m_calls);
    EXPECT_EQ(top.m_table.Get(), result.Get());
}

TEST(DSIExtTopHandlerTest, APercentageIsRefused)
{
    PassdownStore store;
    // The SQL asks for a plain count; the true argument alone makes it a percentage.
    TopOverTable top(store, "SELECT TOP 10 ID FROM PEOPLE", true);
    RecordingTopHandler handler;
    const AEAlgebraTest::CaughtAlgebraError caught =
        AEAlgebraTest::CatchAlgebraError([&] { handler.Passdown(top.m_top.Get()); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("PassdownTopNPercent", caught.m_params[0]);
    // The error is raised before PassdownTopN is reached, so nothing was recorded.
    EXPECT_EQ("", handler.m_calls);
}

TEST(DSIExtTopHandlerTest, AParameterCountIsTakenOnlyWhenFixed)
{
    PassdownStore store;
    TopOverTable top(store, "SELECT TOP ? ID FROM PEOPLE", false);
    SQLEngine::AEParameter* parameter = top.m_top->GetValueExpr()->GetAsParameter();
    ASSERT_NE(nullptr, parameter);

    // No input data has been set yet: a varying parameter is declined without a value at hand.
    parameter->SetValueVariesDuringExecution(true);
    RecordingTopHandler varying;
    EXPECT_TRUE(varying.Passdown(top.m_top.Get()).IsNull());
    EXPECT_EQ("", varying.m_calls);

    // The count's parameter is an unsigned BIGINT: its 8 bytes are the count.
    parameter->SetValueVariesDuringExecution(false);
    // Stays in scope until Passdown has run, so the address given to SetInputData remains valid.
    // The value 7 then appears in the recorded call.
    uint64_t count = 7;
    parameter->SetInputData(&count, sizeof(count));
    RecordingTopHandler fixed;
    EXPECT_FALSE(fixed.Passdown(top.m_top.Get()).IsNull());
    EXPECT_EQ("top 7;", fixed.m_calls);
}

TEST(DSIExtTopHandlerTest, ATopOverAnythingButATableIsDeclined)
{
    PassdownStore store;
    store.Build("SELECT TOP 10 ID FROM PEOPLE");
    RecordingTopHandler handler;
    // Uses the TOP as the query holds it, without TopOverTable's bare table beneath. Declining
    // means a null result, not an error.
    EXPECT_TRUE(handler.Passdown(static_cast<SQLEngine::AETop*>(store.Find(SQLEngine::AE_NT_TOP))).IsNull());
    EXPECT_EQ("", handler.m_calls);
}

} // namespace
} // namespace PassdownTest
} // namespace Tests
} // namespace Varav
