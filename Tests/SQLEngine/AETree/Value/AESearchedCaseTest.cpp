/*
 * Checks how a searched CASE node derives its result type from its THEN and ELSE branches, and how
 * it guards, hands over and copies its parts. Branch values come from an InferenceStore, are
 * wrapped into WHEN clauses by one helper, and go to the node together with an optional ELSE and
 * an optional coercion handler. Typing happens during construction, so the tests read metadata
 * straight from a new node, or catch the error its constructor raises. The first two tests run
 * tables of cases, each case with its own store; the others walk one scenario through steps.
 */
#include "AETree/AETestPaths.h"
#include "AETree/Value/AEInferenceTestSupport.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEInferenceTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AESearchedCase;
using SQLEngine::AESearchedWhenClause;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

// Builds one branch value on demand. The case table exists before any store does, so it holds
// factories rather than nodes, and each case runs them against its own store. An empty function
// stands for a CASE without ELSE.
typedef std::function<SharedPtr<AEValueExpr>(InferenceStore&)> SearchedCaseValue;

// WHEN TRUE THEN <result> for each result, in order.
AutoPtr<AEValueList> SearchedCaseClauses(const std::vector<SharedPtr<AEValueExpr>>& in_results)
{
    // Conditions are all TRUE because only the results matter to typing. An empty input gives an
    // empty list, not a null one.
    AutoPtr<AEValueList> clauses(new AEValueList());
    for (const SharedPtr<AEValueExpr>& result : in_results)
    {
        // The result pointer is copied, so the caller's vector keeps its share of the node after
        // the clause has taken one.
        clauses->AddNode(SharedPtr<AEValueExpr>(
            new AESearchedWhenClause(AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEBooleanTrue()),
                                     SharedPtr<AEValueExpr>(result))));
    }
    return clauses;
}

// Unions INTEGER with INTEGER into BIGINT and names the merged column "merged"; everything
// else it leaves to the engine.
class SearchedCaseUnionHandler : public SQLEngine::DSIExtCoercionHandler
{
public:
    // Answers for a single pair of types. An empty return means no opinion, and the engine's own
    // rule then decides that pair.
    AutoPtr<Support::SqlTypeMetadata> CoerceUnionType(const Support::SqlTypeMetadata& in_left,
                                                      const Support::SqlTypeMetadata& in_right, uint32_t,
                                                      uint32_t) override
    {
        // Counted before the type check, so pairs the handler declines are included.
        ++m_unions;
        if ((SQL_INTEGER == in_left.GetSqlType()) && (SQL_INTEGER == in_right.GetSqlType()))
        {
            return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT);
        }
        return AutoPtr<Support::SqlTypeMetadata>();
    }

    // Edits the merged column in place; neither input column is consulted.
    void CoerceUnionColumnMetadata(const DSI::DSIColumnMetadata&, const DSI::DSIColumnMetadata&,
                                   DSI::DSIColumnMetadata& io_result) override
    {
        // Leaves a mark that the test can read back through GetSearchable, which shows that this
        // hook ran and that its change reached the node.
        io_result.m_searchable = 0;
    }

    int m_unions = 0;
};

