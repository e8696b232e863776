// CREATE/DROP TABLE and CREATE/DROP INDEX prepared against the seeded store: what the data source
// must support, the read-only refusal, existing and missing tables, the columns and constraints
// handed to the data engine, index columns and their order, and names as they were written.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/Statement/AEDdlStatementBuilder.h"
#include "SQLEngine/AETree/Statement/AECreateIndex.h"
#include "SQLEngine/AETree/Statement/AECreateTable.h"
#include "SQLEngine/AETree/Statement/AEDropIndex.h"
#include "SQLEngine/AETree/Statement/AEDropTable.h"
#include "SQLEngine/DDL/PrimaryKeyConstraint.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/DDL/UniqueConstraint.h"
#include "SQLEngine/DSIExt/DSIExtTypeInfoMetadataSource.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using AEBuildTest::AEBuildConnection;
using AEBuildTest::AEBuildErrorOf;
using AEBuildTest::AEBuildOptions;
using AEBuildTest::AEBuildStatement;

// What the connection reports about definitions.
struct DdlSupport
{
    uint32_t m_createTable = SQL_CT_CREATE_TABLE | SQL_CT_TABLE_CONSTRAINT | SQL_CT_COLUMN_CONSTRAINT;
    uint32_t m_dropTable = SQL_DT_DROP_TABLE;
    uint32_t m_ddlIndex = SQL_DI_CREATE_INDEX | SQL_DI_DROP_INDEX;
    uint16_t m_identifierCase = SQL_IC_MIXED;
    bool m_readOnly = false;
};

std::string DdlNameText(const varav_wstring& in_name)
{
    return in_name.IsNull() ? std::string("<null>") : in_name.GetAsUTF8();
}

std::string DdlColumnText(DSI::IColumn* in_column)
{
    varav_wstring name;
    in_column->GetName(name);
    return DdlNameText(name) + " " + in_column->GetMetadata()->GetTypeName().GetAsUTF8() + "(" +
           std::to_string(in_column->GetColumnSize()) + ") null " + std::to_string(in_column->IsNullable());
}

std::string DdlNumbersText(const std::vector<uint16_t>& in_numbers)
{
    std::string text;
    for (uint16_t number : in_numbers)
    {
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    }
    return "(" + text + ")";
}

// One line per statement: its kind, the names handed to the data engine ('catalog'.'schema'.'table'),
// then the parts the data engine gets.
std::string DdlStatementText(SQLEngine::AEStatement* in_statement)
{
    if (SQLEngine::AECreateTable* create = dynamic_cast<SQLEngine::AECreateTable*>(in_statement))
    {
        SQLEngine::TableSpecification* spec = create->GetTableSpecification().Get();
        std::string text = "CREATE TABLE '" + DdlNameText(spec->GetCatalog()) + "'.'" +
                           DdlNameText(spec->GetSchema()) + "'.'" + DdlNameText(spec->GetName()) + "':";
        DSI::IColumns* columns = spec->GetColumns();
        for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            text += (0 == i ? " " : "; ") + DdlColumnText(columns->GetColumn(i));
        }
        for (SQLEngine::TableConstraint* constraint : spec->GetConstraints())
        {
            if (SQLEngine::CONSTRAINT_PRIMARY_KEY == constraint->GetConstraintType())
            {
                text += " | PRIMARY KEY " +
                        DdlNumbersText(constraint->GetAsPrimaryKeyConstraint()->GetPrimaryKeyColumns());
            }
            else
            {
                text += " | UNIQUE " + DdlNumbersText(constraint->GetAsUniqueConstraint()->GetUniqueColumns());
            }
        }
        return text;
    }
    if (SQLEngine::AEDropTable* drop = dynamic_cast<SQLEngine::AEDropTable*>(in_statement))
    {
        return "DROP TABLE '" + DdlNameText(drop->GetCatalog()) + "'.'" + DdlNameText(drop->GetSchema()) +
               "'.'" + DdlNameText(drop->GetTable()) + "'";
    }
    if (SQLEngine::AECreateIndex* index = dynamic_cast<SQLEngine::AECreateIndex*>(in_statement))
    {
        varav_wstring table;
        index->GetTable()->GetTableName(table);
        std::string text = std::string("CREATE ") + (index->IsUnique() ? "UNIQUE " : "") + "INDEX '" +
                           DdlNameText(index->GetName()) + "' type '" + DdlNameText(index->GetType()) +
                           "' ON " + table.GetAsUTF8() + ":";
        for (SQLEngine::DSIExtIndexColumn column : index->GetColumns())
        {
            varav_wstring name;
            column.GetName(name);
            text += " " + name.GetAsUTF8() + " " + std::to_string(static_cast<int>(column.GetSortOrder()));
        }
        return text;
    }
    if (SQLEngine::AEDropIndex* dropIndex = dynamic_cast<SQLEngine::AEDropIndex*>(in_statement))
    {
        varav_wstring table;
        dropIndex->GetTable()->GetTableName(table);
        return "DROP INDEX '" + DdlNameText(dropIndex->GetName()) + "' ON " + table.GetAsUTF8();
    }
    return "other statement";
}

