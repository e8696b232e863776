// INSERT, UPDATE, DELETE and procedure calls: the statements of AEDmlCases.h prepared against the
// seeded store, the read-only switch before any table is opened, the marks on the target table,
// the separate scope of an INSERT's query, the types of parameter markers in rows, default
// arguments of calls, and the shapes of parse trees the parser never makes.
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/Statement/AEDmlCases.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "Parser/HandBuiltTree.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Statement/AEDmlStatementBuilder.h"
#include "SQLEngine/AEBuilder/Statement/AEInsertionTableBuilder.h"
#include "SQLEngine/AEBuilder/Statement/AEProcedureBuilder.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"

#include <gtest/gtest.h>

#include <set>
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

// The expected text of a case is either the outline of the built tree or a refusal starting with
// "error ", so one comparison covers both outcomes. The same table drives the next test, which
// means a new case must hold under both.
TEST(AEDmlStatementBuilderTest, StatementsBuildTheirTreesOrAreRefused)
{
    for (const AEDmlCase& c : kAEDmlCases)
    {
        SCOPED_TRACE(c.m_sql);
        // Settings go in when the harness is constructed, so each case needs its own harness. It
        // also keeps state from one statement out of the next.
        AEBuildHarness harness(AEBuildStoreSeed(), AEBuildOptionsWith(c.m_settings));
        EXPECT_EQ(c.m_expected, harness.Prepare(c.m_sql));
    }
}

// A built statement validates, and its copy outlines as the original does (and outlives it).
TEST(AEDmlStatementBuilderTest, BuiltStatementsValidateAndCopy)
{
    for (const AEDmlCase& c : kAEDmlCases)
    {
        // A refusal has "error " at position 0, while an outline starts with a node name such as
        // "AEInsert". Refused cases have no tree to validate or copy. The comparison is with 0 and
        // not npos, so the word appearing later in an outline would not skip a case.
        if (0 == std::string(c.m_expected).find("error "))
        {
            continue;
        }
        SCOPED_TRACE(c.m_sql);
        AEBuildHarness harness(AEBuildStoreSeed(), AEBuildOptionsWith(c.m_settings));
        Support::AutoPtr<SQLEngine::AENode> copy;
        {
            // The inner block ends the life of the original statements before the copy is dumped,
            // so a clone that still pointed into the original's nodes would show up here. The
            // harness stays outside the block because the engine has to outlive both trees.
            Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(c.m_sql);
            SQLEngine::AEStatement* statement = statements->GetStatement(0);
            statement->Validate();
            copy.Attach(statement->Clone());
        }
        // The copy is held to the same text as the original in the test above, so a child or
        // attribute lost by Clone shows as a difference if the outline prints it.
        EXPECT_EQ(c.m_expected, AEBuildTreeDump(copy.Get()));
    }
}

