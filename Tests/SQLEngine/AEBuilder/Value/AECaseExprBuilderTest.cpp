// CASE, COALESCE and NULLIF: the statements of AECaseCases.h prepared against the seeded store,
// each argument of COALESCE and NULLIF held once, the data engine's coercion handler, the shapes
// of parse trees the parser never makes, and CASE nested as deep as the parser allows on a small
// stack, in a tree that grows linearly with the nesting.
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/Value/AECaseCases.h"
#include "AEBuilder/Value/AEValueBuilderFixture.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"
#include "Parser/HandBuiltTree.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AECaseExprBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEWhenClauseListBuilder.h"
#include "SQLEngine/AEManipulator/AETreeSearcher.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Value/AECoalesce.h"
#include "SQLEngine/AETree/Value/AENullIf.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

using SQLEngine::AEValueExpr;
using SQLEngine::PSParseNode;

// The harnesses in this file that prepare SQL load this one seed, so the column types and NOT NULL
// marks expected in AECaseCases.h hold only as long as the seed's tables keep theirs.
std::string CaseSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

TEST(AECaseExprBuilderTest, CaseFormsBuildTheirTreesAndTypes)
{
    // One harness prepares the whole table of cases in turn, so a refused statement must leave it
    // fit to prepare the next one.
    AEBuildHarness harness(CaseSeed());
    for (const AECaseCase& c : kAECaseCases)
    {
        // The cases share the expectations below, so the trace is what tells which statement a
        // failure belongs to.
        SCOPED_TRACE(c.m_sql);
        const std::string text = harness.Prepare(c.m_sql);
        // A position of 0 means the expected text begins with the word error. A refusal has no
        // outline and no column line, so it is compared whole and the split below is skipped.
        if (0 == std::string(c.m_result).find("error "))
        {
            EXPECT_EQ(c.m_result, text);
            continue;
        }
        // A prepared statement comes back as its outline followed by one line of result columns
        // that starts with "=> ", and this marker is where the two are parted.
        const std::string::size_type columns = text.find("=> ");
        // The assertion must come before the arithmetic below: npos + 3 wraps round to 2, and the
        // last comparison would then run on the text from its third character instead of on the
        // columns.
        ASSERT_NE(std::string::npos, columns) << text;
        if (nullptr != c.m_outline)
        {
            // The piece ends just before the marker, so it keeps the newline of the last outline
            // line, and the pinned outlines must end with one too.
            EXPECT_EQ(c.m_outline, text.substr(0, columns));
        }
        // Adding 3 steps over "=> ". The dump ends the column line with a newline that the table
        // leaves out, so "EXPR_1 SMALLINT(5)" is compared as that text plus a newline.
        EXPECT_EQ(std::string(c.m_result) + "\n", text.substr(columns + 3));
    }
}

// Every built CASE validates, and its copy outlines as the original does.
TEST(AECaseExprBuilderTest, BuiltCasesValidateAndCopy)
{
    AEBuildHarness harness(CaseSeed());
    for (const AECaseCase& c : kAECaseCases)
    {
        // A refused statement yields no tree to validate or copy. The refusals themselves are
        // checked by the test above.
        if (0 == std::string(c.m_result).find("error "))
        {
            continue;
        }
        SCOPED_TRACE(c.m_sql);
        // The list owns the statement, and the pointer taken from it is only borrowed, so the list
        // has to stay alive until the last comparison.
        Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(c.m_sql);
        SQLEngine::AEStatement* statement = statements->GetStatement(0);
        // No expectation surrounds this call, so an exception escaping from it is what fails the
        // test.
        statement->Validate();
        Support::AutoPtr<SQLEngine::AENode> copy(statement->Clone());
        // The dump ends with the result columns, so this compares the copy's names, types and
        // nullability as well as the shape of its tree.
        EXPECT_EQ(AEBuildTreeDump(statement), AEBuildTreeDump(copy.Get()));
    }
}

