/*
 * Checks behaviour that query operation nodes share: finding a column by name, building result set
 * columns over a node, and casting to the sort types. A small leaf node holds its columns in a
 * list that each test fills first, since the calls under test read names and types back through
 * the node's column getters. The result set columns are holders that refer to a node's columns, so
 * a second node can later be put behind the same holders. Refusals are caught and compared by
 * message key and, in places, by parameters.
 */
#include "SQLEngine/AETree/AEColumnHolder.h"
#include "SQLEngine/AETree/AEQueryOperation.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "AETestNodes.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>
#include <string>
#include <vector>

using namespace Varav::SQLEngine;
using Varav::DSI::DSIColumnMetadata;
using Varav::DSI::DSIResultSetColumn;
using Varav::DSI::DSIResultSetColumns;
using Varav::DSI::IColumn;
using Varav::Support::AutoPtr;
using Varav::Support::SqlTypeMetadataFactory;
using Varav::Support::varav_wstring;
using Varav::Tests::AETest::CatchThrownError;
using Varav::Tests::AETest::ThrownError;

namespace
{

// A leaf query over columns of the given names and SQL types.
class QueryOperationTestNode : public AEQueryOperation
{
public:
    // A null name leaves the metadata's name as it was constructed, which gives a test a column
    // without an assigned name.
    void AddColumn(const char* in_name, int16_t in_sqlType)
    {
        AutoPtr<DSIColumnMetadata> columnMetadata(new DSIColumnMetadata());
        if (nullptr != in_name)
        {
            columnMetadata->m_name = varav_wstring(in_name);
        }
        // The metadata pointer is moved into the new column, so it must not be used after this
        // statement.
        m_columns.AddColumn(
            new DSIResultSetColumn(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType),
                                   std::move(columnMetadata)));
    }

    void AcceptVisitor(AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return nullptr; }
    AENodeType GetNodeType() const override { return AE_NT_TABLE; }
    varav_wstring GetLogString() const override { return varav_wstring("QueryOperationTestNode"); }
    uint32_t GetChildCount() const override { return 0; }
    AENode* GetChild(uint32_t) override { return nullptr; }
    const AENode* GetChild(uint32_t) const override { return nullptr; }
    uint16_t GetColumnCount() const override { return m_columns.GetColumnCount(); }
    IColumn* GetColumn(uint16_t in_column) override { return m_columns.GetColumn(in_column); }

private:
    DSIResultSetColumns m_columns;
};

} // namespace

TEST(AEQueryOperationTest, FindColumnTakesTheFirstMatchByTheCaseRule)
{
    QueryOperationTestNode node;
    // The column without a name comes first, so the search has to pass over it. It also shifts "A"
    // to position 1 and "a" to position 2.
    node.AddColumn(nullptr, SQL_INTEGER);
    node.AddColumn("A", SQL_INTEGER);
    node.AddColumn("a", SQL_INTEGER);
    struct Case
    {
        const char* m_name;
        bool m_isCaseSensitive;
        bool m_found;
        uint16_t m_column;
    };
    // An exact search for "a" passes "A" at 1 and gives 2, while a search that ignores case stops
    // at 1. For "b" the call returns false and the position keeps its starting value of 77.
    const Case kCases[] = {
        {"a", true, true, 2},
        {"a", false, true, 1},
        {"A", true, true, 1},
        {"b", false, false, 77},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_name) + (c.m_isCaseSensitive ? " exact" : " any case"));
        // With three columns, 77 can't be a real position, so an output left untouched is told
        // apart from a match.
        uint16_t column = 77;
        EXPECT_EQ(c.m_found, node.FindColumn(varav_wstring(c.m_name), column, c.m_isCaseSensitive));
        EXPECT_EQ(c.m_column, column);
    }
    uint16_t column = 0;
    const ThrownError thrown = CatchThrownError([&] { node.FindColumn(varav_wstring(""), column, true); });
    EXPECT_EQ("InvalidArgument", thrown.m_key);
    ASSERT_FALSE(thrown.m_params.empty());
    EXPECT_EQ("AETree/AEQueryOperation", thrown.m_params[1]);
}

