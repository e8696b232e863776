/*
 * Checks how searched DELETE and INSERT DEFAULT VALUES nodes are built, downcast and cloned. Each
 * test takes its tables from the seeded store, moves them into a statement, and then reads the
 * children, parent links and log string. The statement is cloned and destroyed before the clone is
 * examined, so the clone's answers cannot depend on a source that is still alive. The constructors
 * are also given empty pointers, which they must refuse.
 */
#include "AETree/AETestPaths.h"
#include "AETree/Statement/AEDmlTestSupport.h"

#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Statement/AEInsertDefaults.h"
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEDmlTest
{
namespace
{

using SQLEngine::AEInsertDefaults;
using SQLEngine::AESearchedDelete;

const std::string kDeleteSeed = std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";

// DELETE FROM PEOPLE WHERE CITY = 'Oslo'; its copy reads the copy's table.
TEST(AESearchedDeleteTest, ADeleteHasTheTableAndTheConditionAndCopiesOnItsOwn)
{
    DmlStore store(kDeleteSeed);
    AutoPtr<SQLEngine::AETable> table = store.Table("STORE", "PEOPLE");
    // The mark goes on while the test still owns the table, since the AutoPtr is moved away below.
    // The clone is expected to carry the mark as well.
    table->SetIsDelete();
    // The column is tied to the table by its raw address, so the condition has to be built before
    // the table is moved. The move passes on ownership but leaves the table object where it is,
    // and the link stays valid.
    AutoPtr<SQLEngine::AEBooleanExpr> condition(new SQLEngine::AEComparison(
        store.GetContext(), SQLEngine::SE_COMP_EQUAL, ValuesOf({ColumnOf(table.Get(), "CITY")}),
        ValuesOf({DmlString("Oslo")})));
    AutoPtr<AESearchedDelete> statement(new AESearchedDelete(std::move(table), std::move(condition)));
    EXPECT_EQ(2u, statement->GetChildCount());
    EXPECT_EQ(statement->GetTable(), statement->GetChild(0));
    EXPECT_EQ(statement->GetCondition(), statement->GetChild(1));
    EXPECT_THROW(statement->GetChild(2), SQLEngine::SEInvalidArgumentException);
    EXPECT_EQ(statement.Get(), statement->GetAsSearchedDelete());
    EXPECT_THROW(statement->GetAsSearchedUpdate(), SQLEngine::SEInvalidOperationException);
    EXPECT_THROW(statement->GetAsProcedure(), SQLEngine::SEInvalidOperationException);
    EXPECT_EQ("AESearchedDelete", statement->GetLogString().GetAsUTF8());
    statement->Validate();

    AutoPtr<SQLEngine::AENode> clone(statement->Clone());
    statement.Clear();
    AESearchedDelete* copy = clone->GetAsStatement()->GetAsSearchedDelete();
    EXPECT_TRUE(copy->GetTable()->IsDelete());
    // Child 0 of the comparison is its left value list, and child 0 of that list is the CITY
    // column.
    const SQLEngine::AENode* column = copy->GetCondition()->GetChild(0)->GetChild(0);
    EXPECT_EQ(copy->GetTable(), column->GetAsValueExpr()->GetAsColumn()->GetNamedRelationalExpr());
    EXPECT_EQ(copy, copy->GetCondition()->GetParent());

    // The table is a real one, so it is the empty condition that gets refused.
    EXPECT_THROW(AESearchedDelete(store.Table("STORE", "PEOPLE"), AutoPtr<SQLEngine::AEBooleanExpr>()),
                 SQLEngine::SEInvalidArgumentException);
}

// INSERT INTO DEPTS DEFAULT VALUES.
TEST(AESearchedDeleteTest, AnInsertOfDefaultValuesHasOnlyItsTable)
{
    DmlStore store(kDeleteSeed);
    AutoPtr<AEInsertDefaults> statement(new AEInsertDefaults(store.Table("STORE", "DEPTS")));
    EXPECT_EQ(1u, statement->GetChildCount());
    EXPECT_EQ(statement->GetTable(), statement->GetChild(0));
    EXPECT_EQ(statement.Get(), statement->GetTable()->GetParent());
    // Index 0 is the table and there is nothing after it.
    EXPECT_THROW(statement->GetChild(1), SQLEngine::SEInvalidArgumentException);
    EXPECT_EQ(statement.Get(), statement->GetAsInsertDefaults());
    EXPECT_THROW(statement->GetAsInsert(), SQLEngine::SEInvalidOperationException);
    EXPECT_EQ("AEInsertDefaults", statement->GetLogString().GetAsUTF8());

    AutoPtr<SQLEngine::AENode> clone(statement->Clone());
    statement.Clear();
    AEInsertDefaults* copy = clone->GetAsStatement()->GetAsInsertDefaults();
    EXPECT_EQ(copy, copy->GetTable()->GetParent());
    EXPECT_EQ("AETable: STORE.DEPTS", copy->GetTable()->GetLogString().GetAsUTF8());
    EXPECT_THROW(AEInsertDefaults(AutoPtr<SQLEngine::AETable>()), SQLEngine::SEInvalidArgumentException);
}

} // namespace
} // namespace AEDmlTest
} // namespace Tests
} // namespace Varav
