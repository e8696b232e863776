// Projections offered to a data engine: whole values or else the columns they use, the data
// engine's output columns numbered as accepted, and the projection replaced or moved over the data
// engine's table.
#include "DSIExt/DSIExtPassdownTestSupport.h"

#include "AETree/AEAlgebraTestSupport.h"

#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtAbstractProjectionHandler.h"
#include "SQLEngine/DSIExt/DSIExtAliasGetter.h"
#include "SQLEngine/DSIExt/DSIExtProjectValPassdownVisitor.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace PassdownTest
{
namespace
{

using Support::varav_wstring;

std::string ProjectionAliasText(const varav_wstring* in_alias)
{
    return (nullptr == in_alias) ? std::string() : " as " + in_alias->GetAsUTF8();
}

// Writes down the data engine's calls; takes sums and fixed parameters when told to.
class RecordingProjectionHandler : public SQLEngine::DSIExtAbstractProjectionHandler
{
public:
    RecordingProjectionHandler(bool in_takesValues, Support::SharedPtr<SQLEngine::DSIExtResultSet> in_result)
        : m_takesValues(in_takesValues), m_result(std::move(in_result))
    {
    }

    Support::SharedPtr<SQLEngine::DSIExtResultSet> GetResult() override
    {
        m_calls += "result;";
        return m_result;
    }

    void PassdownColumn(SQLEngine::AEColumn* in_node, const varav_wstring* in_alias) override
    {
        varav_wstring name;
        in_node->GetName(name);
        m_calls += "column " + name.GetAsUTF8() + ProjectionAliasText(in_alias) + ";";
    }

    bool PassdownAdd(SQLEngine::AEAdd*, const varav_wstring* in_alias) override
    {
        m_calls += "add" + ProjectionAliasText(in_alias) + ";";
        return m_takesValues;
    }

    bool PassdownParameter(SQLEngine::AEParameter*, const varav_wstring* in_alias) override
    {
        m_calls += "parameter" + ProjectionAliasText(in_alias) + ";";
        return m_takesValues;
    }

    std::string m_calls;

private:
    bool m_takesValues;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_result;
};

// For every column node of the projection list, "n@r": its column number and whether it reads
// the data engine's result (r) or the original table (t).
std::string ProjectionListColumns(SQLEngine::AEProject* in_project,
                                  const Support::SharedPtr<SQLEngine::DSIExtResultSet>& in_result)
{
    std::string text;
    for (SQLEngine::AETreeWalker walker(in_project->GetProjectionList()); walker.HasMore();)
    {
        SQLEngine::AENode* node = walker.GetNext();
        SQLEngine::DSIExtColumnRef ref;
        if ((SQLEngine::AE_NT_COLUMN == node->GetNodeType()) && SQLEngine::GetTableColRef(node, ref))
        {
            text += (text.empty() ? "" : " ") + std::to_string(ref.m_colIndex) +
                    ((ref.m_table.Get() == in_result.Get()) ? "@r" : "@t");
        }
    }
    return text;
}

struct ProjectionCase
{
    const char* m_sql;
    bool m_takesValues;
    const char* m_calls;
    // "replaced": the data engine's table stands for the whole projection; "moved": the
    // projection stays over it; "kept": nothing changed.
    const char* m_outcome;
    // The columns of the projection list afterwards, for a projection that stays.
    const char* m_listColumns;
};

TEST(DSIExtProjectionHandlerTest, ValuesOrTheirColumnsReachTheDataEngine)
{
    // PEOPLE: ID 0, NAME 1, CITY 2, AGE 3, DEPT_ID 4.
    const ProjectionCase kCases[] = {
        // Each call stands for one more output column: asked twice, two output columns.
        {"SELECT NAME, NAME FROM PEOPLE", false, "column NAME;column NAME;result;", "replaced", ""},
        {"SELECT NAME AS X FROM PEOPLE", false, "column NAME as X;result;", "replaced", ""},
        // The sum declined: its columns are asked for instead and it reads them from the result.
        {"SELECT ID + AGE FROM PEOPLE", false, "add as EXPR_1;column ID;column AGE;result;", "moved",
         "0@r 1@r"},
        {"SELECT ID + AGE FROM PEOPLE", true, "add as EXPR_1;result;", "replaced", ""},
        // A column used twice is asked for once.
        {"SELECT ID + ID FROM PEOPLE", false, "add as EXPR_1;column ID;result;", "moved", "0@r 0@r"},
        {"SELECT NAME, ID + 1 FROM PEOPLE", false, "column NAME;add as EXPR_1;column ID;result;", "moved",
         "0@r 1@r"},
        {"SELECT ? FROM PEOPLE", true, "parameter as EXPR_1;result;", "replaced", ""},
        // The declined CASE reads the columns of its condition, results and ELSE value from the result.
        {"SELECT CASE WHEN AGE > 1 THEN NAME ELSE CITY END FROM PEOPLE", false,
         "column AGE;column NAME;column CITY;result;", "moved", "0@r 1@r 2@r"},
        {"SELECT CASE CITY WHEN NAME THEN 'A' ELSE NAME END FROM PEOPLE", false,
         "column CITY;column NAME;result;", "moved", "0@r 1@r 1@r"},
        {"SELECT CASE WHEN NAME LIKE CITY THEN 1 END FROM PEOPLE", false, "column NAME;column CITY;result;",
         "moved", "0@r 1@r"},
    };
    PassdownStore store;
    for (const ProjectionCase& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        store.Build(c.m_sql);
        SQLEngine::AEProject* project =
            static_cast<SQLEngine::AEProject*>(store.Find(SQLEngine::AE_NT_PROJECT));
        ASSERT_NE(nullptr, project);
        // The data engine's result: another table over the same rows.
        Support::SharedPtr<SQLEngine::DSIExtResultSet> result =
            store.Engine().OpenTable(varav_wstring(), varav_wstring("STORE"), varav_wstring("PEOPLE"),
                                     SQLEngine::TABLE_OPEN_READ_ONLY);
        SQLEngine::AERelationalExpr* oldOperand = project->GetOperand();
        RecordingProjectionHandler handler(c.m_takesValues, result);
        Support::AutoPtr<SQLEngine::AETable> replacement = handler.Passdown(project);
        EXPECT_EQ(c.m_calls, handler.m_calls);
        const std::string outcome = !replacement.IsNull()                   ? "replaced"
                                    : (project->GetOperand() == oldOperand) ? "kept"
                                                                            : "moved";
        EXPECT_EQ(c.m_outcome, outcome);
        if (!replacement.IsNull())
        {
            EXPECT_EQ(result.Get(), replacement->GetTable().Get());
            EXPECT_EQ(project->GetProjectionList()->GetChildCount(), handler.GetPositionMap().size());
        }
        else if (std::string("moved") == outcome)
        {
            ASSERT_EQ(SQLEngine::AE_NT_TABLE, project->GetOperand()->GetNodeType());
            EXPECT_EQ(result.Get(), project->GetOperand()->GetAsTable()->GetTable().Get());
            EXPECT_EQ(c.m_listColumns, ProjectionListColumns(project, result));
        }
    }
}

TEST(DSIExtProjectionHandlerTest, AColumnAskedForTwiceKeepsTheRenamedNamesOfBothOutputColumns)
{
    PassdownStore store;
    // SALES.PEOPLE: PERSON_ID 0, AMOUNT 1; renamed P and A.
    store.Build("SELECT P, P FROM SALES.PEOPLE AS S(P, A)");
    SQLEngine::AEProject* project = static_cast<SQLEngine::AEProject*>(store.Find(SQLEngine::AE_NT_PROJECT));
    ASSERT_NE(nullptr, project);
    // The data engine's result has one column per output column.
    Support::SharedPtr<SQLEngine::DSIExtResultSet> result =
        store.Engine().OpenTable(varav_wstring(), varav_wstring("SALES"), varav_wstring("PEOPLE"),
                                 SQLEngine::TABLE_OPEN_READ_ONLY);
    RecordingProjectionHandler handler(false, result);
    Support::AutoPtr<SQLEngine::AETable> replacement = handler.Passdown(project);
    ASSERT_FALSE(replacement.IsNull());
    EXPECT_EQ("S", replacement->GetCorName().GetAsUTF8());
    for (uint16_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        varav_wstring name;
        replacement->GetColumn(i)->GetName(name);
        EXPECT_EQ("P", name.GetAsUTF8());
    }
}

TEST(DSIExtProjectionHandlerTest, ADeclinedResultLeavesTheProjection)
{
    PassdownStore store;
    store.Build("SELECT NAME, ID + 1 FROM PEOPLE");
    SQLEngine::AEProject* project = static_cast<SQLEngine::AEProject*>(store.Find(SQLEngine::AE_NT_PROJECT));
    ASSERT_NE(nullptr, project);
    SQLEngine::AERelationalExpr* oldOperand = project->GetOperand();
    RecordingProjectionHandler handler(false, Support::SharedPtr<SQLEngine::DSIExtResultSet>());
    EXPECT_TRUE(handler.Passdown(project).IsNull());
    // The data engine was still asked for the values.
    EXPECT_EQ("column NAME;add as EXPR_1;column ID;result;", handler.m_calls);
    EXPECT_EQ(oldOperand, project->GetOperand());
    EXPECT_EQ("1@t 0@t", ProjectionListColumns(project, Support::SharedPtr<SQLEngine::DSIExtResultSet>()));
}

TEST(DSIExtProjectionHandlerTest, AParameterThatVariesIsNeverOffered)
{
    PassdownStore store;
    store.Build("SELECT ? FROM PEOPLE");
    SQLEngine::AEProject* project = static_cast<SQLEngine::AEProject*>(store.Find(SQLEngine::AE_NT_PROJECT));
    SQLEngine::AEParameter* parameter =
        static_cast<SQLEngine::AEParameter*>(store.Find(SQLEngine::AE_NT_PARAMETER));
    ASSERT_NE(nullptr, project);
    ASSERT_NE(nullptr, parameter);
    parameter->SetValueVariesDuringExecution(true);
    RecordingProjectionHandler handler(true, Support::SharedPtr<SQLEngine::DSIExtResultSet>());
    handler.Passdown(project);
    EXPECT_EQ("result;", handler.m_calls);
    EXPECT_TRUE(handler.GetPositionMap().empty());
}

TEST(DSIExtProjectionHandlerTest, AColumnOfAnotherTableIsRefusedWithoutAsking)
{
    PassdownStore store;
    store.Build("SELECT NAME FROM PEOPLE");
    SQLEngine::AEColumn* column = static_cast<SQLEngine::AEColumn*>(store.Find(SQLEngine::AE_NT_COLUMN));
    ASSERT_NE(nullptr, column);
    // Before its Passdown the handler has no table, so the column is not of its table.
    RecordingProjectionHandler handler(true, Support::SharedPtr<SQLEngine::DSIExtResultSet>());
    SQLEngine::DSIExtProjectValPassdownVisitor visitor(handler);
    EXPECT_FALSE(visitor.Passdown(column));
    EXPECT_EQ("", handler.m_calls);
    EXPECT_EQ(0, handler.GetNextOutputColumn());
}

TEST(DSIExtProjectionHandlerTest, ProxyColumnsAreNeverOffered)
{
    PassdownStore store;
    store.Build("SELECT DEPT_ID FROM PEOPLE GROUP BY DEPT_ID");
    SQLEngine::AEProject* project = static_cast<SQLEngine::AEProject*>(store.Find(SQLEngine::AE_NT_PROJECT));
    ASSERT_NE(nullptr, project);
    RecordingProjectionHandler handler(true, Support::SharedPtr<SQLEngine::DSIExtResultSet>());
    const AEAlgebraTest::CaughtAlgebraError caught =
        AEAlgebraTest::CatchAlgebraError([&] { handler.Passdown(project); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("DefaultVisit", caught.m_params[0]);
    EXPECT_EQ(
        "PassdownProxyColumn",
        AEAlgebraTest::CatchAlgebraError([&] { handler.PassdownProxyColumn(nullptr, nullptr); }).m_params[0]);
}

TEST(DSIExtProjectionHandlerTest, TheAliasIsTheNameOfTheRenameAbove)
{
    PassdownStore store;
    store.Build("SELECT NAME AS X, CITY FROM PEOPLE");
    SQLEngine::AEProject* project = static_cast<SQLEngine::AEProject*>(store.Find(SQLEngine::AE_NT_PROJECT));
    ASSERT_NE(nullptr, project);
    SQLEngine::AEValueList* list = project->GetProjectionList();
    SQLEngine::DSIExtAliasGetter renamed(
        list->GetElement(0)->GetAsUnaryValueExpr()
            ? static_cast<SQLEngine::AEValueExpr*>(list->GetElement(0)->GetChild(0))
            : nullptr);
    ASSERT_NE(nullptr, renamed.Get());
    EXPECT_EQ("X", renamed.Get()->GetAsUTF8());
    SQLEngine::DSIExtAliasGetter plain(list->GetElement(1));
    EXPECT_EQ(nullptr, plain.Get());
    SQLEngine::DSIExtAliasGetter none(nullptr);
    EXPECT_EQ(nullptr, none.Get());
}

} // namespace
} // namespace PassdownTest
} // namespace Tests
} // namespace Varav
