/*
 * Checks a single SET assignment and the list that holds several of them. A clause adopts its
 * column and value, and retypes a numeric literal in place to suit the column, which the first
 * test reads back through SetClauseTypeDump. The other tests cover cloning, parent links, order,
 * index limits and the refusal of a column assigned twice. Columns are bound to a table that the
 * test owns, so that table is created before the clauses that refer to it.
 */
#include "AETree/AETestPaths.h"
#include "AETree/Statement/AEDmlTestSupport.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Statement/AESetClauseList.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEDmlTest
{
namespace
{

using SQLEngine::AESetClause;
using SQLEngine::AESetClauseList;
using SQLEngine::AEValueExpr;

const std::string kSetClauseSeed = std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";

// "SQL_DECIMAL(1,0)" for exact numerics, the type's name alone otherwise.
std::string SetClauseTypeDump(const Support::SqlTypeMetadata& in_type)
{
    // The name comes from the SQL type code alone, so precision, scale and sign have to be
    // appended separately below.
    std::string text =
        Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_type.GetSqlType()).GetAsUTF8();
    // NUMERIC with precision 38 and scale 2 becomes "SQL_NUMERIC(38,2)". Approximate types such as
    // SQL_DOUBLE skip this step.
    if (in_type.IsExactNumericType())
    {
        text += "(" + std::to_string(in_type.GetPrecision()) + "," + std::to_string(in_type.GetScale()) + ")";
    }
    // Signedness is not part of the type name, so it is added here. An unsigned BIGINT reads
    // "SQL_BIGINT UNSIGNED".
    if (in_type.IsIntegerType() && in_type.IsUnsigned())
    {
        text += " UNSIGNED";
    }
    return text;
}

// The kind decides the literal's own type before any column is involved: a PS_LT_USINT "1"
// assigned to a text column is still SQL_SMALLINT UNSIGNED.
SharedPtr<AEValueExpr> SetClauseLiteral(SQLEngine::PSLiteralType in_kind, const char* in_text)
{
    return SharedPtr<AEValueExpr>(new SQLEngine::AELiteral(in_kind, varav_wstring(in_text), false, true));
}

SharedPtr<SQLEngine::AEColumn> SetClauseColumn(SQLEngine::AETable* in_table, const char* in_name)
{
    // The local pointer keeps the column alive until the returned one has taken its own reference
    // to the same node.
    SharedPtr<AEValueExpr> column = ColumnOf(in_table, in_name);
    return SharedPtr<SQLEngine::AEColumn>(column->GetAsColumn());
}

// SET column = literal: a numeric literal takes the column's type when that is exact numeric,
// else the type the two are compared in; anything else keeps its own.
TEST(AESetClauseTest, ANumericLiteralTakesATypeThatFitsItsColumn)
{
    struct Case
    {
        // Used only to label a failure. The column, literal kind and text that the test really
        // uses are the separate fields below.
        const char* m_sql;
        const char* m_table;
        const char* m_column;
        SQLEngine::PSLiteralType m_kind;
        const char* m_text;
        // The type expected on the literal after the clause has been built, in the form
        // SetClauseTypeDump writes.
        const char* m_type;
    };
    // For exact numeric columns the type name follows the column while the scale follows the
    // literal: 12 into NUM gives SQL_NUMERIC(38,0), and 1.25 into the same column gives
    // SQL_NUMERIC(38,2).
    const Case kCases[] = {
        {"UPDATE NUMBERS SET DEC = 1", "NUMBERS", "DEC", SQLEngine::PS_LT_USINT, "1", "SQL_DECIMAL(38,0)"},
        {"UPDATE NUMBERS SET NUM = 12", "NUMBERS", "NUM", SQLEngine::PS_LT_USINT, "12", "SQL_NUMERIC(38,0)"},
        {"UPDATE NUMBERS SET NUM = 1.25", "NUMBERS", "NUM", SQLEngine::PS_LT_DECIMAL, "1.25",
         "SQL_NUMERIC(38,2)"},
        {"UPDATE NUMBERS SET D = 1", "NUMBERS", "D", SQLEngine::PS_LT_USINT, "1", "SQL_DOUBLE"},
        {"UPDATE NUMBERS SET R = 1.5", "NUMBERS", "R", SQLEngine::PS_LT_DECIMAL, "1.5", "SQL_REAL"},
        {"UPDATE NUMBERS SET BI = 7", "NUMBERS", "BI", SQLEngine::PS_LT_USINT, "7", "SQL_BIGINT UNSIGNED"},
        // The same SQL type: the literal keeps its own scale.
        {"UPDATE NUMBERS SET DEC = 2.5", "NUMBERS", "DEC", SQLEngine::PS_LT_DECIMAL, "2.5",
         "SQL_DECIMAL(38,1)"},
        // Not numeric on one side: nothing changes.
        {"UPDATE TEXTS SET V = 1", "TEXTS", "V", SQLEngine::PS_LT_USINT, "1", "SQL_SMALLINT UNSIGNED"},
        {"UPDATE NUMBERS SET I = 'x'", "NUMBERS", "I", SQLEngine::PS_LT_CHAR_STR, "x", "SQL_CHAR"},
    };
    DmlStore store(kSetClauseSeed);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<SQLEngine::AETable> table = store.Table("STORE", c.m_table);
        SharedPtr<AEValueExpr> literal = SetClauseLiteral(c.m_kind, c.m_text);
        // Building the clause is what retypes the literal; no Validate call is needed. The table
        // is declared earlier and so outlives the clause, whose column refers to it.
        AESetClause clause(SetClauseColumn(table.Get(), c.m_column), literal);
        EXPECT_EQ(c.m_type, SetClauseTypeDump(*clause.GetValue()->GetMetadata()));
        // The clause keeps the very literal it was given and changes its type, rather than
        // wrapping it in a conversion node or replacing it.
        EXPECT_EQ(literal.Get(), clause.GetValue());
        EXPECT_EQ(&clause, literal->GetParent());
    }
}

