// CREATE/DROP TABLE and CREATE/DROP INDEX prepared against the seeded store: what the data source
// must support, the read-only refusal, existing and missing tables, the columns and constraints
// handed to the data engine, index columns and their order, and names as they were written.
#include "AEBuilder/Statement/AEDdlTestStore.h"
#include "AETree/AEAlgebraTestSupport.h"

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

using AEBuildTest::AEBuildOptions;
using AEDdlTest::DdlStore;
using AEDdlTest::DdlSupport;

// Runs definition statements through the SQL engine's prepare step and compares one line of text
// per statement with the text expected. A row of SQL goes to DdlStore::Prepare, which returns
// either the built statement's description or the refusal, so good and bad input are checked in
// the same way. Tests whose rows need the same connection share one store through RunDdlCases.
// Tests that vary what the connection reports build a store for each row, because those settings
// are read when the store is constructed. The last test skips the parser and hands trees made by
// hand straight to the builder.
struct DdlCase
{
    // Doubles as the trace text, so a failure shows the statement it came from.
    const char* m_sql;
    // The complete text to match, not a part of it: a description as DdlStatementText writes it,
    // or a refusal that starts with "error ".
    const char* m_expected;
};

// Walks the half-open range from in_begin up to, but not including, in_end, with one store for all
// rows. Rows don't affect each other, because preparing only builds a statement: the test engine
// keeps it and returns no executor. That is why a table below can drop PEOPLE in one row and still
// create an index on it in a later one.
void RunDdlCases(DdlStore& io_store, const DdlCase* in_begin, const DdlCase* in_end)
{
    for (const DdlCase* c = in_begin; c != in_end; ++c)
    {
        // The comparison is the same source line for every row, so without this trace a failure
        // would not tell which statement it belongs to.
        SCOPED_TRACE(c->m_sql);
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every row that
        // differs. Prepare returns a std::string, so the contents are compared and not the
        // addresses.
        EXPECT_EQ(c->m_expected, io_store.Prepare(c->m_sql));
    }
}

// Checks the accepted forms. The numbers in a constraint are zero-based column positions in the
// order the constraint names them: with columns A, B, C, UNIQUE (C, A) becomes (2, 0) and PRIMARY
// KEY (B) becomes (1). The constraints themselves keep their written order, here UNIQUE before
// PRIMARY KEY.
TEST(AEDdlStatementBuilderTest, TablesAndIndexesAreDescribedForTheDataEngine)
{
    // After "null", NOT NULL gives 0 and NULL gives 1. After an index column comes its sort order:
    // ASC gives 0, DESC 1, and a column without either 2, so "NAME DESC, CITY" reads NAME 1 CITY
    // 2. The scale is not part of the text, which is why DECIMAL(12, 3) shows only 12.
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
        {"CREATE UNIQUE hashed INDEX IX9 ON PEOPLE (ID)",
         "CREATE UNIQUE INDEX 'IX9' type 'hashed' ON PEOPLE: ID 2"},
        {"DROP INDEX IX_PEOPLE_NAME ON PEOPLE", "DROP INDEX 'IX_PEOPLE_NAME' ON PEOPLE"},
        // Whether the index exists is the execution's question.
        {"DROP INDEX NO_SUCH_INDEX ON PEOPLE", "DROP INDEX 'NO_SUCH_INDEX' ON PEOPLE"},
    };
    // The defaults report support for every operation used here, a writable data source and
    // SQL_IC_MIXED.
    DdlStore store;
    RunDdlCases(store, std::begin(kCases), std::end(kCases));
}

// Each row breaks one rule and expects the name at fault as the error's parameter. For an index
// the name is the table's own spelling: (AGE, NAME, age) reports AGE although the repeat was
// written in lower case. For a new table it is the repeated definition as written: A, B, a reports
// a. A table's name is reported without its schema, so SALES.PEOPLE gives PEOPLE.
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
        // A constraint names each column once, as an index does.
        {"CREATE TABLE T9 (A INTEGER, B CHAR(5), PRIMARY KEY (A, B, A))", "error NonUniqueColRef 42000: A"},
        {"CREATE TABLE T9 (A INTEGER, B CHAR(5), UNIQUE (b, B))", "error NonUniqueColRef 42000: B"},
        {"CREATE TABLE T9 (A NOSUCHTYPE)", "error InvalidSqlDataTypeSpecified 42000: NOSUCHTYPE"},
    };
    DdlStore store;
    RunDdlCases(store, std::begin(kCases), std::end(kCases));
}