// Every type of the engine's standard list under its standard name, so that column definitions
// find their types.
class DdlTypeInfoSource : public SQLEngine::DSIExtTypeInfoMetadataSource
{
public:
    DdlTypeInfoSource(DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3)
        : SQLEngine::DSIExtTypeInfoMetadataSource(in_restrictions, in_isODBC3)
    {
    }

    int32_t PrepareType(SQLEngine::SqlTypeInfo&) override { return 1; }
};

// The store's engine with type information, keeping the statements it built.
class DdlEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    DdlEngine(DSI::IStatement* in_statement, std::shared_ptr<const TestStore::TestStoreSeed> in_seed,
              const AEBuildOptions& in_options)
        : TestStore::TestStoreSqlDataEngine(
              in_statement, std::move(in_seed), TestStore::TestStoreSwitches(), in_options.m_engineSettings,
              in_options.m_catalogs,
              [](DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3) {
                  return static_cast<DSI::DSIMetadataSource*>(new DdlTypeInfoSource(in_restrictions, in_isODBC3));
              })
    {
    }

    AutoPtr<DSI::IQueryExecutor> CreateQueryExecutor(AutoPtr<SQLEngine::AEStatements> in_statements) override
    {
        m_statements = std::move(in_statements);
        return AutoPtr<DSI::IQueryExecutor>();
    }

    AutoPtr<SQLEngine::AEStatements> TakeStatements() { return std::move(m_statements); }

private:
    AutoPtr<SQLEngine::AEStatements> m_statements;
};