// The seeded store's engine counting the tables it opens and keeping what it built.
class DmlCountingEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    // The settings map reaches the base engine unchanged, which is how a test turns on a switch
    // such as engine.readonly. The seed is loaded anew for each engine.
    DmlCountingEngine(DSI::IStatement* in_statement, const std::map<std::string, std::string>& in_settings)
        : TestStore::TestStoreSqlDataEngine(
              in_statement, TestStore::TestStoreSeedLoader::Load(AEBuildStoreSeed()),
              TestStore::TestStoreSwitches(), in_settings, false, TestStore::TestStoreTypeInfoFactory())
    {
    }

    Support::SharedPtr<SQLEngine::DSIExtResultSet> OpenTable(const Support::varav_wstring& in_catalog,
                                                             const Support::varav_wstring& in_schema,
                                                             const Support::varav_wstring& in_table,
                                                             SQLEngine::DSIExtTableOpenType in_openType) override
    {
        // The open type is recorded before the call is passed on, so an attempt to open a table
        // that then fails is counted too. Order matters: the tests take the first entry to be the
        // target of the change.
        m_openTypes.push_back(in_openType);
        return TestStore::TestStoreSqlDataEngine::OpenTable(in_catalog, in_schema, in_table, in_openType);
    }

    Support::AutoPtr<DSI::IQueryExecutor> CreateQueryExecutor(Support::AutoPtr<SQLEngine::AEStatements> in_statements) override
    {
        // Preparation hands the finished tree over here. Keeping it and returning an empty
        // executor lets a test inspect the nodes without anything being executed.
        m_statements = std::move(in_statements);
        return Support::AutoPtr<DSI::IQueryExecutor>();
    }

    // What preparing the text gives: the statement, or the refusal.
    std::string Prepare(const std::string& in_sql)
    {
        // Both members are reset so that one engine can prepare several texts in turn. The list
        // then covers the latest text alone, and a refusal cannot leave an earlier tree looking
        // like its result. Node pointers taken from an earlier tree must not be used after this.
        m_openTypes.clear();
        m_statements.Clear();
        try
        {
            // PrepareQuery ends in CreateQueryExecutor above, which fills m_statements; the next
            // line depends on that.
            PrepareQuery(Support::varav_wstring(in_sql.c_str()));
            return AEBuildTreeDump(m_statements->GetStatement(0));
        }
        catch (const Support::ErrorException& e)
        {
            // The prefix is what callers search for to tell a refusal from an outline. A refused
            // insert on a read-only store, for example, gives "error InvalidOpDriverReadOnly
            // 42000: INSERT".
            return "error " + AEBuildErrorOf(e).Text();
        }
    }

    // One entry for each OpenTable call since the last Prepare began, in call order.
    std::vector<SQLEngine::DSIExtTableOpenType> m_openTypes;
    // The tree of the last text that built, or null after a refusal. The engine owns it, and as a
    // member of the derived class it is destroyed before the base engine.
    Support::AutoPtr<SQLEngine::AEStatements> m_statements;
};