// The nodes of a tree.
size_t CaseCountNodes(SQLEngine::AENode* in_root)
{
    size_t count = 0;
    // The walk includes the root. NULLIF(AGE + 1, 5) counts 8: the NULLIF, its comparison, two
    // operand lists, the addition, the column AGE and the literals 1 and 5.
    for (SQLEngine::AETreeWalker walker(in_root); walker.HasMore(); walker.GetNext())
    {
        ++count;
    }
    return count;
}

// COALESCE holds each argument once, in its list; NULLIF holds the comparison of its two
// arguments and gives the comparison's first operand: no argument is built twice.
TEST(AECaseExprBuilderTest, CoalesceAndNullIfHoldEachArgumentOnce)
{
    AEBuildHarness harness(CaseSeed());
    Support::AutoPtr<SQLEngine::AEStatements> statements =
        harness.Build("SELECT COALESCE(AGE, DEPT_ID, ID + 1), NULLIF(AGE + 1, 5) FROM PEOPLE");
    // The search returns a node inside the statement's tree, not a copy, so it is valid only while
    // the statements above live.
    SQLEngine::AENode* coalesceNode =
        SQLEngine::AETreeSearcher::FindSubTreeOfType(statements->GetStatement(0), SQLEngine::AE_NT_COALESCE);
    ASSERT_NE(nullptr, coalesceNode);
    SQLEngine::AECoalesce* coalesce = coalesceNode->GetAsValueExpr()->GetAsCoalesce();
    // The single child is the argument list. The three arguments hang under that list, not
    // directly under the COALESCE.
    ASSERT_EQ(1u, coalesce->GetChildCount());
    ASSERT_EQ(3u, coalesce->GetArguments()->GetChildCount());
    // The third argument is the only addition, so finding it at index 2 also shows that the list
    // keeps the written order.
    EXPECT_EQ(SQLEngine::AE_NT_ADD, coalesce->GetArguments()->GetElement(2)->GetNodeType());
    // The link back up must be right as well as the link down, since code that climbs from an
    // argument relies on it.
    EXPECT_EQ(coalesce, coalesce->GetArguments()->GetParent());

    SQLEngine::AENode* nullIfNode =
        SQLEngine::AETreeSearcher::FindSubTreeOfType(statements->GetStatement(0), SQLEngine::AE_NT_NULLIF);
    ASSERT_NE(nullptr, nullIfNode);
    SQLEngine::AENullIf* nullIf = nullIfNode->GetAsValueExpr()->GetAsNullIf();
    ASSERT_EQ(1u, nullIf->GetChildCount());
    SQLEngine::AEComparison* equal = nullIf->GetComparison();
    EXPECT_EQ(SQLEngine::SE_COMP_EQUAL, equal->GetComparisonOp());
    // This compares addresses, not contents: the value of the NULLIF has to be the very node under
    // the comparison. An equal copy would fail here.
    EXPECT_EQ(equal->GetLeftOperand()->GetElement(0), nullIf->GetValue());
    EXPECT_EQ(SQLEngine::AE_NT_ADD, nullIf->GetValue()->GetNodeType());
    // AGE + 1 and 5 under the comparison, nothing more.
    EXPECT_EQ(8u, CaseCountNodes(nullIf));
}

// A handler that unites SMALLINT and WCHAR branches into WVARCHAR(30), and defers otherwise.
class CaseUnitingHandler : public SQLEngine::DSIExtCoercionHandler
{
public:
    // The branches arrive in the order they are written, so the pair is tested both ways round. In
    // the statement below, the first CASE gives SMALLINT then WCHAR and the second gives WCHAR
    // then SMALLINT.
    Support::AutoPtr<Support::SqlTypeMetadata> CoerceUnionType(const Support::SqlTypeMetadata& in_left,
                                                               const Support::SqlTypeMetadata& in_right,
                                                               uint32_t in_leftSize, uint32_t in_rightSize) override
    {
        const bool unites = ((SQL_SMALLINT == in_left.GetSqlType()) && (SQL_WCHAR == in_right.GetSqlType())) ||
                            ((SQL_WCHAR == in_left.GetSqlType()) && (SQL_SMALLINT == in_right.GetSqlType()));
        if (!unites)
        {
            // Handing the pair to the base class leaves the decision to the engine's own rule,
            // which is how NAME and CITY still come out as VARCHAR(20).
            return SQLEngine::DSIExtCoercionHandler::CoerceUnionType(in_left, in_right, in_leftSize, in_rightSize);
        }
        Support::AutoPtr<Support::SqlTypeMetadata> united =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_WVARCHAR);
        // The fixed length ignores both incoming sizes. A 30 in the result can therefore be told
        // from a length worked out from the branches, which are much shorter.
        united->SetLengthOrIntervalPrecision(30);
        return united;
    }
};

