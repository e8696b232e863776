// The statement and query builders over the seeded store: which roots are built, which are
// refused and how, and the shapes of the statements they make.
#include "AETree/AEAlgebraTestSupport.h"
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryBuilder.h"
#include "SQLEngine/AEBuilder/AEStatementBuilder.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEStatement;
using SQLEngine::AEStatementBuilder;
using SQLEngine::PSNonTerminalParseNode;
using SQLEngine::PSRootParseNode;

// The seeded store with the context of a first statement current, and statements parsed and
// built over it by the statement builder itself.
class StatementBuilderStore
{
public:
    // Loads the seed file and leaves one prepared statement current, which the other methods rely
    // on: Parse reaches its connection through the engine's statement, so nothing can be parsed
    // before this constructor has run.
    StatementBuilderStore()
        : m_harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed")
    {
        m_harness.Prepare("SELECT 1");
    }

    // The pointer is borrowed from m_harness, so builders made with it must not be used after the
    // store is gone.
    SQLEngine::DSIExtSqlDataEngine* Engine() { return &m_harness.Engine(); }

    // Parses with the connection of the engine's current statement, so the text is read under the
    // same connection the builder later works with. The caller owns the returned root and has to
    // keep it for as long as it uses a node taken from it.
    AutoPtr<PSRootParseNode> Parse(const char* in_sql)
    {
        return AutoPtr<PSRootParseNode>(SQLEngine::PSParser::Parse(
            m_harness.Engine().GetStatement()->GetParentConnection(), varav_wstring(in_sql), false));
    }

    // Parses and builds in one go. The parse tree lives only until the return, so the caller gets
    // the statement without its tree; a test that needs the nodes calls Parse itself. A refusal
    // leaves as an exception, which the tests catch around the call.
    AutoPtr<AEStatement> Build(const char* in_sql)
    {
        AutoPtr<PSRootParseNode> root = Parse(in_sql);
        AEStatementBuilder builder(Engine());
        // The builder is given the top node of the parsed statement, not the PSRootParseNode that
        // holds it.
        return builder.Build(root->GetRootNode());
    }

    // Holds the engine and the current statement that Engine and Parse reach into, so it has to
    // live as long as any builder made over the store.
    AEBuildTest::AEBuildHarness m_harness;
};

// Runs each text through the parser and then the statement builder. The expected errors are the
// builder's, so every text here has to be one that the parser accepts.
TEST(AEStatementBuilderTest, StatementsTheEngineDoesNotBuildAreRefused)
{
    struct Case
    {
        const char* m_sql;
        // The message key and the SQLSTATE are compared separately, since one state covers several
        // keys: HYC00 goes with both CreateTableNotSupported and StatementNotSupported.
        const char* m_key;
        const char* m_sqlState;
        // The statement named in the message, where one is.
        const char* m_statement;
    };
    // Definitions reach the DDL builder, which refuses them here because this connection reports no
    // DDL support, and a call needs a procedure the store has; the five kinds the engine never
    // performs are refused as optional features, naming the statement.
    const Case kCases[] = {
        {"CREATE TABLE T9 (A INTEGER)", "CreateTableNotSupported", "HYC00", nullptr},
        {"DROP TABLE T9", "DropTableNotSupported", "HYC00", nullptr},
        {"CREATE INDEX IX9 ON PEOPLE (AGE)", "CreateIndexNotSupported", "HYC00", nullptr},
        {"DROP INDEX IX9 ON PEOPLE", "DropIndexNotSupported", "HYC00", nullptr},
        {"{call SHOW_PEOPLE}", "StoredProcedureNotFound", "HY000", nullptr},
        {"ALTER TABLE PEOPLE ADD COLUMN X9 INTEGER", "StatementNotSupported", "HYC00", "ALTER TABLE"},
        {"CREATE VIEW V9 AS SELECT ID FROM PEOPLE", "StatementNotSupported", "HYC00", "CREATE VIEW"},
        {"DROP VIEW V9 CASCADE", "StatementNotSupported", "HYC00", "DROP VIEW"},
        {"GRANT SELECT ON PEOPLE TO PUBLIC", "StatementNotSupported", "HYC00", "GRANT"},
        {"REVOKE SELECT ON PEOPLE FROM PUBLIC RESTRICT", "StatementNotSupported", "HYC00", "REVOKE"},
    };
    // One store serves all the cases. Each is expected to be refused, so no case may count on
    // something an earlier one created.
    StatementBuilderStore store;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The lambda drops whatever Build returns; only the error's key, state and message
        // parameters are looked at.
        const CaughtAlgebraError caught = CatchAlgebraError([&] { store.Build(c.m_sql); });
        EXPECT_EQ(c.m_key, caught.m_key);
        EXPECT_EQ(c.m_sqlState, caught.m_sqlState);
        if (nullptr != c.m_statement)
        {
            // An assertion rather than an expectation, because the next line reads the first
            // parameter and there must be one. A failure here leaves the test, so the remaining
            // cases do not run. Cases with a null m_statement skip this check, and their
            // parameters are not compared.
            ASSERT_EQ(1u, caught.m_params.size());
            EXPECT_EQ(c.m_statement, caught.m_params[0]);
        }
    }
}

