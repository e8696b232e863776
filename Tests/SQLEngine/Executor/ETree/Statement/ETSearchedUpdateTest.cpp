// Searched UPDATE and DELETE over a fake table that writes in place and restores an unfinished
// row: which rows the condition picks (UNKNOWN keeps a row), SET values computed from the row as
// it was (a swap), DEFAULT, truncation and cancel, and which long values are held.
#include "Executor/ETree/Statement/ETDmlTestSupport.h"

#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "SQLEngine/Executor/ETree/Statement/ETSearchedDelete.h"
#include "SQLEngine/Executor/ETree/Statement/ETSearchedUpdate.h"
#include "SQLEngine/Executor/ETree/Statement/ETSetClause.h"
#include "SQLEngine/Executor/ETree/Statement/ETSetClauseList.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{
namespace ETDmlTest
{
namespace
{

// TRUE when the target's column is below the limit, UNKNOWN when it is NULL, else FALSE.
class ETSearchedUpdateTestBelow : public ETBooleanExpr
{
public:
    ETSearchedUpdateTestBelow(ETRelationalExpr* in_target, uint16_t in_column, int64_t in_limit)
        : m_target(in_target), m_column(in_column), m_limit(in_limit), m_value(SQL_INTEGER, false)
    {
    }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_COMPARISON; }
    varav_wstring GetLogString() const override { return varav_wstring("Below"); }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    void Open() override { m_isOpen = true; }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    ETBoolean Evaluate() override
    {
        m_value.SetOffset(0);
        m_value.SetMaxSize(-1);
        m_target->RetrieveData(m_column, m_value);
        if (m_value.GetSqlData()->IsNull())
        {
            return ETBoolean(ET_UNKNOWN);
        }
        const int32_t value = *static_cast<int32_t*>(m_value.GetSqlData()->GetBuffer());
        return ETBoolean((value < m_limit) ? ET_TRUE : ET_FALSE);
    }

    bool m_isOpen = false;

protected:
    void SetLimit(int64_t in_limit) { m_limit = in_limit; }

private:
    ETRelationalExpr* m_target;
    uint16_t m_column;
    int64_t m_limit;
    ETDataRequest m_value;
};

// TRUE when the target's column holds the least value of that column in the whole table, as a
// sub-query over the target itself would find it (NULL: UNKNOWN), else FALSE.
class ETSearchedUpdateTestLeast : public ETSearchedUpdateTestBelow
{
public:
    ETSearchedUpdateTestLeast(ETRelationalExpr* in_target, const FakeDmlTable& in_table, uint16_t in_column)
        : ETSearchedUpdateTestBelow(in_target, in_column, 0), m_table(in_table), m_column(in_column)
    {
    }

    ETBoolean Evaluate() override
    {
        int64_t least = INT64_MAX;
        for (const IntRow& row : m_table.m_rows)
        {
            if (kNull != row.at(m_column))
            {
                least = std::min(least, row.at(m_column));
            }
        }
        if (INT64_MAX == least)
        {
            return ETBoolean(ET_FALSE);
        }
        // No row's value is below the least: below least + 1 is equal to it.
        SetLimit(least + 1);
        return ETSearchedUpdateTestBelow::Evaluate();
    }

private:
    const FakeDmlTable& m_table;
    uint16_t m_column;
};

// One SET clause: the column and either a constant or (when m_fromColumn >= 0) another column of
// the row.
struct ETSearchedUpdateTestSet
{
    uint16_t column;
    int64_t constant;
    int fromColumn;
};

class ETSearchedUpdateTest : public ::testing::Test
{
protected:
    ETSearchedUpdateTest() : m_cancel(false) {}

    // Rows {id, a, b}: ids 1 to 5; row 3 has a NULL a.
    void MakeTable()
    {
        m_table = SharedPtr<FakeDmlTable>(
            new FakeDmlTable({{1, 10, 20}, {2, 11, 21}, {3, kNull, 22}, {4, 13, 23}, {5, 14, 24}}));
    }