class CaseUnitingProvider : public SQLEngine::DSIExtCustomBehaviorProvider
{
public:
    void InitializeCoercionHandler() override
    {
        // The provider takes over the handler through the AutoPtr, so nothing here has to delete
        // it.
        SetCoercionHandler(Support::AutoPtr<SQLEngine::ICoercionHandler>(new CaseUnitingHandler()));
    }
};

// The seeded store's engine with the uniting handler, keeping what it built.
class CaseUnitingEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    CaseUnitingEngine(DSI::IStatement* in_statement, std::shared_ptr<const TestStore::TestStoreSeed> in_seed)
        : TestStore::TestStoreSqlDataEngine(in_statement, std::move(in_seed), TestStore::TestStoreSwitches(), {},
                                            false, TestStore::TestStoreTypeInfoFactory())
    {
    }

    // This override is the way the handler gets into a preparation: the engine is asked for its
    // provider, and the provider then installs the handler.
    Support::AutoPtr<SQLEngine::DSIExtCustomBehaviorProvider> CreateCustomBehaviorProvider() override
    {
        return Support::AutoPtr<SQLEngine::DSIExtCustomBehaviorProvider>(new CaseUnitingProvider());
    }

    Support::AutoPtr<DSI::IQueryExecutor> CreateQueryExecutor(Support::AutoPtr<SQLEngine::AEStatements> in_statements) override
    {
        // Preparing ends by handing over the finished tree. Keeping it here lets the test read it,
        // and the empty executor returned is enough because nothing is run.
        m_statements = std::move(in_statements);
        return Support::AutoPtr<DSI::IQueryExecutor>();
    }

    // This is filled only when a preparation gets as far as asking for an executor, so the test
    // checks it before reading from it.
    Support::AutoPtr<SQLEngine::AEStatements> m_statements;
};

// The data engine's coercion handler decides first; the engine's own union rule only when it
// defers.
TEST(AECaseExprBuilderTest, TheDataEnginesCoercionHandlerUnitesTheBranchesFirst)
{
    // The first three columns mix SMALLINT with WCHAR: as a searched CASE, as a simple CASE in
    // reverse order, and as a COALESCE. The fourth mixes two types the handler does not claim.
    const char* const kSql = "SELECT CASE WHEN ID = 1 THEN 1 ELSE 'a' END, "
                             "CASE ID WHEN 1 THEN 'a' ELSE 2 END, COALESCE(AGE, 'x'), "
                             "CASE WHEN ID = 1 THEN NAME ELSE CITY END FROM PEOPLE";
    AEBuildHarness plain(CaseSeed());
    // The stock engine refuses the same text, which shows that the types found below come from the
    // handler and not from the built-in rule.
    EXPECT_EQ("error IncompatibleCaseResultTypes 42000: (SQL_SMALLINT, SQL_WCHAR)", plain.Prepare(kSql));

    AEBuildOptions options;
    // The connection is made before the statement and the statement before the engine, because
    // each is passed to the next. They are destroyed in the opposite order.
    AEBuildConnection connection(options);
    AEBuildStatement statement(&connection);
    CaseUnitingEngine engine(&statement, TestStore::TestStoreSeedLoader::Load(CaseSeed()));
    engine.PrepareQuery(Support::varav_wstring(kSql));
    ASSERT_FALSE(engine.m_statements.IsNull());
    const std::string dump = AEBuildTreeDump(engine.m_statements->GetStatement(0));
    // Only the column line is compared. The three mixed columns take the handler's WVARCHAR(30),
    // while the fourth keeps the type of the engine's union rule.
    EXPECT_EQ("=> EXPR_1 WVARCHAR(30); EXPR_2 WVARCHAR(30); EXPR_3 WVARCHAR(30); EXPR_4 VARCHAR(20)\n",
              dump.substr(dump.find("=> ")));
}