// A store made read-only refuses each change before it opens any table, even for a statement
// whose table or columns do not exist; the same statements open their target for writing on a
// store that takes changes.
TEST(AEDmlStatementBuilderTest, TheReadOnlySwitchRefusesChangesBeforeAnyTableIsOpened)
{
    struct Case
    {
        const char* m_sql;
        // The word that ends the refusal; it names the kind of statement and not the table.
        const char* m_verb;
    };
    // The second, fourth and fifth statements also read DEPTS, so on a writable store they open a
    // table besides the target and give the loop over the later openings something to check.
    const Case kCases[] = {
        {"INSERT INTO PEOPLE (ID) VALUES (9)", "INSERT"},
        {"INSERT INTO PEOPLE (ID) SELECT DEPT_ID FROM DEPTS", "INSERT"},
        {"INSERT INTO PEOPLE DEFAULT VALUES", "INSERT"},
        {"UPDATE PEOPLE SET AGE = 1 WHERE ID IN (SELECT DEPT_ID FROM DEPTS)", "UPDATE"},
        {"DELETE FROM PEOPLE WHERE EXISTS (SELECT * FROM DEPTS)", "DELETE"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        {
            // Connection, statement and engine are declared in this order because each is built on
            // a pointer to the one before. Destruction runs in reverse, so no pointer outlives
            // what it points to.
            AEBuildConnection connection(AEBuildOptions{});
            AEBuildStatement statement(&connection);
            DmlCountingEngine engine(&statement, {{"engine.readonly", "Y"}});
            EXPECT_EQ(std::string("error InvalidOpDriverReadOnly 42000: ") + c.m_verb, engine.Prepare(c.m_sql));
            // This has to come before the SELECT below, since the next Prepare clears the list. An
            // empty list shows that the refusal came before any table was looked up.
            EXPECT_TRUE(engine.m_openTypes.empty());
            // Queries still build on a read-only store.
            EXPECT_EQ(0u, engine.Prepare("SELECT ID FROM PEOPLE").find("AEQuery\n"));
        }
        {
            AEBuildConnection connection(AEBuildOptions{});
            AEBuildStatement statement(&connection);
            DmlCountingEngine engine(&statement, {{"engine.readonly", "N"}});
            // npos means that "error " occurs nowhere in the text, so the statement did build.
            EXPECT_EQ(std::string::npos, engine.Prepare(c.m_sql).find("error ")) << c.m_sql;
            // An assertion that stops the test, because front() on an empty vector is undefined.
            ASSERT_FALSE(engine.m_openTypes.empty());
            EXPECT_EQ(SQLEngine::TABLE_OPEN_READ_WRITE, engine.m_openTypes.front());
            // Whatever is opened after the target belongs to a query inside the statement and
            // needs reading only. With a single opening the loop body does not run.
            for (size_t i = 1; i < engine.m_openTypes.size(); ++i)
            {
                EXPECT_EQ(SQLEngine::TABLE_OPEN_READ_ONLY, engine.m_openTypes[i]);
            }
        }
    }
}

// The first node of a type in a tree.
SQLEngine::AENode* DmlFind(SQLEngine::AENode* in_root, SQLEngine::AENodeType in_type, int in_skip = 0)
{
    // Nodes are tried in the walker's order, so "first" means first in that order. The result
    // still belongs to the tree and is valid only as long as the tree is.
    for (SQLEngine::AETreeWalker walker(in_root); walker.HasMore();)
    {
        SQLEngine::AENode* node = walker.GetNext();
        // The skip count drops only on nodes of the wanted type, because && does not evaluate its
        // right side otherwise. With in_skip 1, the first match compares 1 with 0 and leaves 0,
        // and the second match is returned.
        if ((in_type == node->GetNodeType()) && (0 == in_skip--))
        {
            return node;
        }
    }
    // Reached when the tree holds in_skip matches or fewer. A caller has to check for null before
    // it casts or dereferences the result.
    return nullptr;
}

// The target of an UPDATE is marked with the numbers of the columns it sets, each once and in
// order; that of a DELETE for deletion; that of an INSERT for neither.
TEST(AEDmlStatementBuilderTest, TheTargetTableIsMarkedForTheChange)
{
    struct Case
    {
        const char* m_sql;
        bool m_isUpdate;
        bool m_isDelete;
        // Column numbers count from 0 in table order: in PEOPLE, ID is 0, NAME is 1, AGE is 3 and
        // DEPT_ID is 4.
        std::set<uint16_t> m_updated;
    };
    // The second statement sets columns 4, 1 and 3 in that order and still expects {1, 3, 4}. Its
    // WHERE clause reads ID, and column 0 stays out of the set because reading a column does not
    // mark it.
    const Case kCases[] = {
        {"UPDATE PEOPLE SET AGE = 1", true, false, {3}},
        {"UPDATE PEOPLE SET DEPT_ID = 1, NAME = 'x', AGE = AGE + 1 WHERE ID = 2", true, false, {1, 3, 4}},
        {"DELETE FROM PEOPLE", false, true, {}},
        {"DELETE FROM PEOPLE WHERE ID = 1", false, true, {}},
        {"INSERT INTO PEOPLE (ID) VALUES (1)", false, false, {}},
    };
    AEBuildHarness harness(AEBuildStoreSeed());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The tree has to stay in this variable for the rest of the loop body, since target and
        // table point into it.
        Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(c.m_sql);
        SQLEngine::AENode* target = DmlFind(statements->GetStatement(0), SQLEngine::AE_NT_TABLE);
        ASSERT_NE(nullptr, target);
        // The cast relies on DmlFind having matched the node type just before.
        SQLEngine::AETable* table = static_cast<SQLEngine::AETable*>(target);
        EXPECT_EQ(c.m_isUpdate, table->IsUpdate());
        EXPECT_EQ(c.m_isDelete, table->IsDelete());
        EXPECT_EQ(c.m_updated, table->GetUpdatedColumnIndexes());
    }
}