// Delimited names lose their outer quotes, and a doubled quote inside becomes a single one: \"new
// \"\"t\"\" ü\" arrives as new \"t\" ü. The last row puts quotes, parentheses and a whole
// statement inside a column name; being refused as a repeated column shows that it was read as one
// name, twice.
TEST(AEDdlStatementBuilderTest, NamesReachTheDataEngineAsWritten)
{
    // The description adds its own single quotes around table names without escaping anything, so
    // a quote that belongs to a name, as in Ä', appears just as it is.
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

// The size in parentheses is the length of the interval as text. DAY(3) TO SECOND(2) takes 3
// digits for the days, 9 characters for the space and hh:mm:ss, then a point and 2 digits: 15.
// MINUTE(2) TO SECOND(3) takes 2 + 3 + 1 + 3 = 9.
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

// The same statement can be right or wrong depending on the identifier case. Under
// SQL_IC_SENSITIVE, a and A are two columns and PRIMARY KEY (A) finds the second, position 1.
// Under SQL_IC_MIXED or SQL_IC_UPPER they are one name, so the second definition is refused as a
// repeat.
TEST(AEDdlStatementBuilderTest, NameComparisonFollowsTheIdentifierCase)
{
    struct Case
    {
        // One of the ODBC SQL_IC_ values. Only whether it is SQL_IC_SENSITIVE makes a difference
        // to the results expected here.
        uint16_t m_identifierCase;
        const char* m_sql;
        const char* m_expected;
    };
    // The index rows look for age in PEOPLE, whose column is AGE: a case-sensitive lookup misses
    // it, while a mixed one finds it and describes it under the table's spelling.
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
        // The first three rows share one SQL text, so the statement alone would not identify the
        // row that failed.
        SCOPED_TRACE(c.m_identifierCase);
        DdlSupport support;
        // Has to be set before the store is built, since DdlStore copies it into the options of
        // its connection and its engine while constructing.
        support.m_identifierCase = c.m_identifierCase;
        DdlStore store(support);
        EXPECT_EQ(c.m_expected, store.Prepare(c.m_sql));
    }
}