TEST(AEStatementBuilderTest, RootsThatAreNoStatementAreInvalidParseTrees)
{
    StatementBuilderStore store;
    // The names of hand-made nodes come from the parser's tables.
    SQLEngine::PSNonTerminalParseNode::InitializeMaps();
    // The same builder takes every root below, so a refusal must not leave it in a state that
    // changes the answer to the next call.
    AEStatementBuilder builder(store.Engine());
    // Non-terminals that the parser knows but that are no root for this builder. A sorted select
    // is among them: the ORDER BY tests below use PS_NT_TOP_LEVEL_SELECT_STATEMENT as the root
    // instead.
    const SQLEngine::PSNonTerminalType kTypes[] = {SQLEngine::PS_NT_SORTED_SELECT_STATEMENT,
                                                   SQLEngine::PS_NT_SET_CATALOG, SQLEngine::PS_NT_SET_SCHEMA,
                                                   SQLEngine::PS_NT_WHERE_CLAUSE};
    for (SQLEngine::PSNonTerminalType type : kTypes)
    {
        SCOPED_TRACE(static_cast<int>(type));
        // The node has no children, so its type is all that the builder can go by.
        PSNonTerminalParseNode root(type);
        EXPECT_EQ("InvalidParseTree", CatchAlgebraError([&] { builder.Build(&root); }).m_key);
    }
    // A leaf is no statement either.
    SQLEngine::PSNullParseNode leaf;
    // A leaf has no non-terminal type, so the builder has to recognise it as a leaf before
    // choosing by type; it then gets the same key as a non-terminal of the wrong kind.
    EXPECT_EQ("InvalidParseTree", CatchAlgebraError([&] { builder.Build(&leaf); }).m_key);
    // A null root is a bad argument, not a malformed tree, and has a key of its own.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { builder.Build(nullptr); }).m_key);
}