// Hand-built shapes the parser never makes; each is refused as an invalid parse tree (or an
// invalid operation where a leaf stands for an ELSE clause) and leaves nothing behind.
TEST(AECaseExprBuilderTest, MalformedCaseTreesAreRefused)
{
    using namespace SQLEngine;
    // The nodes in the table below are made through this object and the lambdas hold it by
    // reference, so it is declared before them and outlives them.
    HandBuiltTree tree;
    // The condition 1 = 1 is well formed, so a refusal is down to the defect that the row names
    // and not to the WHEN clause around it.
    auto when = [&](PSParseNode* in_value) {
        return tree.NT(PS_NT_SEARCHED_WHEN_CLAUSE,
                       {tree.NT(PS_NT_EQUALS_OP, {tree.Num("1"), tree.Num("1")}), in_value});
    };
    auto simpleWhen = [&](PSParseNode* in_value) {
        return tree.NT(PS_NT_SIMPLE_WHEN_CLAUSE, {tree.Num("1"), in_value});
    };
    auto row = [&](PSParseNode* in_value) { return tree.NT(PS_NT_ROW_VALUE_LIST, {in_value}); };
    struct Case
    {
        const char* m_name;
        PSParseNode* m_node;
        const char* m_error;
    };
    // The rows vary a fixed layout. A searched CASE holds a WHEN list and an ELSE slot, and a
    // simple CASE holds its operand in front of those two. The slot is present even without an
    // ELSE, as a null node, so leaving it out is itself malformed.
    const Case kCases[] = {
        {"not a CASE", tree.NT(PS_NT_AND), "InvalidParseTree"},
        {"a leaf", tree.Num("1"), "InvalidParseTree"},
        {"searched CASE without ELSE slot",
         tree.NT(PS_NT_SEARCHED_CASE, {tree.NT(PS_NT_SEARCHED_WHEN_CLAUSE_LIST, {when(tree.Num("2"))})}),
         "InvalidParseTree"},
        {"searched CASE over a simple WHEN list",
         tree.NT(PS_NT_SEARCHED_CASE, {tree.NT(PS_NT_SIMPLE_WHEN_CLAUSE_LIST, {simpleWhen(tree.Num("2"))}),
                                       tree.Null()}),
         "InvalidParseTree"},
        {"searched CASE over a null WHEN list", tree.NT(PS_NT_SEARCHED_CASE, {tree.Null(), tree.Null()}),
         "InvalidParseTree"},
        {"simple CASE over a searched WHEN list",
         tree.NT(PS_NT_SIMPLE_CASE,
                 {tree.Num("1"), tree.NT(PS_NT_SEARCHED_WHEN_CLAUSE_LIST, {when(tree.Num("2"))}), tree.Null()}),
         "InvalidParseTree"},
        {"simple WHEN in a searched list",
         tree.NT(PS_NT_SEARCHED_CASE,
                 {tree.NT(PS_NT_SEARCHED_WHEN_CLAUSE_LIST, {when(tree.Num("2")), simpleWhen(tree.Num("3"))}),
                  tree.Null()}),
         "InvalidParseTree"},
        {"WHEN clause of one child",
         tree.NT(PS_NT_SEARCHED_CASE,
                 {tree.NT(PS_NT_SEARCHED_WHEN_CLAUSE_LIST,
                          {tree.NT(PS_NT_SEARCHED_WHEN_CLAUSE, {tree.NT(PS_NT_EQUALS_OP, {tree.Num("1"), tree.Num("1")})})}),
                  tree.Null()}),
         "InvalidParseTree"},
        {"simple WHEN clause of three children",
         tree.NT(PS_NT_SIMPLE_CASE,
                 {tree.Num("1"),
                  tree.NT(PS_NT_SIMPLE_WHEN_CLAUSE_LIST,
                          {tree.NT(PS_NT_SIMPLE_WHEN_CLAUSE, {tree.Num("1"), tree.Num("2"), tree.Num("3")})}),
                  tree.Null()}),
         "InvalidParseTree"},
        {"ELSE clause of two children",
         tree.NT(PS_NT_SEARCHED_CASE, {tree.NT(PS_NT_SEARCHED_WHEN_CLAUSE_LIST, {when(tree.Num("2"))}),
                                       tree.NT(PS_NT_ELSE_CLAUSE, {tree.Num("3"), tree.Num("4")})}),
         "InvalidParseTree"},
        {"simple CASE with a bare ELSE expression",
         tree.NT(PS_NT_SIMPLE_CASE,
                 {tree.Num("1"), tree.NT(PS_NT_SIMPLE_WHEN_CLAUSE_LIST, {simpleWhen(tree.Num("2"))}),
                  tree.NT(PS_NT_BINARY_PLUS_SIGN, {tree.Num("3"), tree.Num("4")})}),
         "InvalidParseTree"},
        {"simple CASE with a leaf for ELSE",
         tree.NT(PS_NT_SIMPLE_CASE,
                 {tree.Num("1"), tree.NT(PS_NT_SIMPLE_WHEN_CLAUSE_LIST, {simpleWhen(tree.Num("2"))}),
                  tree.Num("3")}),
         "InvalidOperation"},
        {"simple CASE without operand",
         tree.NT(PS_NT_SIMPLE_CASE,
                 {tree.NT(PS_NT_SIMPLE_WHEN_CLAUSE_LIST, {simpleWhen(tree.Num("2"))}), tree.Null()}),
         "InvalidParseTree"},
        {"COALESCE without list", tree.NT(PS_NT_COALESCE), "InvalidParseTree"},
        {"COALESCE over an empty list", tree.NT(PS_NT_COALESCE, {tree.NT(PS_NT_COALESCE_LIST)}),
         "InvalidParseTree"},
        {"COALESCE argument of two values",
         tree.NT(PS_NT_COALESCE,
                 {tree.NT(PS_NT_COALESCE_LIST,
                          {row(tree.Num("1")), tree.NT(PS_NT_ROW_VALUE_LIST, {tree.Num("2"), tree.Num("3")})})}),
         "InvalidParseTree"},
        {"NULLIF of one argument", tree.NT(PS_NT_NULLIF, {row(tree.Num("1"))}), "InvalidParseTree"},
        {"NULLIF over a null argument", tree.NT(PS_NT_NULLIF, {row(tree.Num("1")), tree.Null()}),
         "InvalidParseTree"},
    };
    AEAlgebraTest::AEValueBuilderStore store(SQL_IC_MIXED);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // Each shape gets a new scope and builder, so what one refusal leaves in them cannot
        // change the outcome of the next. Only the store is shared.
        SQLEngine::AEQueryScope scope(&store.Store().Engine());
        scope.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
        SQLEngine::AECaseExprBuilder builder(&scope);
        // Only the key of the error is compared, so its parameters are not pinned by this table.
        EXPECT_EQ(c.m_error, AEAlgebraTest::CatchAlgebraError([&] { builder.Build(c.m_node); }).m_key);
    }
    SQLEngine::AEQueryScope scope(&store.Store().Engine());
    SQLEngine::AECaseExprBuilder caseBuilder(&scope);
    // A null pointer is the caller's mistake and not a bad tree, hence a different key from the
    // one for a node of the wrong type.
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError([&] { caseBuilder.Build(nullptr); }).m_key);
    // The list builder is also called directly, since through a CASE it would not be reached with
    // a null node.
    SQLEngine::AEWhenClauseListBuilder listBuilder(&scope);
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError([&] { listBuilder.Build(nullptr); }).m_key);
    EXPECT_EQ("InvalidParseTree",
              AEAlgebraTest::CatchAlgebraError([&] { listBuilder.Build(tree.NT(PS_NT_ELSE_CLAUSE)); }).m_key);
    // Here the constructor itself must throw, so a builder without a scope never comes to exist.
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError([&] { SQLEngine::AECaseExprBuilder none(nullptr); }).m_key);
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError([&] { SQLEngine::AEWhenClauseListBuilder none(nullptr); }).m_key);
}