// The seeded store on a connection reporting the given definition support.
class DdlStore
{
public:
    explicit DdlStore(const DdlSupport& in_support = DdlSupport(), const AEBuildOptions& in_options = {})
        : m_connection(WithCase(in_options, in_support.m_identifierCase)), m_statement(&m_connection)
    {
        m_connection.SetUInt32(DSI::DSI_CONN_CREATE_TABLE, in_support.m_createTable);
        m_connection.SetUInt32(DSI::DSI_CONN_DROP_TABLE, in_support.m_dropTable);
        m_connection.SetUInt32(DSI::DSI_CONN_DDL_INDEX, in_support.m_ddlIndex);
        // The framework's default is a read-only data source; the store's connection says "N".
        m_connection.SetText(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY, in_support.m_readOnly ? "Y" : "N");
        m_engine.Attach(new DdlEngine(
            &m_statement,
            TestStore::TestStoreSeedLoader::Load(std::string(AETestSourceDir()) +
                                                 "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
            WithCase(in_options, in_support.m_identifierCase)));
    }

    // The statement's description, or "error KEY STATE: params".
    std::string Prepare(const std::string& in_sql)
    {
        try
        {
            varav_wstring text;
            text.SetFromUTF8(in_sql);
            m_engine->PrepareQuery(text);
            AutoPtr<SQLEngine::AEStatements> statements = m_engine->TakeStatements();
            if (statements.IsNull() || (1 != statements->GetCount()))
            {
                return "not one statement";
            }
            return DdlStatementText(statements->GetStatement(0));
        }
        catch (const Support::ErrorException& e)
        {
            return "error " + AEBuildErrorOf(e).Text();
        }
    }

    DdlEngine& Engine() { return *m_engine; }

private:
    static AEBuildOptions WithCase(AEBuildOptions in_options, uint16_t in_identifierCase)
    {
        in_options.m_identifierCase = in_identifierCase;
        return in_options;
    }

    AEBuildConnection m_connection;
    AEBuildStatement m_statement;
    AutoPtr<DdlEngine> m_engine;
};

struct DdlCase
{
    const char* m_sql;
    const char* m_expected;
};

void RunDdlCases(DdlStore& io_store, const DdlCase* in_begin, const DdlCase* in_end)
{
    for (const DdlCase* c = in_begin; c != in_end; ++c)
    {
        SCOPED_TRACE(c->m_sql);
        EXPECT_EQ(c->m_expected, io_store.Prepare(c->m_sql));
    }
}

TEST(AEDdlStatementBuilderTest, TablesAndIndexesAreDescribedForTheDataEngine)
{
    const DdlCase kCases[] = {
        // Without NULL or NOT NULL a column's nullability is unknown (2).
        {"CREATE TABLE T9 (A INTEGER NOT NULL, B VARCHAR(10), C CHAR(5) NULL)",
         "CREATE TABLE ''.''.'T9': A INTEGER(10) null 0; B VARCHAR(10) null 2; C CHAR(5) null 1"},
        {"CREATE TABLE T9 (A INTEGER, B CHAR(5), PRIMARY KEY (B))",
         "CREATE TABLE ''.''.'T9': A INTEGER(10) null 2; B CHAR(5) null 2 | PRIMARY KEY (1)"},
        {"CREATE TABLE T9 (A INTEGER, B CHAR(5), C INTEGER, UNIQUE (C, A), PRIMARY KEY (B))",
         "CREATE TABLE ''.''.'T9': A INTEGER(10) null 2; B CHAR(5) null 2; C INTEGER(10) null 2 | "
         "UNIQUE (2, 0) | PRIMARY KEY (1)"},
        {"CREATE TABLE SALES.T9 (A DECIMAL(12, 3))", "CREATE TABLE ''.'SALES'.'T9': A DECIMAL(12) null 2"},
        {"DROP TABLE PEOPLE", "DROP TABLE ''.''.'PEOPLE'"},
        {"DROP TABLE SALES.PEOPLE", "DROP TABLE ''.'SALES'.'PEOPLE'"},
        {"CREATE UNIQUE INDEX IX9 ON PEOPLE (NAME DESC, CITY)",
         "CREATE UNIQUE INDEX 'IX9' type '' ON PEOPLE: NAME 1 CITY 2"},
        {"CREATE INDEX IX9 ON PEOPLE (AGE ASC)", "CREATE INDEX 'IX9' type '' ON PEOPLE: AGE 0"},
        {"CREATE UNIQUE hashed INDEX IX9 ON PEOPLE (ID)", "CREATE UNIQUE INDEX 'IX9' type 'hashed' ON PEOPLE: ID 2"},
        {"DROP INDEX IX_PEOPLE_NAME ON PEOPLE", "DROP INDEX 'IX_PEOPLE_NAME' ON PEOPLE"},
        // Whether the index exists is the execution's question.
        {"DROP INDEX NO_SUCH_INDEX ON PEOPLE", "DROP INDEX 'NO_SUCH_INDEX' ON PEOPLE"},
    };
    DdlStore store;
    RunDdlCases(store, std::begin(kCases), std::end(kCases));
}

TEST(AEDdlStatementBuilderTest, UserMistakesAreRefusedWithTheirNames)
{
    const DdlCase kCases[] = {
        {"CREATE TABLE PEOPLE (A INTEGER)", "error TableOrViewAlreadyExists 42S01: PEOPLE"},
        {"CREATE TABLE SALES.PEOPLE (A INTEGER)", "error TableOrViewAlreadyExists 42S01: PEOPLE"},
        {"DROP TABLE T9", "error TableOrViewNotFound 42S02: T9"},
        {"CREATE INDEX IX9 ON T9 (A)", "error TableOrViewNotFound 42S02: T9"},
        {"DROP INDEX IX9 ON T9", "error TableOrViewNotFound 42S02: T9"},
        {"CREATE INDEX IX9 ON PEOPLE (NOSUCH)", "error ColumnNotFound 42S22: NOSUCH"},
        {"CREATE INDEX IX9 ON PEOPLE (AGE, NAME, age)", "error NonUniqueColRef 42000: AGE"},
        {"CREATE TABLE T9 (A INTEGER, B INTEGER, a CHAR(5))", "error NonUniqueColRef 42000: a"},
        // A constraint naming a column the table lacks is no silent reference to the first one.
        {"CREATE TABLE T9 (A INTEGER, B CHAR(5), PRIMARY KEY (C))", "error ColumnNotFound 42S22: C"},
        {"CREATE TABLE T9 (A INTEGER, B CHAR(5), UNIQUE (B, \"x y\"))", "error ColumnNotFound 42S22: x y"},
        {"CREATE TABLE T9 (A NOSUCHTYPE)", "error InvalidSqlDataTypeSpecified 42000: NOSUCHTYPE"},
    };
    DdlStore store;
    RunDdlCases(store, std::begin(kCases), std::end(kCases));
}

TEST(AEDdlStatementBuilderTest, NamesReachTheDataEngineAsWritten)
{
    const DdlCase kCases[] = {
        {"CREATE TABLE \"new \"\"t\"\" ü\" (\"a b\" INTEGER, \"Ä'\" CHAR(2))",
         "CREATE TABLE ''.''.'new \"t\" ü': a b INTEGER(10) null 2; Ä' CHAR(2) null 2"},
        {"DROP TABLE \"My Table\"", "DROP TABLE ''.''.'My Table'"},
        {"DROP TABLE \"new \"\"t\"\" ü\"", "error TableOrViewNotFound 42S02: new \"t\" ü"},
        {"CREATE TABLE T9 (\"x'); DROP TABLE PEOPLE; --\" INTEGER, \"x'); DROP TABLE PEOPLE; --\" CHAR(1))",
         "error NonUniqueColRef 42000: x'); DROP TABLE PEOPLE; --"},
    };
    DdlStore store;
    RunDdlCases(store, std::begin(kCases), std::end(kCases));
}

TEST(AEDdlStatementBuilderTest, IntervalColumnsCarryTheirPrecisionsAndHonourNotNull)
{
    const DdlCase kCases[] = {
        {"CREATE TABLE T9 (I INTERVAL DAY(3) TO SECOND(2) NOT NULL)",
         "CREATE TABLE ''.''.'T9': I INTERVAL_DAY_TO_SECOND(15) null 0"},
        {"CREATE TABLE T9 (I INTERVAL DAY(3) TO SECOND(2) NULL)",
         "CREATE TABLE ''.''.'T9': I INTERVAL_DAY_TO_SECOND(15) null 1"},
        // Without an option an interval column stays nullable.
        {"CREATE TABLE T9 (I INTERVAL YEAR)", "CREATE TABLE ''.''.'T9': I INTERVAL_YEAR(9) null 1"},
        // The type is found under the name the type information lists, and an interval without
        // seconds gets its leading precision alone.
        {"CREATE TABLE T9 (I INTERVAL YEAR(4) NOT NULL, J INTERVAL MINUTE(2) TO SECOND(3))",
         "CREATE TABLE ''.''.'T9': I INTERVAL_YEAR(4) null 0; J INTERVAL_MINUTE_TO_SECOND(9) null 1"},
    };
    DdlStore store;
    RunDdlCases(store, std::begin(kCases), std::end(kCases));
}

TEST(AEDdlStatementBuilderTest, NameComparisonFollowsTheIdentifierCase)
{
    struct Case
    {
        uint16_t m_identifierCase;
        const char* m_sql;
        const char* m_expected;
    };
    const Case kCases[] = {
        {SQL_IC_SENSITIVE, "CREATE TABLE T9 (a INTEGER, A CHAR(5))",
         "CREATE TABLE ''.''.'T9': a INTEGER(10) null 2; A CHAR(5) null 2"},
        {SQL_IC_MIXED, "CREATE TABLE T9 (a INTEGER, A CHAR(5))", "error NonUniqueColRef 42000: A"},
        {SQL_IC_UPPER, "CREATE TABLE T9 (a INTEGER, A CHAR(5))", "error NonUniqueColRef 42000: A"},
        {SQL_IC_SENSITIVE, "CREATE TABLE T9 (a INTEGER, A CHAR(5), PRIMARY KEY (A))",
         "CREATE TABLE ''.''.'T9': a INTEGER(10) null 2; A CHAR(5) null 2 | PRIMARY KEY (1)"},
        {SQL_IC_SENSITIVE, "CREATE TABLE T9 (a INTEGER, PRIMARY KEY (A))", "error ColumnNotFound 42S22: A"},
        {SQL_IC_MIXED, "CREATE TABLE T9 (a INTEGER, PRIMARY KEY (A))",
         "CREATE TABLE ''.''.'T9': a INTEGER(10) null 2 | PRIMARY KEY (0)"},
        {SQL_IC_SENSITIVE, "CREATE INDEX IX9 ON PEOPLE (age)", "error ColumnNotFound 42S22: age"},
        {SQL_IC_MIXED, "CREATE INDEX IX9 ON PEOPLE (age)", "CREATE INDEX 'IX9' type '' ON PEOPLE: AGE 2"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        SCOPED_TRACE(c.m_identifierCase);
        DdlSupport support;
        support.m_identifierCase = c.m_identifierCase;
        DdlStore store(support);
        EXPECT_EQ(c.m_expected, store.Prepare(c.m_sql));
    }
}

TEST(AEDdlStatementBuilderTest, UnsupportedOperationsAreRefusedFirstThenReadOnly)
{
    struct Case
    {
        const char* m_name;
        uint32_t m_createTable;
        uint32_t m_dropTable;
        uint32_t m_ddlIndex;
        bool m_readOnly;
        const char* m_sql;
        const char* m_expected;
    };
    const uint32_t kAllCreate = SQL_CT_CREATE_TABLE | SQL_CT_TABLE_CONSTRAINT;
    const uint32_t kAllIndex = SQL_DI_CREATE_INDEX | SQL_DI_DROP_INDEX;
    const Case kCases[] = {
        // Before anything else is looked at: the table exists and the connection is read-only.
        {"no create bit", SQL_CT_TABLE_CONSTRAINT, SQL_DT_DROP_TABLE, kAllIndex, true,
         "CREATE TABLE PEOPLE (A INTEGER)", "error CreateTableNotSupported HYC00:"},
        {"no drop bit", kAllCreate, 0, kAllIndex, true, "DROP TABLE NOSUCH", "error DropTableNotSupported HYC00:"},
        {"no create index bit", kAllCreate, SQL_DT_DROP_TABLE, SQL_DI_DROP_INDEX, true,
         "CREATE INDEX IX9 ON NOSUCH (A)", "error CreateIndexNotSupported HYC00:"},
        {"no drop index bit", kAllCreate, SQL_DT_DROP_TABLE, SQL_DI_CREATE_INDEX, true, "DROP INDEX IX9 ON NOSUCH",
         "error DropIndexNotSupported HYC00:"},
        {"constraints unsupported", SQL_CT_CREATE_TABLE, SQL_DT_DROP_TABLE, kAllIndex, false,
         "CREATE TABLE T9 (A INTEGER, B CHAR(5), PRIMARY KEY (B))", "error TableConstraintNotSupported HYC00:"},
        {"constraints unsupported but none written", SQL_CT_CREATE_TABLE, SQL_DT_DROP_TABLE, kAllIndex, false,
         "CREATE TABLE T9 (A INTEGER)", "CREATE TABLE ''.''.'T9': A INTEGER(10) null 2"},
        {"read-only create", kAllCreate, SQL_DT_DROP_TABLE, kAllIndex, true, "CREATE TABLE PEOPLE (A INTEGER)",
         "error InvalidOpDriverReadOnly 42000: CREATE"},
        {"read-only drop", kAllCreate, SQL_DT_DROP_TABLE, kAllIndex, true, "DROP TABLE NOSUCH",
         "error InvalidOpDriverReadOnly 42000: DROP"},
        {"read-only create index", kAllCreate, SQL_DT_DROP_TABLE, kAllIndex, true, "CREATE INDEX IX9 ON PEOPLE (A)",
         "error InvalidOpDriverReadOnly 42000: CREATE"},
        {"read-only drop index", kAllCreate, SQL_DT_DROP_TABLE, kAllIndex, true, "DROP INDEX IX9 ON PEOPLE",
         "error InvalidOpDriverReadOnly 42000: DROP"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        DdlSupport support;
        support.m_createTable = c.m_createTable;
        support.m_dropTable = c.m_dropTable;
        support.m_ddlIndex = c.m_ddlIndex;
        support.m_readOnly = c.m_readOnly;
        DdlStore store(support);
        EXPECT_EQ(c.m_expected, store.Prepare(c.m_sql));
    }
}

TEST(AEDdlStatementBuilderTest, CatalogsAndSchemasFollowTheDataSource)
{
    AEBuildOptions noSchemas;
    noSchemas.m_schemas = false;
    DdlStore store(DdlSupport(), noSchemas);
    EXPECT_EQ("error SchemaNotSupported HYC00:", store.Prepare("CREATE TABLE SALES.T9 (A INTEGER)"));
    DdlStore withSchemas;
    EXPECT_EQ("error CatalogNotSupported HYC00:", withSchemas.Prepare("DROP TABLE C.SALES.PEOPLE"));
}

TEST(AEDdlStatementBuilderTest, MalformedTreesAreInvalidParseTrees)
{
    DdlStore store;
    store.Prepare("DROP TABLE PEOPLE");
    SQLEngine::PSNonTerminalParseNode::InitializeMaps();
    struct Case
    {
        const char* m_name;
        SQLEngine::PSNonTerminalType m_type;
        uint32_t m_nullChildren;
    };
    // Every statement with too few children, all of them null.
    const Case kCases[] = {
        {"create table", SQLEngine::PS_NT_CREATE_TABLE_STATEMENT, 2},
        {"create table, null name", SQLEngine::PS_NT_CREATE_TABLE_STATEMENT, 3},
        {"drop table", SQLEngine::PS_NT_DROP_TABLE_STATEMENT, 0},
        {"drop table, null name", SQLEngine::PS_NT_DROP_TABLE_STATEMENT, 1},
        {"create index", SQLEngine::PS_NT_CREATE_INDEX_STATEMENT, 4},
        {"create index, null children", SQLEngine::PS_NT_CREATE_INDEX_STATEMENT, 5},
        {"drop index", SQLEngine::PS_NT_DROP_INDEX_STATEMENT, 2},
        {"a query", SQLEngine::PS_NT_SELECT_STATEMENT, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        SQLEngine::PSNonTerminalParseNode root(c.m_type);
        SQLEngine::PSNullParseNode nulls[5];
        for (uint32_t i = 0; i < c.m_nullChildren; ++i)
        {
            root.AddChild(&nulls[i]);
        }
        SQLEngine::AEDdlStatementBuilder builder(&store.Engine());
        EXPECT_EQ("InvalidParseTree", CatchAlgebraError([&] { builder.Build(&root); }).m_key);
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
