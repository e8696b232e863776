/*
 * Checks a projection node whose columns come from the value list it owns as its second child,
 * while its indexes come from its operand. Each case moves a table and a list into the projection,
 * then reads the columns back, takes the list out and returns it, or clones the whole node. Raw
 * pointers kept from before a move identify the same objects afterwards. Between taking the list
 * out and putting one back, the projection cannot answer for its columns and throws.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestNodes.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

#include <gtest/gtest.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AEProject;
using SQLEngine::AERelationalExpr;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

AutoPtr<AEValueList> ProjectTestList(std::vector<SharedPtr<AEValueExpr>> in_values)
{
    AutoPtr<AEValueList> list(new AEValueList());
    for (SharedPtr<AEValueExpr>& value : in_values)
    {
        // The list shares each value with the caller, which is why a case can compare its own
        // pointer with the column the projection returns.
        list->AddNode(value);
    }
    return list;
}

// Ten columns c0 .. c9, all INTEGER.
AutoPtr<AERelationalExpr> ProjectTestWideTable()
{
    std::vector<ColumnSpec> columns;
    static const char* const kNames[] = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"};
    for (const char* name : kNames)
    {
        columns.push_back({name, 4, false, 1});
    }
    return AutoPtr<AERelationalExpr>(new SQLEngine::AETable(MakeTable("K", "S", "W", columns)));
}

TEST(AEProjectTest, ItsColumnsAreItsListsValues)
{
    AutoPtr<AERelationalExpr> input = ProjectTestWideTable();
    // Made while input still holds the table; the move two lines down leaves input empty.
    SharedPtr<AEValueExpr> c7(new SQLEngine::AEColumn(input->GetAsNamedRelationalExpr(), 7));
    SharedPtr<AEValueExpr> text = Value("t", SQL_VARCHAR);
    // The same value goes in at positions 0 and 2, so there are three columns from two values,
    // whatever the ten columns of the operand.
    AutoPtr<AEProject> project(new AEProject(std::move(input), ProjectTestList({c7, text, c7})));
    ASSERT_EQ(3u, project->GetColumnCount());
    EXPECT_EQ(static_cast<DSI::IColumn*>(c7.Get()), project->GetColumn(0));
    EXPECT_EQ(static_cast<DSI::IColumn*>(text.Get()), project->GetColumn(1));
    // Column 2 is c7 and not c2: the number counts along the list, not along the table.
    EXPECT_EQ("c7", NameOf(project->GetColumn(2)));
    EXPECT_EQ(SQL_VARCHAR, project->GetColumn(1)->GetMetadata()->GetSqlType());
    // Positions 0 to 2 exist, so 3 is the first one past the end.
    const AETest::ThrownError past = AETest::CatchThrownError([&] { project->GetColumn(3); });
    EXPECT_EQ("InvalidArgument", past.m_key);
    EXPECT_EQ(project->GetProjectionList(), project->GetChild(1));
    EXPECT_EQ(project.Get(), project->GetProjectionList()->GetParent());
    // The indexes are the input's.
    EXPECT_EQ(project->GetOperand()->GetIndexes(), project->GetIndexes());
}

TEST(AEProjectTest, ItsListIsTakenOutAndPutBack)
{
    AutoPtr<AEProject> project(new AEProject(ProjectTestWideTable(), ProjectTestList({Value("a")})));
    AEValueList* list = project->GetProjectionList();
    // A list already in place is not replaced. The refused call must also leave the old one where
    // it was, which the pointer check below confirms.
    EXPECT_THROW(project->SetProjectionList(ProjectTestList({Value("b")})),
                 SQLEngine::SEInvalidOperationException);
    EXPECT_EQ(list, project->GetProjectionList());

    // Taking the list empties the child slot but does not remove it: the count stays 2 and child 1
    // is null. Column questions then throw instead of reporting zero columns.
    AutoPtr<AEValueList> taken = project->TakeProjectionList();
    EXPECT_EQ(list, taken.Get());
    EXPECT_EQ(nullptr, project->GetProjectionList());
    EXPECT_EQ(nullptr, project->GetChild(1));
    EXPECT_EQ(2u, project->GetChildCount());
    EXPECT_THROW(project->GetColumnCount(), SQLEngine::AEInvalidAetException);
    EXPECT_THROW(project->GetColumn(0), SQLEngine::AEInvalidAetException);
    const AETest::ThrownError empty = AETest::CatchThrownError([&] { project->TakeProjectionList(); });
    EXPECT_EQ("TakeProjectionList", empty.m_params.at(0));
    // Null is refused even while the slot is free, so the projection is still waiting for a list
    // when the real one returns.
    EXPECT_THROW(project->SetProjectionList(AutoPtr<AEValueList>()), SQLEngine::SEInvalidArgumentException);

    // The list grows from one value to two while it is outside the tree, and the projection counts
    // both once it is back.
    taken->AddNode(Value("b"));
    project->SetProjectionList(std::move(taken));
    EXPECT_EQ(project.Get(), list->GetParent());
    EXPECT_EQ(2u, project->GetColumnCount());
    EXPECT_EQ("b", NameOf(project->GetColumn(1)));
}

TEST(AEProjectTest, ANullListIsRefused)
{
    EXPECT_THROW(AEProject(ProjectTestWideTable(), AutoPtr<AEValueList>()),
                 SQLEngine::SEInvalidArgumentException);
}

// A copy's values are its own: the source can go first and the copy still tells its columns.
TEST(AEProjectTest, ACloneOwnsCopiesOfItsValues)
{
    AutoPtr<AEProject> project(
        new AEProject(ProjectTestWideTable(), ProjectTestList({Value("a"), Value("b")})));
    AutoPtr<AENode> clone(project->Clone());
    AEProject* copy = clone->GetAsRelationalExpr()->GetAsProject();
    EXPECT_EQ(project.Get(), copy->GetOrigin());
    EXPECT_NE(project->GetColumn(0), copy->GetColumn(0));
    EXPECT_EQ(copy, copy->GetProjectionList()->GetParent());
    // Parent links must stay inside the copy at both levels, from value to list and from list to
    // projection.
    EXPECT_EQ(copy->GetProjectionList(), copy->GetProjectionList()->GetChild(0)->GetParent());
    project.Clear();
    EXPECT_EQ("a", NameOf(copy->GetColumn(0)));
    EXPECT_EQ("b", NameOf(copy->GetColumn(1)));
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