// INSERT ... SELECT from the target table opens it a second time for the query, whose names
// resolve against that opening only.
TEST(AEDmlStatementBuilderTest, AnInsertedQueryReadsItsOwnOpeningOfTheTarget)
{
    AEBuildConnection connection(AEBuildOptions{});
    AEBuildStatement statement(&connection);
    DmlCountingEngine engine(&statement, {});
    // The test stops here on a refusal, because the lines below read m_statements, which would
    // then be null.
    ASSERT_EQ(0u, engine.Prepare("INSERT INTO PEOPLE (ID) SELECT ID + 100 FROM PEOPLE WHERE ID = 1").find("AEInsert\n"));
    // The same table appears twice: first opened for writing as the target, then for reading as
    // the source of the query.
    EXPECT_EQ((std::vector<SQLEngine::DSIExtTableOpenType>{SQLEngine::TABLE_OPEN_READ_WRITE,
                                                          SQLEngine::TABLE_OPEN_READ_ONLY}),
              engine.m_openTypes);
    SQLEngine::AENode* root = engine.m_statements->GetStatement(0);
    SQLEngine::AENode* target = DmlFind(root, SQLEngine::AE_NT_TABLE);
    // Skipping one match gives the second table node, which is the one in the query's FROM clause.
    SQLEngine::AENode* source = DmlFind(root, SQLEngine::AE_NT_TABLE, 1);
    ASSERT_NE(nullptr, source);
    EXPECT_NE(target, source);
    int sourceColumns = 0;
    ASSERT_EQ(SQLEngine::AE_NT_INSERT, root->GetNodeType());
    // Child 1 of the insert node holds the query. Walking from there leaves out the target's side,
    // so each column found is one that the query itself names.
    for (SQLEngine::AETreeWalker walker(root->GetChild(1)); walker.HasMore();)
    {
        SQLEngine::AENode* node = walker.GetNext();
        if (SQLEngine::AE_NT_COLUMN == node->GetNodeType())
        {
            // The check compares node addresses, since both tables have the same name and columns
            // and a comparison by name could not tell them apart.
            EXPECT_EQ(source, static_cast<SQLEngine::AEColumn*>(node)->GetNamedRelationalExpr());
            ++sourceColumns;
        }
    }
    // The two are the ID in "ID + 100" and the ID in the WHERE clause. Without the count, the loop
    // would also pass if it found no columns at all.
    EXPECT_EQ(2, sourceColumns);
    // The target is not visible to the query.
    EXPECT_EQ("error MultiPartColNameNotBound 42S22: PEOPLE.ID",
              engine.Prepare("INSERT INTO PEOPLE (ID) SELECT PEOPLE.ID FROM DEPTS"));
}

// Parameter markers in VALUES rows take the type of their target column, in the order the
// statement lists the columns (or the table's order without a list); DEFAULT and literals are
// typed for their columns as well.
TEST(AEDmlStatementBuilderTest, ValuesInRowsTakeTheirTargetColumnsTypes)
{
    struct Case
    {
        const char* m_sql;
        // The expected SQL types, one for each marker, in the order in which the markers stand in
        // the text.
        std::vector<int16_t> m_parameterTypes;
    };
    // Literals and DEFAULT make no parameter. In the second statement the rows (?, ?) and (?, 2)
    // give three: AGE and ID from the first row, then AGE again, as the column list starts over
    // with each row. In the last one the second parameter belongs to TITLE, since DEPT_ID takes
    // DEFAULT.
    const Case kCases[] = {
        {"INSERT INTO PEOPLE (NAME, ID) VALUES (?, ?)", {SQL_VARCHAR, SQL_INTEGER}},
        {"INSERT INTO PEOPLE (AGE, ID) VALUES (?, ?), (?, 2)", {SQL_SMALLINT, SQL_INTEGER, SQL_SMALLINT}},
        {"INSERT INTO PEOPLE VALUES (?, ?, ?, ?, ?)",
         {SQL_INTEGER, SQL_VARCHAR, SQL_VARCHAR, SQL_SMALLINT, SQL_INTEGER}},
        {"INSERT INTO DEPTS (BUDGET, DEPT_ID, TITLE) VALUES (?, DEFAULT, ?)", {SQL_DECIMAL, SQL_VARCHAR}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The parameters are read from the engine's context, so a new harness for each statement
        // keeps markers of an earlier one out of the count.
        AEBuildHarness harness(AEBuildStoreSeed());
        Support::AutoPtr<SQLEngine::AEStatements> statements = harness.Build(c.m_sql);
        std::vector<SQLEngine::AEParameter*>& parameters = harness.Engine().GetContext()->GetParameters();
        // The sizes must agree before the loop indexes both vectors with the same i.
        ASSERT_EQ(c.m_parameterTypes.size(), parameters.size());
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            EXPECT_EQ(c.m_parameterTypes[i], parameters[i]->GetMetadata()->GetSqlType()) << i;
        }
    }
    AEBuildHarness harness(AEBuildStoreSeed());
    Support::AutoPtr<SQLEngine::AEStatements> statements =
        harness.Build("INSERT INTO DEPTS (BUDGET, DEPT_ID, TITLE) VALUES (DEFAULT, 1, 'x')");
    // BUDGET is the only column given DEFAULT here, so the first such node is its own, and it
    // should carry the same DECIMAL type that a marker for BUDGET got above.
    SQLEngine::AENode* value = DmlFind(statements->GetStatement(0), SQLEngine::AE_NT_DEFAULT);
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(SQL_DECIMAL, value->GetAsValueExpr()->GetMetadata()->GetSqlType());
    // SET c = DEFAULT stands for the column's default, of the column's type.
    statements = harness.Build("UPDATE PEOPLE SET AGE = DEFAULT, NAME = DEFAULT");
    // The assignment above replaced the earlier tree, so the old value pointer is no longer usable
    // and the node is looked up again.
    value = DmlFind(statements->GetStatement(0), SQLEngine::AE_NT_DEFAULT);
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(SQL_SMALLINT, value->GetAsValueExpr()->GetMetadata()->GetSqlType());
    // The second DEFAULT node belongs to NAME, as the nodes follow the order of the SET list.
    value = DmlFind(statements->GetStatement(0), SQLEngine::AE_NT_DEFAULT, 1);
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(SQL_VARCHAR, value->GetAsValueExpr()->GetMetadata()->GetSqlType());
}

