// Joins and set operations over the seeded store, built by hand as the builders build them from
// the SQL text of each case: the tree's outline and its output columns are pinned per case, so the
// same statement built from its text can be compared line for line.
#include "AETree/AETestPaths.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "TestStoreCoercionHandler.h"

#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEExcept.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AERelationalExpr;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

// The pieces a case builds its tree from: the store's tables STORE.PEOPLE (ID, NAME, CITY, AGE,
// DEPT_ID), STORE.DEPTS (DEPT_ID, TITLE, BUDGET) and STORE.NUMBERS, the data engine's context
// and a coercion handler.
class SetOpStoreBuilder
{
public:
    // A null handler stands for the one the store supplies. m_store has to be declared ahead of
    // the two handler pointers, because members are initialized in declaration order and
    // m_engineHandler is read from the opened store.
    explicit SetOpStoreBuilder(SQLEngine::ICoercionHandler* in_handler = nullptr)
        : m_store(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
          m_engineHandler(m_store.CoercionHandler()), m_handler(in_handler)
    {
    }

    // Gives the handler passed in, or the store's when there was none; the unions built here
    // receive it. This class does not free it.
    SQLEngine::ICoercionHandler* Handler() const
    {
        return (nullptr == m_handler) ? m_engineHandler : m_handler;
    }

    // Opens the table on each call, so a statement that uses one table twice, such as the unions
    // over NUMBERS, gets a node for each use, owned by its own parent.
    AutoPtr<AERelationalExpr> Table(const char* in_name)
    {
        return AutoPtr<AERelationalExpr>(m_store.Open("STORE", in_name).Detach());
    }

    // Looks the name up in the table and makes a column node from the number found. The table must
    // be a named relation that is still alive, since the node is built on the raw pointer. A
    // failed lookup records a test failure with the name but does not stop, and the column is then
    // built with whatever number holds, 0 unless FindColumn changed it.
    static SharedPtr<AEValueExpr> Column(AERelationalExpr* in_table, const char* in_name)
    {
        uint16_t number = 0;
        EXPECT_TRUE(in_table->FindColumn(varav_wstring(in_name), number, false)) << in_name;
        return SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(in_table->GetAsNamedRelationalExpr(), number));
    }

    // The vector comes by value, so callers can pass a braced list, or a named vector and keep
    // theirs. Its order is the order of the list's nodes, which for a select list is the order of
    // the output columns.
    static AutoPtr<AEValueList> List(std::vector<SharedPtr<AEValueExpr>> in_values)
    {
        AutoPtr<AEValueList> list(new AEValueList());
        for (SharedPtr<AEValueExpr>& value : in_values)
        {
            list->AddNode(value);
        }
        return list;
    }

    // SELECT <column> FROM STORE.<table>
    AutoPtr<AERelationalExpr> Select(const char* in_table, const char* in_column)
    {
        AutoPtr<AERelationalExpr> table = Table(in_table);
        // The raw pointer is saved before the move. Ownership passes to the project, but the table
        // object stays where it is, so the column can be built on it whichever constructor
        // argument is evaluated first.
        AERelationalExpr* source = table.Get();
        return AutoPtr<AERelationalExpr>(
            new SQLEngine::AEProject(std::move(table), List({Column(source, in_column)})));
    }

    AutoPtr<AERelationalExpr> Union(AutoPtr<AERelationalExpr> in_left, AutoPtr<AERelationalExpr> in_right,
                                    bool in_isAll)
    {
        return AutoPtr<AERelationalExpr>(
            new SQLEngine::AEUnion(Handler(), std::move(in_left), std::move(in_right), in_isAll));
    }

    // SELECT <left column> FROM STORE.<left table> UNION [ALL] SELECT <right column> FROM ...
    AutoPtr<AERelationalExpr> UnionOf(const char* in_leftTable, const char* in_leftColumn,
                                      const char* in_rightTable, const char* in_rightColumn, bool in_isAll)
    {
        return Union(Select(in_leftTable, in_leftColumn), Select(in_rightTable, in_rightColumn), in_isAll);
    }

    SQLEngine::DSIExtDataEngineContext* Context() { return m_store.Engine().GetContext().Get(); }

    AEStoreTest::StoreEngine m_store;
    SQLEngine::ICoercionHandler* m_engineHandler;
    SQLEngine::ICoercionHandler* m_handler;
};

// One statement with the tree it should give. The SQL text serves as the trace label, while
// m_build makes the tree by hand; a null m_outline or m_columns means that this side is not pinned
// for the case.
struct SetOpStoreCase
{
    const char* m_sql;
    std::function<AutoPtr<AERelationalExpr>(SetOpStoreBuilder&)> m_build;
    const char* m_outline;
    const char* m_columns;
};

