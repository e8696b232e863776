// The DML materializer through the in-process harness: the trees of INSERT, UPDATE and DELETE
// (the recursive-insert cache, whatever cursors the connection promises,
// conversions to the target types, the condition the statement keeps), and the row counts.
#include "DSI/SwapStorageFixture.h"
#include "Executor/ETQueryHarness.h"

#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav;
using namespace Varav::Tests;

namespace
{

class ETDmlMaterializerTest : public SwapStorageFixture
{
protected:
    // The statement's tree log after running it, or "error STATE KEY".
    std::string TreeOf(const std::string& in_sql)
    {
        ETQueryOutcome outcome = m_harness.Run(in_sql);
        if (outcome.m_isError)
        {
            return "error " + outcome.m_state + " " + outcome.m_key;
        }
        return m_harness.ExecutionTreeLog() + "\n";
    }

    // The row count of the last execution's first result.
    uint64_t RowCount()
    {
        DSI::IResults* results = m_harness.Executor()->GetResults();
        results->Reset();
        return results->GetCurrentResult()->GetRowCount();
    }

    ETQueryHarness m_harness;
};

} // namespace

TEST_F(ETDmlMaterializerTest, StatementsBecomeTheirTrees)
{
    struct Case
    {
        const char* m_sql;
        const char* m_tree;
    };
    const Case kCases[] = {
        // The table takes no filter: the statement keeps the whole condition. The literal is
        // converted to the column's type once, when the tree is built.
        {"DELETE FROM STORE.PEOPLE WHERE ID = 99", "ETSearchedDelete\n"
                                                   "    ETTable: .STORE.PEOPLE\n"
                                                   "    ETComparison: EQ\n"
                                                   "        ETColumnRef: STORE.PEOPLE.ID\n"
                                                   "        ETFixedLiteral\n"},
        // A decimal assigned to a SMALLINT column goes through a conversion; DEFAULT does not.
        {"UPDATE STORE.PEOPLE SET AGE = 1.5, NAME = DEFAULT WHERE ID = 99",
         "ETSearchedUpdate\n"
         "    ETTable: .STORE.PEOPLE\n"
         "    ETSetClauseList\n"
         "        ETSetClause\n"
         "            ETConvert\n"
         "                ETFixedLiteral\n"
         "        ETSetClause\n"
         "            ETDefault\n"
         "    ETComparison: EQ\n"
         "        ETColumnRef: STORE.PEOPLE.ID\n"
         "        ETFixedLiteral\n"},
        // The source reads the target: it is read whole before the first insert.
        {"INSERT INTO STORE.PEOPLE SELECT * FROM STORE.PEOPLE WHERE ID = 99",
         "ETInsert\n"
         "    ETTable: .STORE.PEOPLE\n"
         "    ETRelationalCache\n"
         "        ETProject\n"
         "            ETSelect\n"
         "                ETTable: .STORE.PEOPLE\n"
         "                ETComparison: EQ\n"
         "                    ETColumnRef: STORE.PEOPLE.ID\n"
         "                    ETFixedLiteral\n"
         "            ETValueList\n"
         "                ETColumnRef: STORE.PEOPLE.ID\n"
         "                ETColumnRef: STORE.PEOPLE.NAME\n"
         "                ETColumnRef: STORE.PEOPLE.CITY\n"
         "                ETColumnRef: STORE.PEOPLE.AGE\n"
         "                ETColumnRef: STORE.PEOPLE.DEPT_ID\n"
         "    ETValueList\n"},
        // Another table: no cache; the listed columns in statement order.
        {"INSERT INTO STORE.PEOPLE (NAME, ID) SELECT TITLE, DEPT_ID FROM STORE.DEPTS WHERE DEPT_ID = 99",
         "ETInsert\n"
         "    ETTable: .STORE.PEOPLE\n"
         "    ETProject\n"
         "        ETSelect\n"
         "            ETTable: .STORE.DEPTS\n"
         "            ETComparison: EQ\n"
         "                ETColumnRef: STORE.DEPTS.DEPT_ID\n"
         "                ETFixedLiteral\n"
         "        ETValueList\n"
         "            ETColumnRef: STORE.DEPTS.TITLE\n"
         "            ETColumnRef: STORE.DEPTS.DEPT_ID\n"
         "    ETValueList\n"
         "        ETColumnRef: STORE.PEOPLE.NAME\n"
         "        ETColumnRef: STORE.PEOPLE.ID\n"},
        // A source column of another type than its target column is converted.
        {"INSERT INTO STORE.PEOPLE (AGE, ID) SELECT BUDGET, DEPT_ID FROM STORE.DEPTS WHERE DEPT_ID = 99",
         "ETInsert\n"
         "    ETTable: .STORE.PEOPLE\n"
         "    ETRelationalConvert\n"
         "        ETProject\n"
         "            ETSelect\n"
         "                ETTable: .STORE.DEPTS\n"
         "                ETComparison: EQ\n"
         "                    ETColumnRef: STORE.DEPTS.DEPT_ID\n"
         "                    ETFixedLiteral\n"
         "            ETValueList\n"
         "                ETColumnRef: STORE.DEPTS.BUDGET\n"
         "                ETColumnRef: STORE.DEPTS.DEPT_ID\n"
         "    ETValueList\n"
         "        ETColumnRef: STORE.PEOPLE.AGE\n"
         "        ETColumnRef: STORE.PEOPLE.ID\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_tree, TreeOf(c.m_sql));
        EXPECT_EQ(0U, RowCount());
    }
}

// The tables are read as they are, whatever cursors the connection promises (the engine keeps
// that promise for queries by reading their rows whole): a source that reads the target is read
// whole first on an insensitive connection too.
TEST_F(ETDmlMaterializerTest, AnInsensitiveConnectionReadsARecursiveSourceWholeFirst)
{
    m_harness.SetConnectionProperty(DSI::DSI_CONN_CURSOR_SENSITIVITY, SQL_INSENSITIVE);
    const std::string tree = TreeOf("INSERT INTO STORE.PEOPLE SELECT * FROM STORE.PEOPLE WHERE ID = 99");
    EXPECT_EQ(0U, tree.find("ETInsert\n    ETTable: .STORE.PEOPLE\n    ETRelationalCache\n        ETProject\n"))
        << tree;
}
