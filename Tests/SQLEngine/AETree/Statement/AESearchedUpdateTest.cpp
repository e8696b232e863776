/*
 * Checks searched UPDATE statements: the types their assigned values take, the order of their
 * children, the refusal of duplicate columns, and the independence of their clones. BuildUpdate
 * turns a table name, a list of assignments and an optional WHERE column into a statement, and
 * AssignedValuesDump renders the resulting value types as one string to compare. Typing is already
 * visible on the built statement, while a duplicate column is reported only by Validate, so the
 * tests look at the types first and validate afterwards.
 */
#include "AETree/AETestPaths.h"
#include "AETree/Statement/AEDmlTestSupport.h"

#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEDmlTest
{
namespace
{

using SQLEngine::AESearchedUpdate;
using SQLEngine::AESetClause;
using SQLEngine::AESetClauseList;
using SQLEngine::AEValueExpr;

const std::string kUpdateSeed = std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";

// Builds a parameter marker without type information of its own. In the cases below the type it
// reports comes from the column it is assigned to.
SharedPtr<AEValueExpr> UpdateMarker(uint16_t in_index)
{
    return SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(in_index, false, nullptr));
}

// One assignment of an UPDATE: the target column's name and the value.
struct UpdateAssignment
{
    const char* m_column;
    // Shared with the set clause built from it, so the value outlives the statement while the
    // assignment list still holds it.
    SharedPtr<AEValueExpr> m_value;
};

// UPDATE STORE.<table> SET ... WHERE <column> = <value> (WHERE TRUE without a column).
AutoPtr<AESearchedUpdate> BuildUpdate(DmlStore& io_store, const char* in_table,
                                      const std::vector<UpdateAssignment>& in_assignments,
                                      const char* in_whereColumn = nullptr)
{
    // Columns of the assignments and of the condition are all bound to this one table object. They
    // use its raw address, so everything that refers to it is built before the final move.
    AutoPtr<SQLEngine::AETable> table = io_store.Table("STORE", in_table);
    table->SetIsUpdate();
    AutoPtr<AESetClauseList> clauses(new AESetClauseList());
    for (const UpdateAssignment& assignment : in_assignments)
    {
        // The column comes back as a general value expression. The second SharedPtr below is made
        // from the raw downcast pointer, which works because the reference count is kept in the
        // node itself and not beside the pointer.
        SharedPtr<AEValueExpr> column = ColumnOf(table.Get(), assignment.m_column);
        clauses->AddNode(SharedPtr<AESetClause>(
            new AESetClause(SharedPtr<SQLEngine::AEColumn>(column->GetAsColumn()), assignment.m_value)));
    }
    // WHERE TRUE is the starting condition, so the statement gets a real condition node even when
    // no column is named.
    AutoPtr<SQLEngine::AEBooleanExpr> condition(new SQLEngine::AEBooleanTrue());
    if (nullptr != in_whereColumn)
    {
        // The right side is fixed at 10, which matches the WHERE clauses in the case texts. With
        // in_whereColumn "DEPT_ID" this gives DEPT_ID = 10.
        condition = AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEComparison(
            io_store.GetContext(), SQLEngine::SE_COMP_EQUAL,
            ValuesOf({ColumnOf(table.Get(), in_whereColumn)}), ValuesOf({DmlInteger("10")})));
    }
    return AutoPtr<AESearchedUpdate>(
        new AESearchedUpdate(std::move(table), std::move(clauses), std::move(condition)));
}

// Joins the type dumps of the assigned values in list order. Two values of types CHAR and DEFAULT
// VARCHAR give "(CHAR, DEFAULT VARCHAR)", and an empty list would give "()".
std::string AssignedValuesDump(AESearchedUpdate* in_update)
{
    std::string text = "(";
    AESetClauseList* clauses = in_update->GetSetClauseList();
    for (uint32_t i = 0; i < clauses->GetChildCount(); ++i)
    {
        text += (0 == i) ? "" : ", ";
        text += DmlTypeDump(clauses->GetElement(i)->GetValue());
    }
    return text + ")";
}