TEST(AESearchedCaseTest, TheResultIsTypedByTheUnionOfTheNonNullBranches)
{
    struct Case
    {
        // Serves only as the trace label on failure. It is not parsed: the node is built from
        // m_results and m_else, and the c and d conditions in the text become TRUE.
        const char* m_sql;
        std::vector<SearchedCaseValue> m_results;
        SearchedCaseValue m_else;
        const char* m_type;
        uint32_t m_columnSize;
        // Compared with IsNullable, which has three outcomes here: 0 for the two ID columns, 1 for
        // the other rows made of columns, and 2 for the rows built only from literals.
        int32_t m_nullable;
    };
    // NULL branches add no type of their own: NULL with 'abc' stays SQL_CHAR(3), and INTEGER,
    // NULL, BIGINT gives SQL_BIGINT. When every branch is NULL there is nothing to union, and the
    // expected type is SQL_WCHAR(1). Otherwise the result must hold both sides, so VARCHAR(20)
    // with a DEPTS.TITLE column widens to VARCHAR(30), and 1 with 2.5 keeps one decimal place.
    const Case kCases[] = {
        {"CASE WHEN c THEN 1 WHEN d THEN 2.5 END",
         {[](InferenceStore&) { return InferenceStore::Num("1"); },
          [](InferenceStore&) { return InferenceStore::Num("2.5"); }},
         nullptr,
         "SQL_DECIMAL(38,1)",
         38,
         2},
        {"CASE WHEN c THEN NULL ELSE 'abc' END",
         {[](InferenceStore&) { return InferenceStore::Null(); }},
         [](InferenceStore&) { return InferenceStore::Str("abc"); },
         "SQL_CHAR(3) octets 0",
         3,
         2},
        {"CASE WHEN c THEN NULL ELSE NULL END",
         {[](InferenceStore&) { return InferenceStore::Null(); }},
         [](InferenceStore&) { return InferenceStore::Null(); },
         "SQL_WCHAR(1) octets 1",
         1,
         2},
        {"CASE WHEN c THEN PEOPLE.NAME END",
         {[](InferenceStore& s) { return s.Col("PEOPLE.NAME"); }},
         nullptr,
         "SQL_VARCHAR(20) octets 0",
         20,
         1},
        {"CASE WHEN c THEN PEOPLE.NAME ELSE DEPTS.TITLE END",
         {[](InferenceStore& s) { return s.Col("PEOPLE.NAME"); }},
         [](InferenceStore& s) { return s.Col("DEPTS.TITLE"); },
         "SQL_VARCHAR(30) octets 120",
         30,
         1},
        {"CASE WHEN c THEN PEOPLE.ID ELSE DEPTS.DEPT_ID END",
         {[](InferenceStore& s) { return s.Col("PEOPLE.ID"); }},
         [](InferenceStore& s) { return s.Col("DEPTS.DEPT_ID"); },
         "SQL_INTEGER",
         10,
         0},
        {"CASE WHEN c THEN PEOPLE.ID WHEN d THEN NULL ELSE NUMBERS.BI END",
         {[](InferenceStore& s) { return s.Col("PEOPLE.ID"); },
          [](InferenceStore&) { return InferenceStore::Null(); }},
         [](InferenceStore& s) { return s.Col("NUMBERS.BI"); },
         "SQL_BIGINT",
         19,
         1},
        {"CASE WHEN c THEN PEOPLE.ID ELSE DEPTS.BUDGET END",
         {[](InferenceStore& s) { return s.Col("PEOPLE.ID"); }},
         [](InferenceStore& s) { return s.Col("DEPTS.BUDGET"); },
         "SQL_DECIMAL(12,2)",
         12,
         1},
        {"CASE WHEN c THEN TEXTS.V ELSE TEXTS.WV END",
         {[](InferenceStore& s) { return s.Col("TEXTS.V"); }},
         [](InferenceStore& s) { return s.Col("TEXTS.WV"); },
         "SQL_WVARCHAR(40) octets 160",
         40,
         1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        InferenceStore store(AETestSourceDir());
        std::vector<SharedPtr<AEValueExpr>> results;
        for (const SearchedCaseValue& make : c.m_results)
        {
            results.push_back(make(store));
        }
        // A missing ELSE is passed as a null pointer, which the constructor accepts, unlike a null
        // WHEN list.
        AESearchedCase node(SearchedCaseClauses(results),
                            c.m_else ? c.m_else(store) : SharedPtr<AEValueExpr>(), store.Handler());
        EXPECT_EQ(c.m_type, TypeText(node.GetMetadata()));
        EXPECT_EQ(c.m_columnSize, node.GetColumnSize());
        EXPECT_EQ(c.m_nullable, node.IsNullable());
        EXPECT_TRUE(node.IsUnnamed());
        // The whole WHEN list is one child, however many clauses it has, and an ELSE is the
        // second. A CASE with two WHENs and no ELSE therefore counts 1.
        EXPECT_EQ(c.m_else ? 2u : 1u, node.GetChildCount());
    }
}

TEST(AESearchedCaseTest, BranchesWithoutACommonTypeAreNamedInTheError)
{
    struct Case
    {
        const char* m_sql;
        // Branches in order, the last one being the ELSE. A null entry stands for a NULL literal.
        std::vector<const char*> m_columns;
        // One string listing the types of the non-NULL branches in branch order, repeats included.
        // The second case has four branches, one of them NULL, so three types are listed and
        // SQL_INTEGER appears twice.
        const char* m_param;
    };
    const Case kCases[] = {
        {"CASE WHEN c THEN PEOPLE.ID ELSE MOMENTS.DT END",
         {"PEOPLE.ID", "MOMENTS.DT"},
         "(SQL_INTEGER, SQL_TYPE_DATE)"},
        {"CASE WHEN c THEN PEOPLE.ID WHEN d THEN NULL WHEN e THEN DEPTS.DEPT_ID ELSE MOMENTS.TM END",
         {"PEOPLE.ID", nullptr, "DEPTS.DEPT_ID", "MOMENTS.TM"},
         "(SQL_INTEGER, SQL_INTEGER, SQL_TYPE_TIME)"},
        {"CASE WHEN c THEN TEXTS.BIN ELSE MOMENTS.G END",
         {"TEXTS.BIN", "MOMENTS.G"},
         "(SQL_BINARY, SQL_GUID)"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        InferenceStore store(AETestSourceDir());
        std::vector<SharedPtr<AEValueExpr>> results;
        for (const char* column : c.m_columns)
        {
            results.push_back((nullptr == column) ? InferenceStore::Null() : store.Col(column));
        }
        // Splits off the ELSE, leaving the WHEN results. For the four-entry case that is three
        // clauses and one ELSE.
        SharedPtr<AEValueExpr> elseClause = results.back();
        results.pop_back();
        // The node is built inside the lambda because the error comes from its constructor; no
        // node exists afterwards to inspect.
        AEAlgebraTest::CaughtAlgebraError caught = AEAlgebraTest::CatchAlgebraError(
            [&] { AESearchedCase node(SearchedCaseClauses(results), elseClause, store.Handler()); });
        EXPECT_EQ("IncompatibleCaseResultTypes", caught.m_key);
        EXPECT_EQ(std::vector<std::string>({c.m_param}), caught.m_params);
        EXPECT_EQ("42000", caught.m_sqlState);
    }
}

TEST(AESearchedCaseTest, TheCoercionHandlerHasTheFirstWordOnTheResult)
{
    InferenceStore store(AETestSourceDir());
    // Declared before the node and passed by address, so it outlives the node that was given it.
    SearchedCaseUnionHandler handler;
    AESearchedCase node(SearchedCaseClauses({store.Col("PEOPLE.ID"), store.Col("PEOPLE.DEPT_ID")}),
                        store.Col("NUMBERS.SI"), &handler);
    // Three branches are merged pairwise, which takes two unions: the two INTEGER columns first,
    // then that result with the SMALLINT of the ELSE.
    EXPECT_EQ(2, handler.m_unions);
    // INTEGER with INTEGER is the handler's BIGINT; BIGINT with SMALLINT the engine's.
    EXPECT_EQ("SQL_BIGINT", TypeText(node.GetMetadata()));
    EXPECT_EQ(0, node.GetSearchable());
}

TEST(AESearchedCaseTest, PartsAreTakenAndSetOnlyWhereTheShapeAllows)
{
    InferenceStore store(AETestSourceDir());
    // The handler may be null; typing then rests on the engine's rules alone. The steps below
    // share this node, and each relies on the state the previous one left.
    AESearchedCase node(SearchedCaseClauses({store.Col("PEOPLE.AGE")}), SharedPtr<AEValueExpr>(), nullptr);
    EXPECT_EQ("SQL_SMALLINT", TypeText(node.GetMetadata()));
    EXPECT_FALSE(node.HasElseClause());
    // With no ELSE, both reading and taking it raise an error instead of returning null.
    EXPECT_EQ("InvalidOperation", AEAlgebraTest::CatchAlgebraError([&] { node.GetElseClause(); }).m_key);
    EXPECT_EQ("InvalidOperation", AEAlgebraTest::CatchAlgebraError([&] { node.TakeElseClause(); }).m_key);
    // Only index 0, the WHEN list, is valid while there is no ELSE.
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError([&] { node.GetChild(1); }).m_key);
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError([&] { node.SetElseClause(SharedPtr<AEValueExpr>()); }).m_key);

    // An ELSE set later types the node again.
    node.SetElseClause(store.Col("PEOPLE.ID"));
    // The SMALLINT branch united with the new INTEGER one gives INTEGER.
    EXPECT_EQ("SQL_INTEGER", TypeText(node.GetMetadata()));
    EXPECT_EQ(2u, node.GetChildCount());
    EXPECT_EQ(&node, node.GetElseClause()->GetParent());
    // An ELSE already in place cannot be overwritten.
    AEAlgebraTest::CaughtAlgebraError twice =
        AEAlgebraTest::CatchAlgebraError([&] { node.SetElseClause(store.Col("PEOPLE.AGE")); });
    EXPECT_EQ("InvalidOperation", twice.m_key);
    // Fatal on mismatch, because the next lines index into the vector.
    ASSERT_EQ(3u, twice.m_params.size());
    EXPECT_EQ("SetElseClause", twice.m_params[0]);
    EXPECT_EQ("AETree/Value/AESearchedCase", twice.m_params[1]);
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError([&] { node.GetChild(2); }).m_key);

    // A list taken and replaced by another.
    AutoPtr<AEValueList> taken = node.TakeWhenClauseList();
    EXPECT_EQ(nullptr, node.GetWhenClauseList());
    EXPECT_EQ("InvalidOperation", AEAlgebraTest::CatchAlgebraError([&] { node.TakeWhenClauseList(); }).m_key);
    node.SetWhenClauseList(SearchedCaseClauses({store.Col("NUMBERS.D")}));
    // The new DOUBLE branch is united with the INTEGER ELSE still held by the node, so replacing
    // the list types the node again as well.
    EXPECT_EQ("SQL_DOUBLE", TypeText(node.GetMetadata()));
    // The slot is filled again, so even the node's former list is refused.
    EXPECT_EQ("InvalidOperation",
              AEAlgebraTest::CatchAlgebraError([&] { node.SetWhenClauseList(std::move(taken)); }).m_key);
}