// Both builders refuse a null engine in the constructor, so the error comes before any call to
// Build.
TEST(AEStatementBuilderTest, ABuilderNeedsADataEngine)
{
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([] { AEStatementBuilder builder(nullptr); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([] { SQLEngine::AEQueryBuilder builder(nullptr); }).m_key);
}

// Builds top-level select nodes by hand around a parsed query. The order of the checks shows in
// which error wins: InvalidParseTree means that the shape was refused first, while a missing-table
// error would mean that the query had been built before its ORDER BY was looked at.
TEST(AEQueryBuilderTest, AMalformedStatementLevelOrderByIsRefusedBeforeAnyTableIsOpened)
{
    StatementBuilderStore store;
    struct Case
    {
        // Used only to label a failure.
        const char* m_name;
        // The second child's type (none: no second child) and whether it gets a child.
        bool m_hasSecond;
        // Read only when m_hasSecond is set, as is m_secondHasChild; the values in the first case
        // therefore have no effect.
        SQLEngine::PSNonTerminalType m_secondType;
        bool m_secondHasChild;
        bool m_hasThird;
    };
    // Each case departs from the accepted shape, a query followed by an ORDER BY that holds its
    // list, in one way. The WHERE case still has a list below it, so only its type is wrong; the
    // last case has a proper second child, so only the extra one is.
    const Case kCases[] = {
        {"no ORDER BY", false, SQLEngine::PS_NT_ORDER_BY, true, false},
        {"a WHERE in its place", true, SQLEngine::PS_NT_WHERE_CLAUSE, true, false},
        {"an ORDER BY without its list", true, SQLEngine::PS_NT_ORDER_BY, false, false},
        {"a third child", true, SQLEngine::PS_NT_ORDER_BY, true, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // The query names a table the store lacks: building it would be refused with 42S02.
        AutoPtr<PSRootParseNode> query = store.Parse("SELECT A FROM NO_SUCH_TABLE");
        // Parse nodes do not own their children.
        PSNonTerminalParseNode root(SQLEngine::PS_NT_TOP_LEVEL_SELECT_STATEMENT);
        // The hand-made nodes are locals of the loop body, so each case starts with nodes that
        // have no children. All are created, but only those the case asks for are attached.
        PSNonTerminalParseNode second(c.m_secondType);
        PSNonTerminalParseNode sortList(SQLEngine::PS_NT_SORT_SPECIFICATION_LIST);
        SQLEngine::PSNullParseNode third;
        // The top node still belongs to the parsed query, which is declared before the root and so
        // is destroyed after it.
        root.AddChild(query->GetRootNode());
        if (c.m_hasSecond)
        {
            root.AddChild(&second);
            if (c.m_secondHasChild)
            {
                second.AddChild(&sortList);
            }
        }
        // This node is the third child only if the second was added too, so a case that sets
        // m_hasThird has to set m_hasSecond.
        if (c.m_hasThird)
        {
            root.AddChild(&third);
        }
        AEStatementBuilder builder(store.Engine());
        EXPECT_EQ("InvalidParseTree", CatchAlgebraError([&] { builder.Build(&root); }).m_key);
    }
}

// Goes through the harness's Prepare, from SQL text to the dumped statement, instead of calling
// the builders directly. The sort is expected right below AEQuery, above the projection or the
// whole union.
TEST(AEQueryBuilderTest, TheStatementLevelOrderBySortsTheWholeQuery)
{
    struct Case
    {
        const char* m_sql;
        // Either the outline of the tree followed by a "=>" line with the result columns, or
        // "error", the key, the SQLSTATE and any parameter.
        const char* m_expected;
    };
    // In a sort's braces, columns count from zero and "shown" is the number of columns in the
    // result. ORDER BY 2 DESC, 1 over two columns gives {1 desc, 0 asc; 2 shown}. With TOP 3 ID
    // ordered by NAME, NAME is added to the projection as column 1, giving {1 asc; 1 shown}, and
    // the result has ID alone. A one-column list accepts position 1 only, so 0 and 2 are both out
    // of range. 1 + 1 is not read as position 2 but refused as a constant.
    const Case kCases[] = {
        {"SELECT ID FROM PEOPLE", "AEQuery\n"
                                  "    AEProject\n"
                                  "        AETable: STORE.PEOPLE\n"
                                  "        AEValueList\n"
                                  "            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
                                  "=> ID INTEGER(10) NOT NULL\n"},
        {"SELECT ID FROM PEOPLE ORDER BY ID", "AEQuery\n"
                                              "    AESort {0 asc; 1 shown}\n"
                                              "        AEProject\n"
                                              "            AETable: STORE.PEOPLE\n"
                                              "            AEValueList\n"
                                              "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
                                              "=> ID INTEGER(10) NOT NULL\n"},
        // A parenthesized query takes the ORDER BY the same way.
        {"(SELECT ID FROM PEOPLE) ORDER BY 1", "AEQuery\n"
                                               "    AESort {0 asc; 1 shown}\n"
                                               "        AEProject\n"
                                               "            AETable: STORE.PEOPLE\n"
                                               "            AEValueList\n"
                                               "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
                                               "=> ID INTEGER(10) NOT NULL\n"},
        // The TOP of the sorted select and its ORDER BY make one node, with the hidden sort column
        // left out of the result.
        {"SELECT TOP 3 ID FROM PEOPLE ORDER BY NAME",
         "AEQuery\n"
         "    AETopNSort {1 asc; 1 shown}\n"
         "        AEProject\n"
         "            AETable: STORE.PEOPLE\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "                AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
         "        AELiteral: 3; Unsigned Integer Literal\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        {"SELECT ID FROM PEOPLE ORDER BY ID LIMIT 2",
         "AEQuery\n"
         "    AETopNSort {0 asc; 1 shown}\n"
         "        AEProject\n"
         "            AETable: STORE.PEOPLE\n"
         "            AEValueList\n"
         "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "        AELiteral: 2; Unsigned Integer Literal\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS ORDER BY ID",
         "AEQuery\n"
         "    AESort {0 asc; 1 shown}\n"
         "        AEUnion\n"
         "            AEProject\n"
         "                AETable: STORE.PEOPLE\n"
         "                AEValueList\n"
         "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "            AEProject\n"
         "                AETable: STORE.DEPTS\n"
         "                AEValueList\n"
         "                    AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        // A VALUES list sorted by position.
        {"VALUES (2), (1) ORDER BY 1", "AEQuery\n"
                                       "    AESort {0 asc; 1 shown}\n"
                                       "        AEUnion {all}\n"
                                       "            AETableConstructor\n"
                                       "                AEValueList\n"
                                       "                    AELiteral: 2; Unsigned Integer Literal\n"
                                       "            AETableConstructor\n"
                                       "                AEValueList\n"
                                       "                    AELiteral: 1; Unsigned Integer Literal\n"
                                       "=>  SMALLINT(5) UNSIGNED\n"},
        // VALUES columns have no names: only their positions sort them.
        {"VALUES (2, 'b'), (1, 'a') ORDER BY 2 DESC, 1",
         "AEQuery\n"
         "    AESort {1 desc, 0 asc; 2 shown}\n"
         "        AEUnion {all}\n"
         "            AETableConstructor\n"
         "                AEValueList\n"
         "                    AELiteral: 2; Unsigned Integer Literal\n"
         "                    AELiteral: b; Character String Literal\n"
         "            AETableConstructor\n"
         "                AEValueList\n"
         "                    AELiteral: 1; Unsigned Integer Literal\n"
         "                    AELiteral: a; Character String Literal\n"
         "=>  SMALLINT(5) UNSIGNED;  WVARCHAR(1)\n"},
        {"VALUES (2), (1) ORDER BY 2", "error OrderByPositionNumberOutOfRange 42000:"},
        {"VALUES (2), (1) ORDER BY 0", "error OrderByPositionNumberOutOfRange 42000:"},
        {"VALUES (2), (1) ORDER BY X", "error ColumnNotFound 42S22: X"},
        {"VALUES (2), (1) ORDER BY 1 + 1", "error ConstantOrderByExpression 42000:"},
        {"VALUES (1) UNION SELECT ID FROM PEOPLE ORDER BY 1",
         "AEQuery\n"
         "    AESort {0 asc; 1 shown}\n"
         "        AEUnion\n"
         "            AETableConstructor\n"
         "                AEValueList\n"
         "                    AELiteral: 1; Unsigned Integer Literal\n"
         "            AEProject\n"
         "                AETable: STORE.PEOPLE\n"
         "                AEValueList\n"
         "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "=>  INTEGER(10)\n"},
        // The ORDER BY of a set operation names the left operand's columns only.
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS ORDER BY DEPT_ID",
         "error OrderByExprNotInSelectList 42000:"},
    };
    // One harness prepares all the cases in turn, so a refused statement must not keep the next
    // from being prepared.
    AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) +
                                        "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // Prepare returns a refusal as text instead of throwing it, which lets built and refused
        // statements share one table and one comparison.
        EXPECT_EQ(c.m_expected, harness.Prepare(c.m_sql));
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