// A call with an empty argument list gives each parameter but the return value a default-valued
// marker numbered by the parameter's position; a call without a list gives none.
TEST(AEDmlStatementBuilderTest, EmptyArgumentListsTakeTheParametersDefaults)
{
    // The three procedures cover a return value with parameters, a return value alone, and
    // parameters alone. Each parameter has a default, so an empty list can be filled completely.
    const char* const kSeed = "default schema S\n"
                              "procedure S.RET_TWO\n"
                              "  return INTEGER\n"
                              "  parameter in A INTEGER default '1'\n"
                              "  parameter in B VARCHAR(5) default 'x'\n"
                              "end\n"
                              "procedure S.ONLY_RETURN\n"
                              "  return INTEGER\n"
                              "end\n"
                              "procedure S.TWO\n"
                              "  parameter in A INTEGER default '1'\n"
                              "  parameter in B INTEGER default '2'\n"
                              "end\n";
    struct Case
    {
        const char* m_sql;
        // The expected positions of the default-valued markers, in order.
        std::vector<uint16_t> m_defaults;
        bool m_hasReturnValue;
        // The expected number of argument nodes, with the return value counted in.
        uint32_t m_arguments;
    };
    // A return value takes position 1, so RET_TWO's A and B are numbered 2 and 3, while those of
    // TWO are 1 and 2. For TWO(5, ?) the list is written out, so no default is used and the count
    // is still 2. ONLY_RETURN gives the same result with and without parentheses, as there is
    // nothing left to fill.
    const Case kCases[] = {
        {"{? = call RET_TWO()}", {2, 3}, true, 3},
        {"{call TWO()}", {1, 2}, false, 2},
        {"{? = call ONLY_RETURN()}", {}, true, 1},
        {"{? = call ONLY_RETURN}", {}, true, 1},
        {"{call TWO(5, ?)}", {}, false, 2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEBuildHarness harness(TestStore::TestStoreSeedLoader::Parse(kSeed, "procedures"));
        Support::AutoPtr<SQLEngine::AEStatements> statements;
        // A refusal is caught so that the failure shows its text. FAIL returns from the test, so
        // the cases after it do not run.
        try
        {
            statements = harness.Build(c.m_sql);
        }
        catch (const Support::ErrorException& e)
        {
            FAIL() << AEBuildErrorOf(e).Text();
        }
        SQLEngine::AENode* found = DmlFind(statements->GetStatement(0), SQLEngine::AE_NT_PROCEDURE);
        ASSERT_NE(nullptr, found);
        SQLEngine::AEProcedure* procedure = found->GetAsRelationalExpr()->GetAsProcedure();
        EXPECT_EQ(c.m_hasReturnValue, procedure->HasReturnValue());
        EXPECT_EQ(c.m_arguments, procedure->GetArguments()->GetChildCount());
        std::vector<uint16_t> defaults;
        // Markers made for defaults are kept in a list of their own in the context. A marker
        // written by the user, as in TWO(5, ?), must not appear in it.
        for (SQLEngine::AEParameter* parameter : harness.Engine().GetContext()->GetDefaultParameters())
        {
            EXPECT_TRUE(parameter->UseDefaultValue());
            defaults.push_back(parameter->GetIndex());
        }
        EXPECT_EQ(c.m_defaults, defaults);
    }
}

// A missing procedure is named as written: with its catalog and schema joined by the
// connection's separator when they are written, alone otherwise.
TEST(AEDmlStatementBuilderTest, AMissingProcedureIsNamedAsWritten)
{
    struct Case
    {
        // Whether the connection takes catalog names at all; the separator below matters only for
        // names that have several parts.
        bool m_catalogs;
        const char* m_separator;
        const char* m_sql;
        const char* m_expected;
    };
    // The second call is written with dots, yet its message joins the parts with "/", the
    // connection's separator. Where catalogs are off, a three-part name is refused for its catalog
    // and the procedure is not reported as missing. The quoted name "%s%n" must come out
    // unchanged, which shows that the name is not taken for a format string on its way into the
    // message.
    const Case kCases[] = {
        {true, ".", "{call CAT.SCH.NOSUCH(1)}", "error StoredProcedureNotFound HY000: CAT.SCH.NOSUCH"},
        {true, "/", "{call CAT.SCH.NOSUCH}", "error StoredProcedureNotFound HY000: CAT/SCH/NOSUCH"},
        {true, ".", "{call NOSUCH}", "error StoredProcedureNotFound HY000: NOSUCH"},
        {false, ".", "{call NOSUCH(1)}", "error StoredProcedureNotFound HY000: NOSUCH"},
        {false, ".", "{call CAT.SCH.NOSUCH}", "error CatalogNotSupported HYC00:"},
        {false, ".", "{call \"%s%n\"}", "error StoredProcedureNotFound HY000: %s%n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEBuildOptions options;
        options.m_catalogs = c.m_catalogs;
        options.m_separator = c.m_separator;
        AEBuildHarness harness(AEBuildStoreSeed(), options);
        EXPECT_EQ(c.m_expected, harness.Prepare(c.m_sql));
    }
}

// Hand-built shapes the parser never makes are refused as invalid parse trees, after the
// read-only check.
TEST(AEDmlStatementBuilderTest, MalformedStatementsAreRefused)
{
    using namespace SQLEngine;
    HandBuiltTree tree;
    // A well-formed table name whose catalog and schema are left out, so that a malformed
    // statement using it is wrong in the tested place alone.
    auto table = [&](const char* in_name) {
        return tree.NT(PS_NT_TABLE_NAME, {tree.NT(PS_NT_SCHEMA_NAME, {tree.Null(), tree.Null()}), tree.Id(in_name)});
    };
    // A VALUES list of one row holding the number 1, without the insert list that has to enclose
    // it.
    auto values = [&]() {
        return tree.NT(PS_NT_TABLE_VALUE_LIST, {tree.NT(PS_NT_ROW_VALUE_LIST, {tree.Num("1")})});
    };
    struct Case
    {
        const char* m_name;
        PSParseNode* m_node;
        const char* m_key;
    };
    // The read-only checks at the end of the test pick entries 1 and 16 by position, counting from
    // 0. Inserting or removing a row before them shifts those numbers.
    const Case kCases[] = {
        {"a query", tree.NT(PS_NT_SELECT_STATEMENT), "InvalidParseTree"},
        {"INSERT of one child", tree.NT(PS_NT_INSERT_STATEMENT, {table("PEOPLE")}), "InvalidParseTree"},
        {"INSERT without target", tree.NT(PS_NT_INSERT_STATEMENT, {tree.Null(), values()}), "InvalidParseTree"},
        {"INSERT into an identifier", tree.NT(PS_NT_INSERT_STATEMENT, {tree.Id("PEOPLE"), values()}),
         "InvalidParseTree"},
        {"INSERT of a bare VALUES list", tree.NT(PS_NT_INSERT_STATEMENT, {table("PEOPLE"), values()}),
         "InvalidParseTree"},
        {"INSERT list of one child",
         tree.NT(PS_NT_INSERT_STATEMENT, {table("PEOPLE"), tree.NT(PS_NT_INSERT_LIST, {values()})}),
         "InvalidParseTree"},
        {"INSERT list of no children",
         tree.NT(PS_NT_INSERT_STATEMENT, {table("PEOPLE"), tree.NT(PS_NT_INSERT_LIST)}), "InvalidParseTree"},
        {"INSERT list with a flag other than DEFAULT",
         tree.NT(PS_NT_INSERT_STATEMENT, {table("PEOPLE"), tree.Flag(PS_NT_INSERT_LIST, PS_FLAG_DISTINCT)}),
         "InvalidParseTree"},
        {"column list entry that is no identifier",
         tree.NT(PS_NT_INSERT_STATEMENT,
                 {table("PEOPLE"), tree.NT(PS_NT_INSERT_LIST, {tree.NT(PS_NT_COLUMN_NAME_LIST, {tree.Num("1")}), values()})}),
         "InvalidParseTree"},
        {"INSERT without source",
         tree.NT(PS_NT_INSERT_STATEMENT, {table("PEOPLE"), tree.NT(PS_NT_INSERT_LIST, {tree.Null(), tree.Null()})}),
         "InvalidParseTree"},
        {"UPDATE of two children", tree.NT(PS_NT_UPDATE_STATEMENT_SEARCHED, {table("PEOPLE"), tree.Null()}),
         "InvalidParseTree"},
        {"UPDATE without SET list",
         tree.NT(PS_NT_UPDATE_STATEMENT_SEARCHED, {table("PEOPLE"), tree.Null(), tree.Null()}), "InvalidParseTree"},
        {"UPDATE of an empty SET list",
         tree.NT(PS_NT_UPDATE_STATEMENT_SEARCHED, {table("PEOPLE"), tree.NT(PS_NT_SET_CLAUSE_LIST), tree.Null()}),
         "InvalidParseTree"},
        {"UPDATE with a condition that is no WHERE clause",
         tree.NT(PS_NT_UPDATE_STATEMENT_SEARCHED,
                 {table("PEOPLE"),
                  tree.NT(PS_NT_SET_CLAUSE_LIST, {tree.NT(PS_NT_EQUALS_OP, {tree.Id("AGE"), tree.Num("1")})}),
                  tree.NT(PS_NT_EQUALS_OP, {tree.Num("1"), tree.Num("1")})}),
         "InvalidParseTree"},
        {"SET clause of one child",
         tree.NT(PS_NT_UPDATE_STATEMENT_SEARCHED,
                 {table("PEOPLE"), tree.NT(PS_NT_SET_CLAUSE_LIST, {tree.NT(PS_NT_EQUALS_OP, {tree.Id("AGE")})}),
                  tree.Null()}),
         "InvalidParseTree"},
        {"DELETE of one child", tree.NT(PS_NT_DELETE_STATEMENT_SEARCHED, {table("PEOPLE")}), "InvalidParseTree"},
        {"DELETE without target", tree.NT(PS_NT_DELETE_STATEMENT_SEARCHED, {tree.Null(), tree.Null()}),
         "InvalidParseTree"},
    };
    {
        AEBuildHarness harness(AEBuildStoreSeed());
        // The builders below are called directly and not through PrepareQuery, so the engine first
        // goes through one ordinary preparation.
        harness.Prepare("SELECT 1");
        SQLEngine::AEDmlStatementBuilder builder(&harness.Engine());
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(c.m_name);
            // One builder takes all the shapes in turn, so a refused Build must not spoil the next
            // one.
            EXPECT_EQ(c.m_key, AEAlgebraTest::CatchAlgebraError([&] { builder.Build(c.m_node); }).m_key);
        }
        // A null node counts as a wrong argument and not as a malformed tree, so its key differs
        // from those above. The null engine after it is already refused by the constructor.
        EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError([&] { builder.Build(nullptr); }).m_key);
        EXPECT_EQ("InvalidArgument",
                  AEAlgebraTest::CatchAlgebraError([&] { SQLEngine::AEDmlStatementBuilder none(nullptr); }).m_key);
    }
    // A read-only store names the statement first, whatever its shape.
    AEBuildHarness readOnly(AEBuildStoreSeed(), AEBuildOptionsWith("engine.readonly=Y"));
    readOnly.Prepare("SELECT 1");
    SQLEngine::AEDmlStatementBuilder builder(&readOnly.Engine());
    // Entry 1 is an INSERT with one child and entry 16 a DELETE without a target. Both gave
    // InvalidParseTree on the writable store, so the different key here shows that the switch is
    // tested before the shape.
    EXPECT_EQ("InvalidOpDriverReadOnly",
              AEAlgebraTest::CatchAlgebraError([&] { builder.Build(kCases[1].m_node); }).m_key);
    EXPECT_EQ("InvalidOpDriverReadOnly",
              AEAlgebraTest::CatchAlgebraError([&] { builder.Build(kCases[16].m_node); }).m_key);
}