TEST(AESearchedCaseTest, CopiesAreWholeAndOutliveTheirSource)
{
    InferenceStore store(AETestSourceDir());
    AutoPtr<AESearchedCase> node(new AESearchedCase(SearchedCaseClauses({store.Col("PEOPLE.NAME")}),
                                                    store.Col("DEPTS.TITLE"), store.Handler()));
    node->SetName(varav_wstring("label"));
    AutoPtr<AENode> copy(node->Clone());
    // Must come before the source is cleared, since it needs both trees.
    EXPECT_TRUE(node->IsEquivalent(copy.Get()));
    // Drops the source so that the checks below depend on the copy alone. The store stays alive
    // throughout.
    node.Clear();
    // Borrowed from copy, which keeps ownership.
    AESearchedCase* clone = copy->GetAsValueExpr()->GetAsSearchedCase();
    EXPECT_EQ("SQL_VARCHAR(30) octets 120", TypeText(clone->GetMetadata()));
    EXPECT_EQ("label", AEAlgebraTest::NameOf(clone));
    // Parent links must lead to the clone and not back to the source node.
    EXPECT_EQ(clone, clone->GetWhenClauseList()->GetParent());
    EXPECT_EQ(clone, clone->GetElseClause()->GetParent());
    AESearchedWhenClause* clause = clone->GetWhenClauseList()->GetElement(0)->GetAsSearchedWhenClause();
    // The clause keeps its own branch type, VARCHAR(20), while the CASE around it has the united
    // VARCHAR(30).
    EXPECT_EQ("SQL_VARCHAR(20) octets 0", TypeText(clause->GetMetadata()));
    EXPECT_EQ(clause, clause->GetCondition()->GetParent());
    EXPECT_EQ(SQLEngine::AE_NT_SEARCHED_WHEN_CLAUSE, clause->GetNodeType());
    EXPECT_EQ("AESearchedWhenClause", clause->GetLogString().GetAsUTF8());
    EXPECT_EQ("AESearchedCase", clone->GetLogString().GetAsUTF8());
}

TEST(AESearchedCaseTest, AClauseNeedsBothItsParts)
{
    // Each of the three constructions leaves out exactly one required part and supplies the
    // others, so the error can only stem from that part. Here it is the condition.
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError(
                                     [] {
                                         AESearchedWhenClause clause(AutoPtr<SQLEngine::AEBooleanExpr>(),
                                                                     InferenceStore::Num("1"));
                                     })
                                     .m_key);
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError(
                                     []
                                     {
                                         // The condition is present and the result is a null
                                         // pointer, which differs from a NULL literal: that is a
                                         // real node and is accepted as a branch.
                                         AESearchedWhenClause clause(AutoPtr<SQLEngine::AEBooleanExpr>(
                                                                         new SQLEngine::AEBooleanTrue()),
                                                                     SharedPtr<AEValueExpr>());
                                     })
                                     .m_key);
    // An ELSE alone does not make a CASE; the WHEN list is required.
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError(
                  [] { AESearchedCase node(AutoPtr<AEValueList>(), InferenceStore::Num("1"), nullptr); })
                  .m_key);
}

} // namespace
} // namespace AEInferenceTest
} // namespace Tests
} // namespace Varav