TEST(AESetClauseTest, UnsharedCopiesCloneTheColumnAndTheValue)
{
    DmlStore store(kSetClauseSeed);
    AutoPtr<SQLEngine::AETable> table = store.Table("STORE", "PEOPLE");
    SharedPtr<AESetClause> clause(
        new AESetClause(SetClauseColumn(table.Get(), "AGE"), SetClauseLiteral(SQLEngine::PS_LT_USINT, "30")));
    // The clause has exactly one owner, so neither its children nor its construction keep a
    // counted reference to it.
    EXPECT_EQ(1, clause->GetRefCount());
    // The value is a proper literal, so it is the empty column that is refused.
    EXPECT_THROW(AESetClause(SharedPtr<SQLEngine::AEColumn>(), SetClauseLiteral(SQLEngine::PS_LT_USINT, "1")),
                 SQLEngine::SEInvalidArgumentException);

    // Clone returns an unowned node, and the SharedPtr takes it over at once. The count of 1 below
    // shows that this is its only owner.
    SharedPtr<AESetClause> copy(clause->Clone()->GetAsSetClause());
    EXPECT_EQ(1, copy->GetRefCount());
    // Different addresses show a deep copy. If the column or value were shared, its one parent
    // link could not name both clauses.
    EXPECT_NE(clause->GetColumn(), copy->GetColumn());
    EXPECT_NE(clause->GetValue(), copy->GetValue());
    EXPECT_EQ(copy.Get(), copy->GetValue()->GetParent());
    // Equivalence goes by content, since the two clauses have just been shown to hold different
    // nodes.
    EXPECT_TRUE(clause->IsEquivalent(copy.Get()));
    EXPECT_EQ("AESetClause", copy->GetLogString().GetAsUTF8());
    EXPECT_EQ(SQLEngine::AE_NT_SET_CLAUSE, copy->GetNodeType());
    // Index 2 is one past the column and the value.
    EXPECT_THROW(copy->GetChild(2), SQLEngine::SEInvalidArgumentException);
}