// The insertion-table builder takes the target columns once: a second run, a null scope or no
// columns are refused.
TEST(AEDmlStatementBuilderTest, TheInsertionTableBuilderTakesItsColumnsOnce)
{
    using namespace SQLEngine;
    HandBuiltTree tree;
    AEBuildHarness harness(AEBuildStoreSeed());
    harness.Prepare("SELECT 1");
    AEQueryScope scope(&harness.Engine());
    Support::SharedPtr<DSIExtResultSet> people = harness.Engine().OpenTable(
        Support::varav_wstring(), Support::varav_wstring("STORE"), Support::varav_wstring("PEOPLE"),
        TABLE_OPEN_READ_ONLY);
    AETable table(people);
    // A builder takes over the columns it is given, so each one needs a fresh set. Numbers 0 and 3
    // choose ID and AGE.
    auto columns = [&]() { return Support::AutoPtr<DSI::IColumns>(table.CreateResultSetColumns(std::vector<uint16_t>{0, 3})); };
    // Two rows of two values, matching the two columns; the last value is a NULL literal, which
    // must be accepted like a number.
    PSParseNode* rows = tree.NT(PS_NT_TABLE_VALUE_LIST, {tree.NT(PS_NT_ROW_VALUE_LIST, {tree.Num("1"), tree.Num("2")}),
                                                          tree.NT(PS_NT_ROW_VALUE_LIST, {tree.Num("3"), tree.Lit("NULL", PS_LT_NULL)})});
    try
    {
        AEInsertionTableBuilder builder(&scope, columns());
        Support::AutoPtr<AEInsertionTable> built = builder.Build(rows);
        ASSERT_FALSE(built.IsNull());
        // The children are the rows and the column count is the width of a row. Both are 2 here,
        // so this input would not reveal the two being swapped.
        EXPECT_EQ(2u, built->GetChildCount());
        EXPECT_EQ(2u, built->GetColumnCount());
        // The rows are the same ones that have just built, so the refusal can only come from the
        // builder having been used already.
        EXPECT_EQ("InvalidOperation", AEAlgebraTest::CatchAlgebraError([&] { builder.Build(rows); }).m_key);
    }
    catch (const Support::ErrorException& e)
    {
        FAIL() << AEBuildErrorOf(e).Text();
    }
    {
        PSParseNode* narrow = tree.NT(PS_NT_TABLE_VALUE_LIST, {tree.NT(PS_NT_ROW_VALUE_LIST, {tree.Num("1")})});
        // A new builder is needed, because the used one would answer InvalidOperation before the
        // row's width came into question. One value for two columns is then refused by its number.
        AEInsertionTableBuilder builder(&scope, columns());
        EXPECT_EQ("InvalidNumberInsertValues", AEAlgebraTest::CatchAlgebraError([&] { builder.Build(narrow); }).m_key);
    }
    // The constructors check their arguments themselves, so these refusals come without any call
    // to Build.
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError([&] { AEInsertionTableBuilder none(nullptr, columns()); }).m_key);
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError(
                                     [&] { AEInsertionTableBuilder none(&scope, Support::AutoPtr<DSI::IColumns>()); })
                                     .m_key);
    EXPECT_EQ("InvalidArgument",
              AEAlgebraTest::CatchAlgebraError([&] { AEProcedureBuilder none(nullptr); }).m_key);
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