// Pins the order of the checks: first whether the data source supports the operation, then whether
// it is read-only, and only then the names in the statement. Rows are made to break several rules
// at once, and the expected text shows which check wins.
TEST(AEDdlStatementBuilderTest, UnsupportedOperationsAreRefusedFirstThenReadOnly)
{
    struct Case
    {
        const char* m_name;
        // This mask and the two after it hold the bits the connection reports for CREATE TABLE,
        // DROP TABLE and the index statements. A cleared bit means that the operation is not
        // supported.
        uint32_t m_createTable;
        uint32_t m_dropTable;
        uint32_t m_ddlIndex;
        bool m_readOnly;
        const char* m_sql;
        const char* m_expected;
    };
    // Everything the rows below need from CREATE TABLE. A row that tests a missing ability passes
    // a smaller mask in its place.
    const uint32_t kAllCreate = SQL_CT_CREATE_TABLE | SQL_CT_TABLE_CONSTRAINT;
    // Creating and dropping an index have separate bits, so a row can take one away and leave the
    // other.
    const uint32_t kAllIndex = SQL_DI_CREATE_INDEX | SQL_DI_DROP_INDEX;
    // In the read-only rows PEOPLE already exists, NOSUCH does not, and PEOPLE has no column A,
    // yet the answer is InvalidOpDriverReadOnly each time, because no name has been looked up by
    // then. The bit for table constraints counts only when a statement writes one: without it, T9
    // (A INTEGER) is still accepted and the same table with a PRIMARY KEY is refused.
    const Case kCases[] = {
        // Before anything else is looked at: the table exists and the connection is read-only.
        {"no create bit", SQL_CT_TABLE_CONSTRAINT, SQL_DT_DROP_TABLE, kAllIndex, true,
         "CREATE TABLE PEOPLE (A INTEGER)", "error TestStoreDdlSwitchedOff HYC00: CREATE TABLE, CreateTable"},
        {"no drop bit", kAllCreate, 0, kAllIndex, true, "DROP TABLE NOSUCH",
         "error TestStoreDdlSwitchedOff HYC00: DROP TABLE, DropTable"},
        {"no create index bit", kAllCreate, SQL_DT_DROP_TABLE, SQL_DI_DROP_INDEX, true,
         "CREATE INDEX IX9 ON NOSUCH (A)", "error TestStoreDdlSwitchedOff HYC00: CREATE INDEX, DdlIndex"},
        {"no drop index bit", kAllCreate, SQL_DT_DROP_TABLE, SQL_DI_CREATE_INDEX, true,
         "DROP INDEX IX9 ON NOSUCH", "error TestStoreDdlSwitchedOff HYC00: DROP INDEX, DdlIndex"},
        {"constraints unsupported", SQL_CT_CREATE_TABLE, SQL_DT_DROP_TABLE, kAllIndex, false,
         "CREATE TABLE T9 (A INTEGER, B CHAR(5), PRIMARY KEY (B))",
         "error TestStoreDdlSwitchedOff HYC00: A table constraint in CREATE TABLE, CreateTable"},
        {"constraints unsupported but none written", SQL_CT_CREATE_TABLE, SQL_DT_DROP_TABLE, kAllIndex, false,
         "CREATE TABLE T9 (A INTEGER)", "CREATE TABLE ''.''.'T9': A INTEGER(10) null 2"},
        {"read-only create", kAllCreate, SQL_DT_DROP_TABLE, kAllIndex, true,
         "CREATE TABLE PEOPLE (A INTEGER)", "error InvalidOpDriverReadOnly 42000: CREATE"},
        {"read-only drop", kAllCreate, SQL_DT_DROP_TABLE, kAllIndex, true, "DROP TABLE NOSUCH",
         "error InvalidOpDriverReadOnly 42000: DROP"},
        {"read-only create index", kAllCreate, SQL_DT_DROP_TABLE, kAllIndex, true,
         "CREATE INDEX IX9 ON PEOPLE (A)", "error InvalidOpDriverReadOnly 42000: CREATE"},
        {"read-only drop index", kAllCreate, SQL_DT_DROP_TABLE, kAllIndex, true, "DROP INDEX IX9 ON PEOPLE",
         "error InvalidOpDriverReadOnly 42000: DROP"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // Starts from the defaults for each row, so only the four fields assigned below differ and
        // nothing carries over from the row before.
        DdlSupport support;
        support.m_createTable = c.m_createTable;
        support.m_dropTable = c.m_dropTable;
        support.m_ddlIndex = c.m_ddlIndex;
        support.m_readOnly = c.m_readOnly;
        DdlStore store(support);
        EXPECT_EQ(c.m_expected, store.Prepare(c.m_sql));
    }
}

// A qualifier that the data source does not support is refused instead of being ignored. Both
// errors come without parameters, so the expected text ends right after the colon.
TEST(AEDdlStatementBuilderTest, CatalogsAndSchemasFollowTheDataSource)
{
    AEBuildOptions noSchemas;
    noSchemas.m_schemas = false;
    // The support argument is spelled out only because the options come second in the constructor.
    DdlStore store(DdlSupport(), noSchemas);
    EXPECT_EQ("error SchemaNotSupported HYC00:", store.Prepare("CREATE TABLE SALES.T9 (A INTEGER)"));
    // With the default options a schema is accepted but a catalog is not, so it is the third name
    // part, C, that causes the refusal.
    DdlStore withSchemas;
    EXPECT_EQ("error CatalogNotSupported HYC00:", withSchemas.Prepare("DROP TABLE C.SALES.PEOPLE"));
}

// Calls the builder directly with trees that lack what a parsed statement has. It must answer with
// an InvalidParseTree error and not read children that are absent or null.
TEST(AEDdlStatementBuilderTest, MalformedTreesAreInvalidParseTrees)
{
    DdlStore store;
    // Takes the engine through one ordinary prepare before a builder is given it directly. The
    // returned text is not needed.
    store.Prepare("DROP TABLE PEOPLE");
    // The nodes below are constructed here and not by the parser, so the node class's maps are set
    // up before the first one is made.
    SQLEngine::PSNonTerminalParseNode::InitializeMaps();
    struct Case
    {
        const char* m_name;
        SQLEngine::PSNonTerminalType m_type;
        // How many null children the root gets. It must not exceed 5, the size of the array they
        // are taken from.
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
        // Root and children are made anew for each row, so no child from an earlier tree is left.
        // The children are declared after the root and are therefore destroyed before it.
        SQLEngine::PSNullParseNode nulls[5];
        for (uint32_t i = 0; i < c.m_nullChildren; ++i)
        {
            // Attaches only the first m_nullChildren nodes, so a count of 0 leaves the root
            // without children.
            root.AddChild(&nulls[i]);
        }
        SQLEngine::AEDdlStatementBuilder builder(&store.Engine());
        // Only the error's key is compared; its state and parameters are not checked here.
        EXPECT_EQ("InvalidParseTree", CatchAlgebraError([&] { builder.Build(&root); }).m_key);
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
