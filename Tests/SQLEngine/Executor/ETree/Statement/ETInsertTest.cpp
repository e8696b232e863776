// INSERT from a source and INSERT of defaults over a fake table that drops an unfinished row:
// counts, column lists, defaults, the expected row count, truncation (also of a default) and
// cancel, each failure leaving the rows done before it and no half-written row.
#include "Executor/ETree/Statement/ETDmlTestSupport.h"

#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "SQLEngine/Executor/ETree/Statement/ETInsert.h"
#include "SQLEngine/Executor/ETree/Statement/ETInsertDefaults.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

#include <gtest/gtest.h>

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

const int64_t kDef = FakeSource::kDefault;

class ETInsertTest : public ::testing::Test
{
protected:
    ETInsertTest() : m_table(new FakeDmlTable({{1, 2, 3}})), m_cancel(false) {}

    // The statement inserting the source's rows into the listed columns (none: all columns, and
    // no list).
    AutoPtr<ETInsert> MakeInsert(const std::vector<IntRow>& in_rows, const std::vector<uint16_t>& in_columns)
    {
        AutoPtr<ETTable> target(new ETTable(SharedPtr<DSIExtResultSet>(m_table.Get()), false));
        AutoPtr<ETValueList> list(in_columns.empty() ? nullptr : new ETValueList());
        for (uint16_t column : in_columns)
        {
            list->AddNode(SharedPtr<ETValueExpr>(new ETColumnRef(target.Get(), column, false)));
        }
        const uint16_t width = static_cast<uint16_t>(in_columns.empty() ? 3 : in_columns.size());
        m_source = new FakeSource(in_rows, width);
        m_source->m_rowCount = in_rows.size();
        AutoPtr<DSI::IColumns> columns(MakeColumns({SQL_INTEGER, SQL_INTEGER, SQL_INTEGER}));
        return AutoPtr<ETInsert>(new ETInsert(std::move(target), std::move(columns), std::move(list),
                                              AutoPtr<ETRelationalExpr>(m_source), m_cancel));
    }

    SharedPtr<FakeDmlTable> m_table;
    FakeSource* m_source = nullptr;
    std::atomic<bool> m_cancel;
};

struct ETInsertCase
{
    const char* name;
    std::vector<IntRow> source;
    std::vector<uint16_t> columns;
    // Column 2 does not take values above 50; column 1's default does not fit when set.
    bool defaultTooWide;
    std::string error;
    uint32_t rowCount;
    std::vector<IntRow> rows;
};

TEST_F(ETInsertTest, RowsColumnListsDefaultsAndFailures)
{
    const ETInsertCase cases[] = {
        {"all columns",
         {{7, 8, 9}, {10, kNull, 12}, {13, 14, kNull}},
         {},
         false,
         "",
         3,
         {{1, 2, 3}, {7, 8, 9}, {10, kNull, 12}, {13, 14, kNull}}},
        {"empty source", {}, {}, false, "", 0, {{1, 2, 3}}},
        // The listed columns take the values in list order, the other one its default (0).
        {"column list", {{7, 8}, {9, 10}}, {2, 0}, false, "", 2, {{1, 2, 3}, {8, 0, 7}, {10, 0, 9}}},
        {"DEFAULT value", {{kDef, 5, 6}}, {}, false, "", 1, {{1, 2, 3}, {0, 5, 6}}},
        // The second row's value does not fit: 22001 naming its source column, the first row
        // stays, the second is not left half written.
        {"value too wide",
         {{7, 8, 9}, {10, 11, 99}},
         {},
         false,
         "RightDataTruncation -1 3",
         0,
         {{1, 2, 3}, {7, 8, 9}}},
        {"value too wide, listed", {{99, 1}}, {2, 0}, false, "RightDataTruncation -1 1", 0, {{1, 2, 3}}},
        // A default that does not fit fails the row as well, naming the table column.
        {"default too wide", {{7, 8}}, {2, 0}, true, "RightDataTruncation -1 2", 0, {{1, 2, 3}}},
    };
    for (const ETInsertCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_table = SharedPtr<FakeDmlTable>(new FakeDmlTable({{1, 2, 3}}));
        m_table->m_limits[2] = 50;
        m_table->m_defaultTooWide[1] = c.defaultTooWide;
        AutoPtr<ETInsert> insert = MakeInsert(c.source, c.columns);
        EXPECT_EQ(c.columns.empty() ? 2U : 3U, insert->GetChildCount());
        EXPECT_EQ(c.error, RunStatement(insert.Get()));
        if (c.error.empty())
        {
            EXPECT_EQ(c.rowCount, insert->GetRowCount());
        }
        EXPECT_EQ(c.rows, m_table->m_rows);
        // The batch is started with the expected rows and finished, also after a failure.
        EXPECT_EQ("start 0 " + std::to_string(c.source.size()), m_table->m_log.front());
        EXPECT_EQ("finish batch", m_table->m_log.back());
        EXPECT_FALSE(m_source->IsOpen());
    }
}

