// The bracket of a row-count statement's execution: begin, one run per parameter set, end; a
// failing run ends the execution before its error passes on.
#include "AEBuilder/AEBuildHarness.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav;
using namespace Varav::SQLEngine;

namespace
{

// Writes what it is asked to do; a run fails while m_failRuns is set.
class ETRowCountStatementProbe : public ETRowCountStatement
{
public:
    void AcceptVisitor(ETNodeVisitor*) override {}
    ETNodeType GetNodeType() const override { return ET_NT_INSERT; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("Probe"); }
    uint32_t GetRowCount() override { return m_runs; }

    std::string m_log;
    uint32_t m_runs = 0;
    bool m_failRuns = false;
    bool m_failEnd = false;

protected:
    void DoBeginExecution(uint32_t in_count) override { m_log += "begin " + std::to_string(in_count) + "; "; }
    void DoExecuteCurrentParamSet() override
    {
        m_log += "run; ";
        if (m_failRuns)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_RIGHT_DATA_TRUNCATION));
        }
        ++m_runs;
    }
    void DoEndExecution() override
    {
        m_log += "end; ";
        if (m_failEnd)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
        }
    }
};

std::string ETRowCountStatementOutcome(ETRowCountStatementProbe& io_statement)
{
    try
    {
        io_statement.ExecuteCurrentParamSet();
        return "ok";
    }
    catch (const Support::ErrorException& e)
    {
        return Tests::AEBuildTest::AEBuildErrorOf(e).m_key;
    }
}

} // namespace

TEST(ETRowCountStatementTest, ExecutionIsBracketed)
{
    ETRowCountStatementProbe statement;
    EXPECT_FALSE(statement.IsExecuting());
    EXPECT_EQ(&statement, statement.GetAsRowCountStatement());

    // Outside an execution a run is refused and nothing runs.
    EXPECT_EQ("InvalidOperation", ETRowCountStatementOutcome(statement));
    EXPECT_EQ("", statement.m_log);

    statement.BeginExecution(2);
    EXPECT_TRUE(statement.IsExecuting());
    EXPECT_EQ("ok", ETRowCountStatementOutcome(statement));
    EXPECT_EQ("ok", ETRowCountStatementOutcome(statement));
    statement.EndExecution();
    EXPECT_FALSE(statement.IsExecuting());
    // A second end does nothing.
    statement.EndExecution();
    EXPECT_EQ("begin 2; run; run; end; ", statement.m_log);
    EXPECT_EQ(2u, statement.GetRowCount());

    // A new begin ends the running execution first.
    statement.m_log.clear();
    statement.BeginExecution(1);
    statement.BeginExecution(3);
    EXPECT_EQ("begin 1; end; begin 3; ", statement.m_log);
    statement.EndExecution();
}

TEST(ETRowCountStatementTest, FailingRunEndsTheExecution)
{
    ETRowCountStatementProbe statement;
    statement.BeginExecution(3);
    EXPECT_EQ("ok", ETRowCountStatementOutcome(statement));
    statement.m_failRuns = true;
    EXPECT_EQ("RightDataTruncation", ETRowCountStatementOutcome(statement));
    EXPECT_FALSE(statement.IsExecuting());
    // The third set meets a statement that no longer executes.
    statement.m_failRuns = false;
    EXPECT_EQ("InvalidOperation", ETRowCountStatementOutcome(statement));
    EXPECT_EQ("begin 3; run; run; end; ", statement.m_log);

    // An ending that fails too does not hide the run's own error.
    statement.m_log.clear();
    statement.BeginExecution(1);
    statement.m_failRuns = true;
    statement.m_failEnd = true;
    EXPECT_EQ("RightDataTruncation", ETRowCountStatementOutcome(statement));
    EXPECT_FALSE(statement.IsExecuting());
    EXPECT_EQ("begin 1; run; end; ", statement.m_log);
}