// SET column = DEFAULT takes the column's type wherever it stands; a numeric literal takes a
// type that fits; a column assigned twice is refused when the statement is validated.
TEST(AESearchedUpdateTest, AssignedValuesAreTypedForTheirColumns)
{
    struct Case
    {
        // Only a label for the failure trace. The statement is built from the fields below and
        // this text is not parsed, so the two must be kept in step by hand.
        const char* m_sql;
        const char* m_table;
        std::vector<UpdateAssignment> m_assignments;
        const char* m_values;
        // The column name expected in the error, or null when the statement must validate.
        const char* m_duplicate;
    };
    // BUDGET shows the difference between the kinds of value: DEFAULT and a marker take the
    // column's exact DECIMAL(12,2), while the literal 1 becomes DECIMAL(38,0), with the column's
    // type but its own scale.
    const Case kCases[] = {
        {"UPDATE DEPTS SET BUDGET = DEFAULT WHERE DEPT_ID = 10",
         "DEPTS",
         {{"BUDGET", DmlDefault()}},
         "(DEFAULT DECIMAL(12,2))",
         nullptr},
        {"UPDATE DEPTS SET TITLE = 'x', BUDGET = DEFAULT, DEPT_ID = DEFAULT WHERE DEPT_ID = 10",
         "DEPTS",
         {{"TITLE", DmlString("x")}, {"BUDGET", DmlDefault()}, {"DEPT_ID", DmlDefault()}},
         "(CHAR, DEFAULT DECIMAL(12,2), DEFAULT INTEGER)",
         nullptr},
        {"UPDATE DEPTS SET TITLE = DEFAULT, BUDGET = 1 WHERE DEPT_ID = 10",
         "DEPTS",
         {{"TITLE", DmlDefault()}, {"BUDGET", DmlInteger("1")}},
         "(DEFAULT VARCHAR, DECIMAL(38,0))",
         nullptr},
        {"UPDATE NUMBERS SET D = 2, UTI = DEFAULT WHERE ID = 10",
         "NUMBERS",
         {{"D", DmlInteger("2")}, {"UTI", DmlDefault()}},
         "(DOUBLE, DEFAULT TINYINT UNSIGNED)",
         nullptr},
        {"UPDATE DEPTS SET BUDGET = ?, TITLE = ? WHERE DEPT_ID = 10",
         "DEPTS",
         {{"BUDGET", UpdateMarker(1)}, {"TITLE", UpdateMarker(2)}},
         "(DECIMAL(12,2), VARCHAR)",
         nullptr},
        {"UPDATE DEPTS SET TITLE = 'a', TITLE = DEFAULT WHERE DEPT_ID = 10",
         "DEPTS",
         {{"TITLE", DmlString("a")}, {"TITLE", DmlDefault()}},
         "(CHAR, DEFAULT VARCHAR)",
         "TITLE"},
    };
    DmlStore store(kUpdateSeed);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The WHERE column depends on the table: DEPTS is keyed here by DEPT_ID and the other
        // table by ID. The std::string makes this a comparison of text, not of pointers.
        AutoPtr<AESearchedUpdate> update = BuildUpdate(store, c.m_table, c.m_assignments,
                                                       "DEPTS" == std::string(c.m_table) ? "DEPT_ID" : "ID");
        // Compared before validation, so even the duplicate case has to show typed values: TITLE
        // twice still gives "(CHAR, DEFAULT VARCHAR)".
        EXPECT_EQ(c.m_values, AssignedValuesDump(update.Get()));
        if (nullptr == c.m_duplicate)
        {
            update->Validate();
            continue;
        }
        // Construction accepted the repeated column, so the error has to come from this call. Its
        // single parameter names the column.
        const AEAlgebraTest::CaughtAlgebraError caught =
            AEAlgebraTest::CatchAlgebraError([&] { update->Validate(); });
        EXPECT_EQ("DuplicatedUpdateColumnName", caught.m_key);
        EXPECT_EQ(std::vector<std::string>{c.m_duplicate}, caught.m_params);
        EXPECT_EQ("42000", caught.m_sqlState);
    }
}