    // UPDATE ... SET <sets> WHERE a < in_limit.
    AutoPtr<ETSearchedUpdate> MakeUpdate(const std::vector<ETSearchedUpdateTestSet>& in_sets,
                                         int64_t in_limit)
    {
        MakeTable();
        AutoPtr<ETTable> target(new ETTable(SharedPtr<DSIExtResultSet>(m_table.Get()), false));
        AutoPtr<ETSetClauseList> clauses(new ETSetClauseList());
        for (const ETSearchedUpdateTestSet& set : in_sets)
        {
            SharedPtr<ETValueExpr> value(
                (0 <= set.fromColumn) ? static_cast<ETValueExpr*>(new ETColumnRef(
                                            target.Get(), static_cast<uint16_t>(set.fromColumn), false))
                                      : new FakeInt(set.constant));
            clauses->AddNode(SharedPtr<ETSetClause>(new ETSetClause(set.column, value)));
        }
        AutoPtr<ETBooleanExpr> condition(new ETSearchedUpdateTestBelow(target.Get(), 1, in_limit));
        AutoPtr<DSI::IColumns> columns(MakeColumns({SQL_INTEGER, SQL_INTEGER, SQL_INTEGER}));
        return AutoPtr<ETSearchedUpdate>(new ETSearchedUpdate(
            std::move(target), std::move(columns), std::move(clauses), std::move(condition), &m_cancel));
    }