// UPDATE t SET a = ..., b = ...: a column assigned twice is refused by name, 42000.
TEST(AESetClauseTest, AColumnAssignedTwiceIsRefused)
{
    struct Case
    {
        const char* m_sql;
        std::vector<const char*> m_columns;
        // Null marks a list that must validate without an error.
        const char* m_duplicate;
    };
    // In the second case the two AGE entries have CITY between them, so a check of neighbouring
    // entries alone would not find the duplicate.
    const Case kCases[] = {
        {"UPDATE PEOPLE SET NAME = 1, NAME = 2", {"NAME", "NAME"}, "NAME"},
        {"UPDATE PEOPLE SET AGE = 1, CITY = 2, AGE = 3", {"AGE", "CITY", "AGE"}, "AGE"},
        {"UPDATE PEOPLE SET AGE = 1, CITY = 2, NAME = 3", {"AGE", "CITY", "NAME"}, nullptr},
    };
    DmlStore store(kSetClauseSeed);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<SQLEngine::AETable> table = store.Table("STORE", "PEOPLE");
        // A fresh list for each case, because assignments left from an earlier one would count as
        // duplicates.
        AESetClauseList list;
        for (const char* column : c.m_columns)
        {
            // Each column gets the literal 1 whatever the case text says, as the check concerns
            // column names and not values. Adding a duplicate succeeds here; it is refused only by
            // Validate.
            list.AddNode(SharedPtr<AESetClause>(new AESetClause(
                SetClauseColumn(table.Get(), column), SetClauseLiteral(SQLEngine::PS_LT_USINT, "1"))));
        }
        if (nullptr == c.m_duplicate)
        {
            list.Validate();
            continue;
        }
        // One error names one column, so the parameter list holds just that name even though it
        // occurs twice in the assignments.
        const AEAlgebraTest::CaughtAlgebraError caught =
            AEAlgebraTest::CatchAlgebraError([&] { list.Validate(); });
        EXPECT_EQ("DuplicatedUpdateColumnName", caught.m_key);
        EXPECT_EQ(std::vector<std::string>{c.m_duplicate}, caught.m_params);
        EXPECT_EQ("42000", caught.m_sqlState);
    }
}

TEST(AESetClauseTest, AListIsAnOrderedCopyableNode)
{
    DmlStore store(kSetClauseSeed);
    AutoPtr<SQLEngine::AETable> table = store.Table("STORE", "PEOPLE");
    AutoPtr<AESetClauseList> list(new AESetClauseList());
    list->AddNode(SharedPtr<AESetClause>(
        new AESetClause(SetClauseColumn(table.Get(), "AGE"), SetClauseLiteral(SQLEngine::PS_LT_USINT, "1"))));
    list->AddNode(SharedPtr<AESetClause>(new AESetClause(SetClauseColumn(table.Get(), "CITY"),
                                                         SetClauseLiteral(SQLEngine::PS_LT_CHAR_STR, "x"))));
    // Adding a clause makes the list its parent.
    EXPECT_EQ(list.Get(), list->GetElement(1)->GetParent());
    EXPECT_THROW(list->GetElement(2), SQLEngine::SEInvalidArgumentException);
    EXPECT_EQ(list.Get(), list->GetAsSetClauseList());

    AutoPtr<SQLEngine::AENode> copy(list->Clone());
    // Compared while the source still exists, as the next step destroys it.
    EXPECT_TRUE(list->IsEquivalent(copy.Get()));
    list.Clear();
    AESetClauseList* clauses = copy->GetAsSetClauseList();
    ASSERT_EQ(2u, clauses->GetChildCount());
    // CITY was added second and must still be second in the copy, so cloning keeps the order.
    EXPECT_EQ("CITY", AEAlgebraTest::NameOf(clauses->GetElement(1)->GetColumn()));
    EXPECT_EQ(clauses, clauses->GetElement(0)->GetParent());
    EXPECT_EQ("AESetClauseList", clauses->GetLogString().GetAsUTF8());
}

} // namespace
} // namespace AEDmlTest
} // namespace Tests
} // namespace Varav