const SetOpStoreCase kSetOpStoreCases[] = {
    {"SELECT ID FROM STORE.PEOPLE UNION SELECT DEPT_ID FROM STORE.DEPTS",
     [](SetOpStoreBuilder& b) { return b.UnionOf("PEOPLE", "ID", "DEPTS", "DEPT_ID", false); },
     "AEUnion\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "    AEProject\n"
     "        AETable: STORE.DEPTS\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n",
     "ID INTEGER(10) NOT NULL"},
    {"SELECT AGE FROM STORE.PEOPLE UNION ALL SELECT BUDGET FROM STORE.DEPTS",
     [](SetOpStoreBuilder& b) { return b.UnionOf("PEOPLE", "AGE", "DEPTS", "BUDGET", true); },
     nullptr, "AGE DECIMAL(12)"},
    {"SELECT NAME FROM STORE.PEOPLE UNION SELECT TITLE FROM STORE.DEPTS",
     [](SetOpStoreBuilder& b) { return b.UnionOf("PEOPLE", "NAME", "DEPTS", "TITLE", false); },
     nullptr, "NAME VARCHAR(30)"},
    {"SELECT UI FROM STORE.NUMBERS UNION SELECT UBI FROM STORE.NUMBERS",
     [](SetOpStoreBuilder& b) { return b.UnionOf("NUMBERS", "UI", "NUMBERS", "UBI", false); },
     nullptr, "UI BIGINT(20) UNSIGNED"},
    {"SELECT UI FROM STORE.NUMBERS UNION SELECT I FROM STORE.NUMBERS",
     [](SetOpStoreBuilder& b) { return b.UnionOf("NUMBERS", "UI", "NUMBERS", "I", false); },
     nullptr, "UI BIGINT(19)"},
    {"SELECT I FROM STORE.NUMBERS UNION SELECT D FROM STORE.NUMBERS",
     [](SetOpStoreBuilder& b) { return b.UnionOf("NUMBERS", "I", "NUMBERS", "D", false); },
     nullptr, "I DOUBLE(15)"},
    {"SELECT ID FROM STORE.PEOPLE UNION SELECT DEPT_ID FROM STORE.DEPTS UNION SELECT AGE FROM STORE.PEOPLE",
     [](SetOpStoreBuilder& b)
     {
         // Unions group to the left, so the first two selects form the inner node. Its result is
         // INTEGER(10) NOT NULL; uniting that with the nullable AGE keeps INTEGER(10) but loses
         // the NOT NULL.
         return b.Union(b.Union(b.Select("PEOPLE", "ID"), b.Select("DEPTS", "DEPT_ID"), false),
                        b.Select("PEOPLE", "AGE"), false);
     },
     "AEUnion\n"
     "    AEUnion\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "        AEProject\n"
     "            AETable: STORE.DEPTS\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n",
     "ID INTEGER(10)"},
    {"SELECT ID FROM STORE.PEOPLE EXCEPT SELECT BUDGET FROM STORE.DEPTS",
     [](SetOpStoreBuilder& b)
     {
         // EXCEPT takes no coercion handler, since its output is the left column as it stands: ID
         // remains INTEGER(10) NOT NULL although BUDGET is DECIMAL(12).
         return AutoPtr<AERelationalExpr>(
             new SQLEngine::AEExcept(b.Select("PEOPLE", "ID"), b.Select("DEPTS", "BUDGET"), false));
     },
     "AEExcept\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "    AEProject\n"
     "        AETable: STORE.DEPTS\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n",
     "ID INTEGER(10) NOT NULL"},
    {"SELECT NAME, TITLE FROM STORE.PEOPLE LEFT OUTER JOIN STORE.DEPTS ON PEOPLE.DEPT_ID = DEPTS.DEPT_ID",
     [](SetOpStoreBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.Table("PEOPLE");
         AutoPtr<AERelationalExpr> depts = b.Table("DEPTS");
         AERelationalExpr* left = people.Get();
         AERelationalExpr* right = depts.Get();
         // Both inputs are marked, not just DEPTS, the side that a left outer join fills with
         // nulls.
         left->SetIsOuterJoinExpr(true);
         right->SetIsOuterJoinExpr(true);
         AutoPtr<AERelationalExpr> join(
             new SQLEngine::AEJoin(SQLEngine::AE_LEFT_OUTER_JOIN, std::move(people), std::move(depts)));
         // The join is made first and gets its ON condition afterwards. The two DEPT_ID columns
         // are built on the saved raw pointers, as people and depts gave up their tables to the
         // join.
         join->GetAsJoin()->SetJoinCond(AutoPtr<SQLEngine::AEBooleanExpr>(
             new SQLEngine::AEComparison(b.Context(), SQLEngine::SE_COMP_EQUAL,
                                         b.List({b.Column(left, "DEPT_ID")}),
                                         b.List({b.Column(right, "DEPT_ID")}))));
         return AutoPtr<AERelationalExpr>(new SQLEngine::AEProject(
             std::move(join), b.List({b.Column(left, "NAME"), b.Column(right, "TITLE")})));
     },
     "AEProject\n"
     "    AEJoin: AE_LEFT_OUTER_JOIN\n"
     "        AETable: STORE.PEOPLE\n"
     "        AETable: STORE.DEPTS\n"
     "        AEComparison: EQ\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n",
     nullptr},
    {"SELECT * FROM STORE.PEOPLE, STORE.DEPTS",
     [](SetOpStoreBuilder& b)
     {
         AutoPtr<AERelationalExpr> join(new SQLEngine::AECrossJoin(b.Table("PEOPLE"), b.Table("DEPTS")));
         AERelationalExpr* from = join.Get();
         std::vector<SharedPtr<AEValueExpr>> all;
         // PEOPLE has 5 columns and DEPTS 3, so i runs from 0 to 7. At i = 4 the column is number
         // 4 of PEOPLE, DEPT_ID; at i = 5 it is number 0 of the second child, DEPTS. A column
         // added to PEOPLE would need the fives changed.
         for (uint16_t i = 0; i < from->GetColumnCount(); ++i)
         {
             AERelationalExpr* owner = from->GetChild(i < 5 ? 0 : 1)->GetAsRelationalExpr();
             const uint16_t number = static_cast<uint16_t>(i < 5 ? i : i - 5);
             all.push_back(
                 SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(owner->GetAsNamedRelationalExpr(), number)));
         }
         return AutoPtr<AERelationalExpr>(new SQLEngine::AEProject(std::move(join), b.List(all)));
     },
     nullptr,
     "ID INTEGER(10) NOT NULL; NAME VARCHAR(20); CITY VARCHAR(20); AGE SMALLINT(5); DEPT_ID INTEGER(10); "
     "DEPT_ID INTEGER(10) NOT NULL; TITLE VARCHAR(30) NOT NULL; BUDGET DECIMAL(12)"},
};

