/*
 * Builds five data-change and call statements as trees by hand and checks how each one names
 * itself, which visitor entry it calls and how its tree is laid out. A table of cases pairs a
 * builder with the expected results, and one loop runs each builder against a shared seeded store,
 * then compares node type, log text, visitor entry and outline. The SQL text is not parsed: it
 * labels a failing case, so it and the builder have to be kept in step by hand.
 */
#include "AETree/AETestPaths.h"
#include "AETree/Statement/AEDmlTestSupport.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Statement/AEInsert.h"
#include "SQLEngine/AETree/Statement/AEInsertDefaults.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Statement/AESetClauseList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEDmlTest
{
namespace
{

using SQLEngine::AENode;

// The cases need this seed to hold the STORE schema with a DEPTS table, its TITLE, DEPT_ID and
// BUDGET columns, and the LIST_DEPTS procedure.
const std::string kKindsSeed = std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";

// The outline the tree log writes: one node per line, four spaces per level.
std::string KindsOutline(AENode* in_root)
{
    std::string text;
    for (SQLEngine::AETreeWalker walker(in_root); walker.HasMore();)
    {
        // The level belongs to the node that GetNext is about to return, so it has to be read
        // before the walker advances.
        const uint32_t level = walker.GetNextLevel();
        // The root is at level 0 and gets no indent; the literal in the INSERT case is at level 3
        // and gets 4 * 3 = 12 spaces. The last line ends in a newline too, so expected outlines
        // must as well.
        text += std::string(4 * level, ' ') + walker.GetNext()->GetLogString().GetAsUTF8() + "\n";
    }
    return text;
}

// Records which of the visitor's entries a node called.
class KindsVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitInsert(SQLEngine::AEInsert*) override { m_entry = "VisitInsert"; }
    void VisitInsertDefaults(SQLEngine::AEInsertDefaults*) override { m_entry = "VisitInsertDefaults"; }
    void VisitProcedureCall(SQLEngine::AEProcedureCall*) override { m_entry = "VisitProcedureCall"; }
    void VisitSearchedDelete(SQLEngine::AESearchedDelete*) override { m_entry = "VisitSearchedDelete"; }
    void VisitSearchedUpdate(SQLEngine::AESearchedUpdate*) override { m_entry = "VisitSearchedUpdate"; }
    void VisitSetClause(SQLEngine::AESetClause*) override { m_entry = "VisitSetClause"; }
    void VisitSetClauseList(SQLEngine::AESetClauseList*) override { m_entry = "VisitSetClauseList"; }
    // A node that lands here instead of in its own entry leaves this name behind, and the
    // comparison with the expected entry fails.
    void DefaultVisit(AENode*) override { m_entry = "DefaultVisit"; }

    // Holds only the latest entry, since each visit overwrites it; check it before the visitor is
    // used again.
    std::string m_entry;
};

// Builds DEPT_ID = 10 over the given table. Both operands are wrapped in value lists of one
// element, which is why the outlines show an AEValueList on each side of the comparison.
AutoPtr<SQLEngine::AEBooleanExpr> KindsCondition(DmlStore& io_store, SQLEngine::AETable* in_table)
{
    return AutoPtr<SQLEngine::AEBooleanExpr>(
        new SQLEngine::AEComparison(io_store.GetContext(), SQLEngine::SE_COMP_EQUAL,
                                    ValuesOf({ColumnOf(in_table, "DEPT_ID")}), ValuesOf({DmlInteger("10")})));
}

// Builds the single assignment BUDGET = DEFAULT.
AutoPtr<SQLEngine::AESetClauseList> KindsSetList(SQLEngine::AETable* in_table)
{
    AutoPtr<SQLEngine::AESetClauseList> list(new SQLEngine::AESetClauseList());
    // ColumnOf hands back a general value expression, while the set clause takes a column, hence
    // GetAsColumn. The temporary from ColumnOf lives until the end of the full expression, so the
    // column is still held when the second pointer takes it.
    list->AddNode(SharedPtr<SQLEngine::AESetClause>(new SQLEngine::AESetClause(
        SharedPtr<SQLEngine::AEColumn>(ColumnOf(in_table, "BUDGET")->GetAsColumn()), DmlDefault())));
    return list;
}

// Each statement of the data changes and of the procedure call, with its node type, its log
// text, its visitor entry and the outline of its tree.
TEST(AEDmlNodeKindsTest, EachKindIsLoggedVisitedAndOutlined)
{
    struct Case
    {
        const char* m_sql;
        // The cases are set up before the store is opened, so each tree is built later, from the
        // store passed in.
        std::function<AutoPtr<AENode>(DmlStore&)> m_build;
        SQLEngine::AENodeType m_type;
        const char* m_log;
        const char* m_entry;
        const char* m_outline;
    };
    const Case kCases[] = {
        {"INSERT INTO DEPTS (TITLE, DEPT_ID) VALUES ('a', DEFAULT)",
         [](DmlStore& io_store)
         {
             AutoPtr<SQLEngine::AETable> table = io_store.Table("STORE", "DEPTS");
             // The columns are resolved through table.Get() in a statement of their own, before
             // the table is moved into the insert. Their order, TITLE then DEPT_ID, matches the
             // row 'a', DEFAULT.
             AutoPtr<SQLEngine::AEValueList> columns =
                 ValuesOf({ColumnOf(table.Get(), "TITLE"), ColumnOf(table.Get(), "DEPT_ID")});
             // The constructor takes table, columns, row, but the outline lists the row before the
             // columns.
             return AutoPtr<AENode>(new SQLEngine::AEInsert(std::move(table), std::move(columns),
                                                            DmlRow({DmlString("a"), DmlDefault()}),
                                                            io_store.GetContext()));
         },
         SQLEngine::AE_NT_INSERT, "AEInsert", "VisitInsert",
         "AEInsert\n"
         "    AETable: STORE.DEPTS\n"
         "    AETableConstructor\n"
         "        AEValueList\n"
         "            AELiteral: a; Character String Literal\n"
         "            AEDefault\n"
         "    AEValueList\n"
         "        AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n"
         "        AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"},
        {"INSERT INTO DEPTS DEFAULT VALUES",
         [](DmlStore& io_store)
         { return AutoPtr<AENode>(new SQLEngine::AEInsertDefaults(io_store.Table("STORE", "DEPTS"))); },
         SQLEngine::AE_NT_INSERT_DEFAULTS, "AEInsertDefaults", "VisitInsertDefaults",
         "AEInsertDefaults\n"
         "    AETable: STORE.DEPTS\n"},
        {"UPDATE DEPTS SET BUDGET = DEFAULT WHERE DEPT_ID = 10",
         [](DmlStore& io_store)
         {
             AutoPtr<SQLEngine::AETable> table = io_store.Table("STORE", "DEPTS");
             AutoPtr<SQLEngine::AESetClauseList> clauses = KindsSetList(table.Get());
             // Clauses and condition both refer to this table node, so both are made before
             // std::move(table) gives it away; argument evaluation order could not guarantee that
             // within the call.
             AutoPtr<SQLEngine::AEBooleanExpr> condition = KindsCondition(io_store, table.Get());
             return AutoPtr<AENode>(
                 new SQLEngine::AESearchedUpdate(std::move(table), std::move(clauses), std::move(condition)));
         },
         SQLEngine::AE_NT_SEARCHED_UPDATE, "AESearchedUpdate", "VisitSearchedUpdate",
         "AESearchedUpdate\n"
         "    AETable: STORE.DEPTS\n"
         "    AESetClauseList\n"
         "        AESetClause\n"
         "            AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n"
         "            AEDefault\n"
         "    AEComparison: EQ\n"
         "        AEValueList\n"
         "            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "        AEValueList\n"
         "            AELiteral: 10; Unsigned Integer Literal\n"},
        {"DELETE FROM DEPTS WHERE DEPT_ID = 10",
         [](DmlStore& io_store)
         {
             AutoPtr<SQLEngine::AETable> table = io_store.Table("STORE", "DEPTS");
             AutoPtr<SQLEngine::AEBooleanExpr> condition = KindsCondition(io_store, table.Get());
             return AutoPtr<AENode>(new SQLEngine::AESearchedDelete(std::move(table), std::move(condition)));
         },
         SQLEngine::AE_NT_SEARCHED_DELETE, "AESearchedDelete", "VisitSearchedDelete",
         "AESearchedDelete\n"
         "    AETable: STORE.DEPTS\n"
         "    AEComparison: EQ\n"
         "        AEValueList\n"
         "            AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "        AEValueList\n"
         "            AELiteral: 10; Unsigned Integer Literal\n"},
        {"{CALL STORE.LIST_DEPTS(100)}",
         [](DmlStore& io_store)
         {
             // The procedure's log text is empty after the colon, so the expected line keeps its
             // trailing space.
             return AutoPtr<AENode>(
                 new SQLEngine::AEProcedureCall(AutoPtr<SQLEngine::AEProcedure>(new SQLEngine::AEProcedure(
                     io_store.Procedure("STORE", "LIST_DEPTS"), ValuesOf({DmlInteger("100")}), false))));
         },
         SQLEngine::AE_NT_PROCEDURE_CALL, "AEProcedureCall", "VisitProcedureCall",
         "AEProcedureCall\n"
         "    AEProcedure: \n"
         "        AEValueList\n"
         "            AELiteral: 100; Unsigned Integer Literal\n"},
    };
    DmlStore store(kKindsSeed);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<AENode> node = c.m_build(store);
        EXPECT_EQ(c.m_type, node->GetNodeType());
        EXPECT_EQ(c.m_log, node->GetLogString().GetAsUTF8());
        // A new visitor for each case starts with an empty entry, so a result from the previous
        // case cannot pass for this one.
        KindsVisitor visitor;
        node->AcceptVisitor(visitor);
        EXPECT_EQ(c.m_entry, visitor.m_entry);
        EXPECT_EQ(c.m_outline, KindsOutline(node.Get()));
        // Set clause lists and set clauses are never the root of a case, so their visitor entries
        // are checked from inside the UPDATE tree.
        if (SQLEngine::AE_NT_SEARCHED_UPDATE == node->GetNodeType())
        {
            // The children follow the outline: 0 is the table, 1 the set clause list, 2 the
            // condition.
            AENode* clauses = node->GetChild(1);
            clauses->AcceptVisitor(visitor);
            EXPECT_EQ("VisitSetClauseList", visitor.m_entry);
            clauses->GetChild(0)->AcceptVisitor(visitor);
            EXPECT_EQ("VisitSetClause", visitor.m_entry);
        }
    }
}

} // namespace
} // namespace AEDmlTest
} // namespace Tests
} // namespace Varav