TEST(AEQueryOperationTest, ResultSetColumnsStandForTheTreesColumnsAndFollowAnUpdate)
{
    QueryOperationTestNode node;
    node.AddColumn("a", SQL_INTEGER);
    node.AddColumn("b", SQL_VARCHAR);
    node.AddColumn("c", SQL_DOUBLE);
    AutoPtr<DSIResultSetColumns> all = node.CreateResultSetColumns();
    ASSERT_EQ(3, all->GetColumnCount());
    // Positions may repeat and come in any order. Here 2, 0, 2 gives three columns typed DOUBLE,
    // INTEGER, DOUBLE.
    AutoPtr<DSIResultSetColumns> picked = node.CreateResultSetColumns(std::vector<uint16_t>{2, 0, 2});
    ASSERT_EQ(3, picked->GetColumnCount());
    const int16_t kPickedTypes[] = {SQL_DOUBLE, SQL_INTEGER, SQL_DOUBLE};
    for (uint16_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kPickedTypes[i], picked->GetColumn(i)->GetMetadata()->GetSqlType());
        // The cast relies on CreateResultSetColumns filling its list with AEColumnHolder objects;
        // each one must hold the node's own column, compared by address.
        EXPECT_EQ(node.GetColumn(i), static_cast<AEColumnHolder*>(all->GetColumn(i))->GetHeldColumn());
    }

    // The replacement has three columns, as the list does, but other names and types, so stale
    // data would show.
    QueryOperationTestNode replacement;
    replacement.AddColumn("x", SQL_BIT);
    replacement.AddColumn("y", SQL_DATE);
    replacement.AddColumn("z", SQL_BIGINT);
    // Fetched before the update to prove that the holder object stays in place and only what it
    // refers to changes. Code that keeps a column pointer depends on this.
    IColumn* holder = all->GetColumn(1);
    replacement.UpdateResultSetColumns(all.Get());
    EXPECT_EQ(holder, all->GetColumn(1));
    varav_wstring name;
    all->GetColumn(1)->GetName(name);
    EXPECT_EQ("y", name.GetAsUTF8());
    EXPECT_EQ(SQL_BIGINT, all->GetColumn(2)->GetMetadata()->GetSqlType());

    // A list of other columns is refused.
    DSIResultSetColumns foreign;
    // This is a plain DSIResultSetColumn, not a holder made by CreateResultSetColumns.
    foreign.AddColumn(
        new DSIResultSetColumn(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIT),
                               AutoPtr<DSIColumnMetadata>(new DSIColumnMetadata())));
    EXPECT_EQ("InvalidArgument",
              CatchThrownError([&] { replacement.UpdateResultSetColumns(&foreign); }).m_key);
}

TEST(AEQueryOperationTest, SortCastsFailOnOtherOperations)
{
    QueryOperationTestNode node;
    const AEQueryOperation& constNode = node;
    EXPECT_TRUE(node.IsQueryOperation());
    EXPECT_EQ(&node, node.GetAsQueryOperation());
    // The calls through constNode pick the const overloads, so both versions of each cast are run.
    const std::function<void()> kCalls[] = {[&] { node.GetAsSort(); }, [&] { constNode.GetAsSort(); },
                                            [&] { node.GetAsTopNSort(); },
                                            [&] { constNode.GetAsTopNSort(); }};
    // Matched to kCalls by index, so the two arrays must keep the same order. The const and
    // non-const overloads report the same name.
    const char* const kNames[] = {"GetAsSort", "GetAsSort", "GetAsTopNSort", "GetAsTopNSort"};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(kNames[i]);
        const ThrownError thrown = CatchThrownError(kCalls[i]);
        EXPECT_EQ("InvalidOperation", thrown.m_key);
        // Stops the test before the indexing below if the parameters are not there.
        ASSERT_EQ(3u, thrown.m_params.size());
        EXPECT_EQ(kNames[i], thrown.m_params[0]);
        EXPECT_EQ("AETree/AEQueryOperation", thrown.m_params[1]);
    }
}