// CASE forms nested in each of their parts.
struct CaseNestingCase
{
    const char* m_name;
    // Takes the number of levels and returns a complete statement nested that deep.
    std::function<std::string(int)> m_make;
};

// Appends the text in_count times; a count of zero gives an empty string. Repeating " END" twice
// gives " END END".
std::string CaseRepeat(const std::string& in_text, int in_count)
{
    std::string text;
    for (int i = 0; i < in_count; ++i)
    {
        text += in_text;
    }
    return text;
}

// Each entry repeats an opening and a closing text equally often around a core. Two levels of the
// first give SELECT CASE WHEN ID = 1 THEN CASE WHEN ID = 1 THEN AGE END END FROM PEOPLE.
const CaseNestingCase kCaseNestingCases[] = {
    {"CASE in THEN",
     [](int in_levels) {
         return "SELECT " + CaseRepeat("CASE WHEN ID = 1 THEN ", in_levels) + "AGE" + CaseRepeat(" END", in_levels) +
                " FROM PEOPLE";
     }},
    {"CASE in ELSE",
     [](int in_levels) {
         return "SELECT " + CaseRepeat("CASE WHEN ID = 1 THEN 1 ELSE ", in_levels) + "AGE" +
                CaseRepeat(" END", in_levels) + " FROM PEOPLE";
     }},
    {"CASE in a WHEN condition",
     [](int in_levels) {
         // Each level closes with "= 1", which turns the CASE back into a condition so that it can
         // stand in the WHEN of the next level out.
         return "SELECT ID FROM PEOPLE WHERE " + CaseRepeat("CASE WHEN ", in_levels) + "ID = 1" +
                CaseRepeat(" THEN 1 ELSE 0 END = 1", in_levels);
     }},
    {"simple CASE operand",
     [](int in_levels) {
         return "SELECT " + CaseRepeat("CASE ", in_levels) + "AGE" + CaseRepeat(" WHEN 1 THEN 2 END", in_levels) +
                " FROM PEOPLE";
     }},
    {"COALESCE",
     [](int in_levels) {
         return "SELECT " + CaseRepeat("COALESCE(AGE, ", in_levels) + "1" + CaseRepeat(")", in_levels) +
                " FROM PEOPLE";
     }},
    {"NULLIF",
     [](int in_levels) {
         return "SELECT " + CaseRepeat("NULLIF(", in_levels) + "AGE" + CaseRepeat(", 1)", in_levels) +
                " FROM PEOPLE";
     }},
};