    SharedPtr<FakeDmlTable> m_table;
    std::atomic<bool> m_cancel;
};

struct ETSearchedUpdateCase
{
    const char* name;
    std::vector<ETSearchedUpdateTestSet> sets;
    int64_t limit;
    std::string error;
    uint32_t rowCount;
    std::vector<IntRow> rows;
};

TEST_F(ETSearchedUpdateTest, RowsValuesAndFailures)
{
    const ETSearchedUpdateCase cases[] = {
        // Rows 1 and 2 match; row 3 (NULL) is UNKNOWN and stays.
        {"constant",
         {{2, 99, -1}},
         12,
         "",
         2,
         {{1, 10, 99}, {2, 11, 99}, {3, kNull, 22}, {4, 13, 23}, {5, 14, 24}}},
        {"no row",
         {{2, 99, -1}},
         5,
         "",
         0,
         {{1, 10, 20}, {2, 11, 21}, {3, kNull, 22}, {4, 13, 23}, {5, 14, 24}}},
        // Both values come from the row as it was, though the table writes in place.
        {"swap",
         {{1, 0, 2}, {2, 0, 1}},
         12,
         "",
         2,
         {{1, 20, 10}, {2, 21, 11}, {3, kNull, 22}, {4, 13, 23}, {5, 14, 24}}},
        {"DEFAULT and NULL",
         {{1, FakeSource::kDefault, -1}, {2, kNull, -1}},
         11,
         "",
         1,
         {{1, 0, kNull}, {2, 11, 21}, {3, kNull, 22}, {4, 13, 23}, {5, 14, 24}}},
        // The second clause's value does not fit in the second matching row: 22001 naming the
        // clause; the first row stays updated, the second is restored whole.
        {"too wide",
         {{1, 5, -1}, {2, 0, 0}},
         12,
         "RightDataTruncation -2 2",
         0,
         {{1, 5, 1}, {2, 11, 21}, {3, kNull, 22}, {4, 13, 23}, {5, 14, 24}}},
    };
    for (const ETSearchedUpdateCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        AutoPtr<ETSearchedUpdate> update = MakeUpdate(c.sets, c.limit);
        // Only the last case's column 2 takes nothing above 1.
        m_table->m_limits[2] = (std::string("too wide") == c.name) ? 1 : INT64_MAX;
        EXPECT_EQ(c.error, RunStatement(update.Get()));
        if (c.error.empty())
        {
            EXPECT_EQ(c.rowCount, update->GetRowCount());
        }
        EXPECT_EQ(c.rows, m_table->m_rows);
        EXPECT_EQ("start 1 4294967295", m_table->m_log.front());
        EXPECT_EQ("finish batch", m_table->m_log.back());
    }
}

TEST_F(ETSearchedUpdateTest, EveryValueIsReadBeforeTheFirstWrite)
{
    AutoPtr<ETSearchedUpdate> update = MakeUpdate({{1, 0, 2}, {2, 0, 1}}, 11);
    EXPECT_EQ("", RunStatement(update.Get()));
    const std::vector<std::string> expected = {"start 1 4294967295", "update",     "write 1 20 @0",
                                               "write 2 10 @0",      "finish row", "finish batch"};
    EXPECT_EQ(expected, m_table->m_log);
}

TEST_F(ETSearchedUpdateTest, ACancelStopsBeforeTheNextRow)
{
    AutoPtr<ETSearchedUpdate> update = MakeUpdate({{2, 99, -1}}, 100);
    m_cancel = true;
    EXPECT_EQ("OperationCanceled -1 -1", RunStatement(update.Get()));
    EXPECT_EQ(20, m_table->m_rows[0][2]);
    EXPECT_EQ("finish batch", m_table->m_log.back());
}

TEST_F(ETSearchedUpdateTest, EachParameterSetSearchesFromTheFirstRow)
{
    AutoPtr<ETSearchedUpdate> update = MakeUpdate({{2, 7, -1}}, 11);
    EXPECT_EQ("", RunStatement(update.Get(), 2));
    EXPECT_EQ(1U, update->GetRowCount());
    EXPECT_EQ(2U, std::count(m_table->m_log.begin(), m_table->m_log.end(), std::string("write 2 7 @0")));
}

TEST_F(ETSearchedUpdateTest, ChildrenAndRefusals)
{
    AutoPtr<ETSearchedUpdate> update = MakeUpdate({{2, 7, -1}}, 11);
    EXPECT_EQ(varav_wstring("ETSearchedUpdate"), update->GetLogString());
    EXPECT_EQ(3U, update->GetChildCount());
    EXPECT_EQ(update->GetUpdateCond(), update->GetChild(2));
    EXPECT_EQ(ET_NT_SET_CLAUSE_LIST, update->GetChild(1)->GetNodeType());
    EXPECT_THROW(update->GetChild(3), SEInvalidArgumentException);
    ETSetClauseList* clauses = static_cast<ETSetClauseList*>(update->GetChild(1));
    EXPECT_EQ(2, clauses->GetColumnIndex(0));
    EXPECT_EQ(varav_wstring("ETSetClause"), clauses->GetElement(0)->GetLogString());
    // A clause on a column the target lacks.
    AutoPtr<ETTable> target(new ETTable(SharedPtr<DSIExtResultSet>(m_table.Get()), false));
    AutoPtr<ETSetClauseList> bad(new ETSetClauseList());
    bad->AddNode(SharedPtr<ETSetClause>(new ETSetClause(3, SharedPtr<ETValueExpr>(new FakeInt(1)))));
    AutoPtr<DSI::IColumns> columns(MakeColumns({SQL_INTEGER, SQL_INTEGER, SQL_INTEGER}));
    EXPECT_THROW(ETSearchedUpdate(std::move(target), std::move(columns), std::move(bad),
                                  AutoPtr<ETBooleanExpr>(new ETSearchedUpdateTestBelow(nullptr, 0, 0))),
                 SEInvalidArgumentException);
}

// Which long values are held: a long value is read while it is written only when it reads no
// column written before it and not its own.
TEST_F(ETSearchedUpdateTest, LongValuesAreHeldWhenTheyReadAWrittenColumn)
{
    struct
    {
        const char* name;
        std::vector<ETSearchedUpdateTestSet> sets;
        std::vector<bool> held;
    } const cases[] = {
        // Columns: 0 INTEGER, 1 and 2 LONGVARCHAR.
        {"long from another long", {{1, 0, 2}}, {false}},
        {"long from itself", {{1, 0, 1}}, {true}},
        {"long from a written integer", {{0, 5, -1}, {1, 0, 0}}, {true, true}},
        {"long from an unwritten integer", {{2, 5, -1}, {1, 0, 0}}, {false, false}},
        {"two longs crossed", {{1, 0, 2}, {2, 0, 1}}, {true, true}},
        {"long constant", {{1, 5, -1}}, {false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SharedPtr<FakeDmlTable> table(new FakeDmlTable({{1, 2, 3}}));
        AutoPtr<ETTable> target(new ETTable(SharedPtr<DSIExtResultSet>(table.Get()), false));
        AutoPtr<ETSetClauseList> clauses(new ETSetClauseList());
        for (const ETSearchedUpdateTestSet& set : c.sets)
        {
            SharedPtr<ETValueExpr> value(
                (0 <= set.fromColumn) ? static_cast<ETValueExpr*>(new ETColumnRef(
                                            target.Get(), static_cast<uint16_t>(set.fromColumn), false))
                                      : new FakeInt(set.constant));
            clauses->AddNode(SharedPtr<ETSetClause>(new ETSetClause(set.column, value)));
        }
        AutoPtr<DSI::IColumns> columns(MakeColumns({SQL_INTEGER, SQL_LONGVARCHAR, SQL_LONGVARCHAR}));
        ETSearchedUpdate update(std::move(target), std::move(columns), std::move(clauses),
                                AutoPtr<ETBooleanExpr>(new ETSearchedUpdateTestBelow(nullptr, 0, 0)));
        for (size_t i = 0; i < c.held.size(); ++i)
        {
            EXPECT_EQ(c.held[i], update.IsHeld(static_cast<uint32_t>(i))) << "clause " << i;
        }
    }
}

class ETSearchedDeleteTest : public ETSearchedUpdateTest
{
protected:
    AutoPtr<ETSearchedDelete> MakeDelete(int64_t in_limit)
    {
        MakeTable();
        AutoPtr<ETTable> target(new ETTable(SharedPtr<DSIExtResultSet>(m_table.Get()), false));
        AutoPtr<ETBooleanExpr> condition(new ETSearchedUpdateTestBelow(target.Get(), 1, in_limit));
        return AutoPtr<ETSearchedDelete>(
            new ETSearchedDelete(std::move(target), std::move(condition), &m_cancel));
    }
};

TEST_F(ETSearchedDeleteTest, DeletesTheRowsWhoseConditionIsTrue)
{
    AutoPtr<ETSearchedDelete> del = MakeDelete(12);
    EXPECT_EQ("", RunStatement(del.Get()));
    EXPECT_EQ(2U, del->GetRowCount());
    // Row 3, whose condition is UNKNOWN, stays.
    const std::vector<IntRow> expected = {{3, kNull, 22}, {4, 13, 23}, {5, 14, 24}};
    EXPECT_EQ(expected, m_table->m_rows);
    EXPECT_EQ("start 2 4294967295", m_table->m_log.front());
    EXPECT_EQ("finish batch", m_table->m_log.back());
}

TEST_F(ETSearchedDeleteTest, NoMatchingRowStillStartsAndFinishesTheBatch)
{
    AutoPtr<ETSearchedDelete> del = MakeDelete(0);
    EXPECT_EQ("", RunStatement(del.Get()));
    EXPECT_EQ(0U, del->GetRowCount());
    const std::vector<std::string> expected = {"start 2 4294967295", "finish batch"};
    EXPECT_EQ(expected, m_table->m_log);
}

TEST_F(ETSearchedDeleteTest, ACancelStopsBeforeTheNextRow)
{
    AutoPtr<ETSearchedDelete> del = MakeDelete(100);
    m_cancel = true;
    EXPECT_EQ("OperationCanceled -1 -1", RunStatement(del.Get()));
    EXPECT_EQ(5U, m_table->m_rows.size());
}

TEST_F(ETSearchedDeleteTest, ChildrenAndRefusals)
{
    AutoPtr<ETSearchedDelete> del = MakeDelete(1);
    EXPECT_EQ(varav_wstring("ETSearchedDelete"), del->GetLogString());
    EXPECT_EQ(ET_NT_SEARCHED_DELETE, del->GetNodeType());
    EXPECT_EQ(del->GetDeleteCond(), del->GetChild(1));
    EXPECT_THROW(del->GetChild(2), SEInvalidArgumentException);
    AutoPtr<ETTable> target(new ETTable(SharedPtr<DSIExtResultSet>(m_table.Get()), false));
    EXPECT_THROW(ETSearchedDelete(std::move(target), AutoPtr<ETBooleanExpr>()), SEInvalidArgumentException);
}

// A condition that reads the target table (the least a of the table): deciding the rows first
// changes the one row whose a is least in the table as it was; walking once, each change makes
// the next row the least, and every row with an a is deleted or updated.
TEST_F(ETSearchedDeleteTest, ARowDecidedFirstIsJudgedOnTheTableBeforeTheStatement)
{
    struct Case
    {
        bool decidesFirst;
        uint32_t deleteCount;
        std::vector<IntRow> deleted;
        uint32_t updateCount;
        std::vector<IntRow> updated;
    };
    const Case cases[] = {
        {true,
         1,
         {{2, 11, 21}, {3, kNull, 22}, {4, 13, 23}, {5, 14, 24}},
         1,
         {{1, 20, 20}, {2, 11, 21}, {3, kNull, 22}, {4, 13, 23}, {5, 14, 24}}},
        {false,
         4,
         {{3, kNull, 22}},
         4,
         {{1, 20, 20}, {2, 21, 21}, {3, kNull, 22}, {4, 23, 23}, {5, 24, 24}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.decidesFirst ? "decided first" : "one walk");
        MakeTable();
        AutoPtr<ETTable> target(new ETTable(SharedPtr<DSIExtResultSet>(m_table.Get()), false));
        AutoPtr<ETBooleanExpr> condition(new ETSearchedUpdateTestLeast(target.Get(), *m_table, 1));
        ETSearchedDelete del(std::move(target), std::move(condition), &m_cancel, c.decidesFirst);
        EXPECT_EQ(c.decidesFirst, del.DecidesFirst());
        EXPECT_EQ("", RunStatement(&del));
        EXPECT_EQ(c.deleteCount, del.GetRowCount());
        EXPECT_EQ(c.deleted, m_table->m_rows);

        // UPDATE ... SET a = b WHERE a is the least a.
        MakeTable();
        AutoPtr<ETTable> updated(new ETTable(SharedPtr<DSIExtResultSet>(m_table.Get()), false));
        AutoPtr<ETSetClauseList> clauses(new ETSetClauseList());
        clauses->AddNode(SharedPtr<ETSetClause>(
            new ETSetClause(1, SharedPtr<ETValueExpr>(new ETColumnRef(updated.Get(), 2, false)))));
        AutoPtr<ETBooleanExpr> least(new ETSearchedUpdateTestLeast(updated.Get(), *m_table, 1));
        AutoPtr<DSI::IColumns> columns(MakeColumns({SQL_INTEGER, SQL_INTEGER, SQL_INTEGER}));
        ETSearchedUpdate update(std::move(updated), std::move(columns), std::move(clauses), std::move(least),
                                &m_cancel, c.decidesFirst);
        EXPECT_EQ(c.decidesFirst, update.DecidesFirst());
        EXPECT_EQ("", RunStatement(&update));
        EXPECT_EQ(c.updateCount, update.GetRowCount());
        EXPECT_EQ(c.updated, m_table->m_rows);
    }
}

// A table whose walk after the first Reset of a set is one row shorter, as a store that broke
// the promise of the same walk again would be.
class ETSearchedDeleteTestShrinking : public FakeDmlTable
{
public:
    using FakeDmlTable::FakeDmlTable;

protected:
    void DoReset() override
    {
        if (1 == ++m_resets)
        {
            return;
        }
        m_rows.pop_back();
    }

private:
    int m_resets = 0;
};

TEST_F(ETSearchedDeleteTest, ASecondWalkThatEndsEarlyIsRefused)
{
    SharedPtr<ETSearchedDeleteTestShrinking> table(
        new ETSearchedDeleteTestShrinking({{1, 10, 20}, {2, 11, 21}, {3, 12, 22}}));
    AutoPtr<ETTable> target(new ETTable(SharedPtr<DSIExtResultSet>(table.Get()), false));
    AutoPtr<ETBooleanExpr> condition(new ETSearchedUpdateTestBelow(target.Get(), 1, 100));
    ETSearchedDelete del(std::move(target), std::move(condition), &m_cancel, true);
    EXPECT_EQ("InvalidOperation -1 -1", RunStatement(&del));
}

} // namespace
} // namespace ETDmlTest
} // namespace Tests
} // namespace Varav