TEST(AESearchedUpdateTest, AnUpdateHasTheTableTheAssignmentsAndTheCondition)
{
    DmlStore store(kUpdateSeed);
    AutoPtr<AESearchedUpdate> update = BuildUpdate(store, "DEPTS", {{"TITLE", DmlString("x")}}, "DEPT_ID");
    EXPECT_EQ(3u, update->GetChildCount());
    EXPECT_EQ(update->GetTable(), update->GetChild(0));
    EXPECT_EQ(update->GetSetClauseList(), update->GetChild(1));
    EXPECT_EQ(update->GetCondition(), update->GetChild(2));
    EXPECT_THROW(update->GetChild(3), SQLEngine::SEInvalidArgumentException);
    EXPECT_EQ(update.Get(), update->GetAsSearchedUpdate());
    EXPECT_THROW(update->GetAsSearchedDelete(), SQLEngine::SEInvalidOperationException);
    EXPECT_THROW(update->GetAsProcedure(), SQLEngine::SEInvalidOperationException);
    EXPECT_EQ("AESearchedUpdate", update->GetLogString().GetAsUTF8());
    EXPECT_EQ(SQLEngine::AE_NT_SEARCHED_UPDATE, update->GetNodeType());
    // The table and the condition are both present, so the empty clause list is what is refused.
    EXPECT_THROW(AESearchedUpdate(store.Table("STORE", "DEPTS"), AutoPtr<AESetClauseList>(),
                                  AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEBooleanTrue())),
                 SQLEngine::SEInvalidArgumentException);
}

// A copy's assignments and condition read the copy's table; the copy outlives the statement it
// was made from.
TEST(AESearchedUpdateTest, ACopyStandsOnItsOwn)
{
    DmlStore store(kUpdateSeed);
    AutoPtr<AESearchedUpdate> update =
        BuildUpdate(store, "DEPTS", {{"TITLE", DmlString("x")}, {"BUDGET", DmlDefault()}}, "DEPT_ID");
    AutoPtr<SQLEngine::AENode> clone(update->Clone());
    // Destroying the source first means a clone that still pointed at the old table or clauses
    // could not pass the checks below.
    update.Clear();

    AESearchedUpdate* copy = clone->GetAsStatement()->GetAsSearchedUpdate();
    EXPECT_TRUE(copy->GetTable()->IsUpdate());
    AESetClauseList* clauses = copy->GetSetClauseList();
    // An assertion rather than an expectation, because the loop would otherwise pass without
    // checking anything if the list were empty.
    ASSERT_EQ(2u, clauses->GetChildCount());
    for (uint32_t i = 0; i < clauses->GetChildCount(); ++i)
    {
        // Each cloned column must be rebound to the cloned table. Keeping the source's link would
        // leave it pointing at a destroyed table.
        EXPECT_EQ(copy->GetTable(), clauses->GetElement(i)->GetColumn()->GetNamedRelationalExpr());
        EXPECT_EQ(clauses, clauses->GetElement(i)->GetParent());
    }
    const SQLEngine::AENode* comparedColumn = copy->GetCondition()->GetChild(0)->GetChild(0);
    EXPECT_EQ(copy->GetTable(), comparedColumn->GetAsValueExpr()->GetAsColumn()->GetNamedRelationalExpr());
    // The types given at construction survive cloning: TITLE's string stays CHAR and BUDGET's
    // DEFAULT keeps DECIMAL(12,2).
    EXPECT_EQ("(CHAR, DEFAULT DECIMAL(12,2))", AssignedValuesDump(copy));
    copy->Validate();
}

} // namespace
} // namespace AEDmlTest
} // namespace Tests
} // namespace Varav