// Tells only whether the parser took the text. A statement refused later, for instance as nested
// too deeply, still counts as parsed, so the search below finds the parser's limit and not the
// builder's.
bool CaseParses(AEBuildHarness& io_harness, const std::string& in_sql)
{
    return std::string::npos == io_harness.Prepare(in_sql).find("error ParsingFailure ");
}

TEST(AECaseExprBuilderTest, DeeplyNestedCaseBuildsOrIsRefusedOnASmallStack)
{
    AEBuildHarness harness(CaseSeed());
    for (const CaseNestingCase& c : kCaseNestingCases)
    {
        SCOPED_TRACE(c.m_name);
        int accepted = 1;
        int refused = 4096;
        // The two ends are tested first because the search relies on them: the lower depth must
        // parse and the upper one must not.
        ASSERT_TRUE(CaseParses(harness, c.m_make(accepted)));
        ASSERT_FALSE(CaseParses(harness, c.m_make(refused)));
        // Halves the gap while keeping accepted at a depth that parses and refused at one that
        // does not. The first middle is 1 + 4095 / 2 = 2048, and at most 12 steps leave the two
        // side by side.
        while (refused - accepted > 1)
        {
            // With a gap of at least 2 the middle lies strictly between the ends, so whichever end
            // is moved to it, the gap shrinks and the loop finishes.
            const int middle = accepted + (refused - accepted) / 2;
            (CaseParses(harness, c.m_make(middle)) ? accepted : refused) = middle;
        }
        // Keeps the test meaningful: if the parser gave up after a few levels, the builder would
        // never meet deep nesting.
        EXPECT_LE(50, accepted);
        // Covers an ordinary depth, the two deepest that parse, and the first that does not.
        for (int levels : {accepted / 2, accepted - 1, accepted, accepted + 1})
        {
            SCOPED_TRACE(std::to_string(levels) + " levels");
            const std::string sql = c.m_make(levels);
            std::string outcome;
            const std::string thrown = AEAlgebraTest::RunAlgebraOnSmallStack(
                [&]()
                {
                    // The harness is made inside the function so that parsing and building both
                    // run on the small stack. The outcome is written by reference and read after
                    // the run is over.
                    AEBuildHarness small(CaseSeed());
                    outcome = small.Prepare(sql);
                });
            EXPECT_EQ("", thrown);
            if (levels > accepted)
            {
                // One level past the limit the parser must refuse, and the message is cut to 200
                // characters because a dump this deep is long.
                EXPECT_EQ(0u, outcome.find("error ParsingFailure 42000:")) << outcome.substr(0, 200);
            }
            else if (0 == outcome.find("error "))
            {
                // At a depth the parser takes, the builder may still refuse, but only with this
                // one error. Any other refusal means the nesting was mishandled.
                EXPECT_EQ("error StatementNestedTooDeeply 42000:", outcome) << sql.substr(0, 200);
            }
            else
            {
                EXPECT_EQ(0u, outcome.find("AEQuery\n")) << outcome.substr(0, 200);
            }
        }
    }
}