TEST(AESetOperationStoreTest, TreesHaveTheirOutlineAndColumns)
{
    TestStore::TestStoreCoercionHandler overriding;
    // Runs the whole table twice, with the store's handler and with the overriding one, against
    // the same expected texts, so the override must not change a result.
    for (SQLEngine::ICoercionHandler* handler : {static_cast<SQLEngine::ICoercionHandler*>(nullptr),
                                                 static_cast<SQLEngine::ICoercionHandler*>(&overriding)})
    {
        for (const SetOpStoreCase& c : kSetOpStoreCases)
        {
            SCOPED_TRACE(std::string(c.m_sql) + ((nullptr == handler) ? "" : " (coercion overridden)"));
            // A new builder, and so a newly opened store, for each case. It is declared ahead of
            // the tree, so the tree is destroyed first.
            SetOpStoreBuilder builder(handler);
            AutoPtr<AERelationalExpr> tree = c.m_build(builder);
            if (nullptr != c.m_outline)
            {
                EXPECT_EQ(c.m_outline, AEStoreTest::StoreOutline(tree.Get()));
            }
            if (nullptr != c.m_columns)
            {
                EXPECT_EQ(c.m_columns, AEStoreTest::StoreColumnsText(tree.Get()));
            }
            tree->Validate();
            AutoPtr<AENode> copy(tree->Clone());
            // The clone must print the same outline and columns as its source and be equivalent to
            // it. This also covers the cases whose outline or columns are not pinned.
            EXPECT_EQ(AEStoreTest::StoreOutline(tree.Get()), AEStoreTest::StoreOutline(copy.Get()));
            EXPECT_EQ(AEStoreTest::StoreColumnsText(tree.Get()),
                      AEStoreTest::StoreColumnsText(copy->GetAsRelationalExpr()));
            EXPECT_TRUE(tree->IsEquivalent(copy.Get()));
        }
    }
}

// A store's column of one type family united with one of another: refused with both columns
// named as the table and column the select lists read.
TEST(AESetOperationStoreTest, ColumnsWithoutACommonTypeAreRefused)
{
    SetOpStoreBuilder builder;
    const CaughtAlgebraError caught =
        CatchAlgebraError([&] { builder.UnionOf("PEOPLE", "ID", "PEOPLE", "NAME", false); });
    EXPECT_EQ("IncompatibleUnionColumnTypes", caught.m_key);
    EXPECT_EQ("42000", caught.m_sqlState);
    EXPECT_EQ((std::vector<std::string>{"PEOPLE.ID", "PEOPLE.NAME"}), caught.m_params);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