TEST_F(ETInsertTest, ACancelStopsBeforeTheNextRow)
{
    AutoPtr<ETInsert> insert = MakeInsert({{7, 8, 9}, {10, 11, 12}, {13, 14, 15}}, {});
    m_source->m_cancelFlag = &m_cancel;
    m_source->m_cancelAfter = 2;
    EXPECT_EQ("OperationCanceled -1 -1", RunStatement(insert.Get()));
    const std::vector<IntRow> expected = {{1, 2, 3}, {7, 8, 9}, {10, 11, 12}};
    EXPECT_EQ(expected, m_table->m_rows);
}

TEST_F(ETInsertTest, ACancelSetBeforeTheRunInsertsNothing)
{
    AutoPtr<ETInsert> insert = MakeInsert({{7, 8, 9}}, {});
    m_cancel = true;
    EXPECT_EQ("OperationCanceled -1 -1", RunStatement(insert.Get()));
    EXPECT_EQ(1U, m_table->m_rows.size());
}

TEST_F(ETInsertTest, TheExpectedRowsCoverEveryParameterSet)
{
    AutoPtr<ETInsert> insert = MakeInsert({}, {});
    struct
    {
        uint64_t sourceRows;
        uint32_t sets;
        uint32_t expected;
    } const cases[] = {
        {1000, 3, 3000},
        {ETRelationalExpr::ROW_COUNT_UNKNOWN, 3, 4294967295U},
        {2147483647, 2, 4294967295U},
        {2147483646, 2, 4294967292U},
        {5, 1, 5},
    };
    for (const auto& c : cases)
    {
        m_source->m_rowCount = c.sourceRows;
        EXPECT_EQ(c.expected, insert->GetNumRowsToBeInserted(c.sets)) << c.sourceRows << " x " << c.sets;
    }
}

TEST_F(ETInsertTest, EachParameterSetReadsTheSourceAgain)
{
    AutoPtr<ETInsert> insert = MakeInsert({{7, 8, 9}}, {});
    EXPECT_EQ("", RunStatement(insert.Get(), 2));
    EXPECT_EQ(1U, insert->GetRowCount());
    EXPECT_EQ(3U, m_table->m_rows.size());
    EXPECT_EQ("start 0 2", m_table->m_log.front());
}

TEST_F(ETInsertTest, ChildrenAndRefusals)
{
    AutoPtr<ETInsert> insert = MakeInsert({}, {1});
    EXPECT_EQ(varav_wstring("ETInsert"), insert->GetLogString());
    EXPECT_EQ(ET_NT_INSERT, insert->GetNodeType());
    EXPECT_EQ(insert->GetInsertColumns(), insert->GetChild(2));
    EXPECT_EQ(m_source, insert->GetChild(1));
    EXPECT_THROW(insert->GetChild(3), SEInvalidArgumentException);
    AutoPtr<DSI::IColumns> columns(MakeColumns({SQL_INTEGER}));
    EXPECT_THROW(ETInsert(AutoPtr<ETTable>(), std::move(columns), AutoPtr<ETValueList>(),
                          AutoPtr<ETRelationalExpr>(new FakeSource({}, 1)), m_cancel),
                 SEInvalidArgumentException);
}

class ETInsertDefaultsTest : public ::testing::Test
{
};

TEST_F(ETInsertDefaultsTest, OneRowOfDefaultsPerParameterSet)
{
    SharedPtr<FakeDmlTable> table(new FakeDmlTable({{1, 2}}));
    table->m_defaults = {5, kNull};
    ETInsertDefaults insert(AutoPtr<ETTable>(new ETTable(SharedPtr<DSIExtResultSet>(table.Get()), false)));
    EXPECT_EQ(varav_wstring("ETInsertDefaults"), insert.GetLogString());
    EXPECT_EQ(1U, insert.GetChildCount());
    EXPECT_EQ("", RunStatement(&insert, 2));
    EXPECT_EQ(1U, insert.GetRowCount());
    const std::vector<IntRow> expected = {{1, 2}, {5, kNull}, {5, kNull}};
    EXPECT_EQ(expected, table->m_rows);
    EXPECT_EQ("start 0 2", table->m_log.front());
}

TEST_F(ETInsertDefaultsTest, ADefaultTooWideFailsTheRowWithItsColumn)
{
    SharedPtr<FakeDmlTable> table(new FakeDmlTable({{1, 2}}));
    table->m_defaultTooWide[1] = true;
    ETInsertDefaults insert(AutoPtr<ETTable>(new ETTable(SharedPtr<DSIExtResultSet>(table.Get()), false)));
    EXPECT_EQ("RightDataTruncation -1 2", RunStatement(&insert));
    EXPECT_EQ(1U, table->m_rows.size());
    EXPECT_EQ("dropped insert", table->m_log[table->m_log.size() - 2]);
}

} // namespace
} // namespace ETDmlTest
} // namespace Tests
} // namespace Varav