// COALESCE, NULLIF, IFNULL and CASE nested in their arguments build a tree that grows by the
// same number of nodes at every level, wherever the nesting stands, and build as deep as the
// parser reads them: a tree that doubled at each level (an argument built twice) would have
// 2^40 nodes at forty levels.
TEST(AECaseExprBuilderTest, NestedArgumentsGrowTheTreeLinearly)
{
    struct Case
    {
        // The two texts are put before and after what is nested, once a level, with the column AGE
        // in the middle.
        const char* m_open;
        const char* m_close;
    };
    const Case kCases[] = {
        {"COALESCE(", ", AGE)"},
        {"COALESCE(AGE, ", ")"},
        {"COALESCE(AGE, DEPT_ID, ", ")"},
        {"NULLIF(", ", 1)"},
        {"NULLIF(1, ", ")"},
        {"IFNULL(", ", AGE)"},
        {"CASE WHEN ID = 1 THEN 1 ELSE ", " END"},
        {"COALESCE(NULLIF(", ", 1), IFNULL(AGE, 2))"},
    };
    AEBuildHarness harness(CaseSeed());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_open);
        std::vector<size_t> sizes;
        // Three neighbouring depths give two growth steps to compare. Depths this large make even
        // a small repeated subtree show up.
        for (int levels : {38, 39, 40})
        {
            const std::string sql = "SELECT " + CaseRepeat(c.m_open, levels) + "AGE" +
                                    CaseRepeat(c.m_close, levels) + " FROM PEOPLE";
            Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(sql);
            sizes.push_back(CaseCountNodes(statements->GetStatement(0)));
        }
        // With a fixed number of nodes a level both differences are equal. If the tree doubled,
        // the second would be twice the first.
        EXPECT_EQ(sizes[1] - sizes[0], sizes[2] - sizes[1]);
        EXPECT_GT(sizes[0], 38u);
        // The bounds rule out a tree that drops levels and one that grows evenly but too fast: at
        // forty levels it must have fewer than 480 nodes.
        EXPECT_LT(sizes[2], 40u * 12u);
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
