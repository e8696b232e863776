/*
 * Checks an SQL data engine through its property table, the statements it prepares, the catalog
 * requests it refuses and the sort orders it builds. Tests on the fixture make a FakeEngine over a
 * fake statement and connection, run failing calls inside CatchError and compare the key, state
 * and parameters that come back. Function members on FakeEngine supply tables and procedures, so
 * leaving one unset is how a test says that an object does not exist. The last test prepares
 * through AEBuildHarness over a seeded store instead, and looks for the log files left in a
 * temporary directory.
 */
#include "EngineTestSupport.h"

#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"
#include "Common/TempDirectory.h"
#include "DSI/CaughtError.h"
#include "DSI/TestSettings.h"
#include "DSI/Client/IQueryExecutor.h"
#include "SQLEngine/DDL/TableSpecification.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Members are built in the order they are declared, so the connection exists before the statement
// takes its address. With m_statement declared above m_connection, the statement would outlive the
// object it points to.
class DSIExtSqlDataEngineTest : public ::testing::Test
{
protected:
    DSIExtSqlDataEngineTest() : m_statement(&m_connection) {}

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
};

// One default held as text. The two numeric defaults are checked apart from these because they are
// read with GetUInt32Value.
struct DefaultCase
{
    DSIExtDataEnginePropertyKey m_key;
    const char* m_text;
};

// These eleven rows and the two numbers checked in the test make up the thirteen properties
// expected. A new default needs a row here or a check there, and a new total.
const DefaultCase kDefaults[] = {
    {DSIEXT_DE_EMPTY_STRING_IS_NULL, "N"},
    {DSIEXT_DE_USE_JOIN_INDEXES, "Y"},
    {DSIEXT_DE_USE_RESULT_CACHING, "N"},
    {DSIEXT_DE_REORDER_JOINS, "Y"},
    {DSIEXT_DE_COALESCE_GROUP_BY, "Y"},
    {DSIEXT_DE_SKIP_PARSER_LIMITS, "N"},
    {DSIEXT_DE_LOG_PARSE_TREE, "N"},
    {DSIEXT_DE_LOG_EXECUTION_TREE, "N"},
    {DSIEXT_DE_USE_INDEXES, "N"},
    {DSIEXT_DE_USE_COVERING_INDEXES, "Y"},
    {DSIEXT_DE_WIDEN_PARAMETER_LENGTH, "Y"},
};

TEST_F(DSIExtSqlDataEngineTest, DefaultPropertiesAreTheThirteenOfTheTable)
{
    FakeEngine engine(&m_statement);
    // The size catches a default that was added without a row in kDefaults, which the loop cannot
    // notice.
    EXPECT_EQ(13u, engine.GetPropertyMap().size());
    for (const DefaultCase& c : kDefaults)
    {
        // Puts the key into a failure message, since the expected texts are just Y or N and do not
        // tell the rows apart.
        SCOPED_TRACE(c.m_key);
        EXPECT_EQ(c.m_text, engine.GetProperty(c.m_key)->GetWStringValue().GetAsUTF8());
    }
    EXPECT_EQ(0u, engine.GetProperty(DSIEXT_DE_TREE_LOG_FLAGS)->GetUInt32Value());
    // 64 * 1024 * 1024 is 67,108,864, which fits the 32-bit property.
    EXPECT_EQ(64u * 1024u * 1024u, engine.GetProperty(DSIEXT_DE_MAX_COMPUTED_VALUE_SIZE)->GetUInt32Value());
}

TEST_F(DSIExtSqlDataEngineTest, WithoutDefaultsAMissingKeyIsRefused)
{
    // With false the map starts empty. GetProperty must then raise an error and not return null,
    // because callers such as the tests here dereference its result at once.
    FakeEngine engine(&m_statement, false);
    EXPECT_TRUE(engine.GetPropertyMap().empty());
    CaughtError caught = CatchError([&] { engine.GetProperty(DSIEXT_DE_EMPTY_STRING_IS_NULL); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidDataEngineProp", caught.m_key);
    EXPECT_EQ(DIAG_GENERAL_ERROR, caught.m_state);
    // The single parameter is the missing key written as a number, which is 0 for this key.
    EXPECT_EQ(std::vector<std::string>({"0"}), caught.m_params);
}

TEST_F(DSIExtSqlDataEngineTest, SettingAPropertyTwiceKeepsTheSecond)
{
    // Neither text is the default N, so reading X back shows that the second call replaced the
    // first. It also shows that the setter does not hold this property to Y or N.
    FakeEngine engine(&m_statement);
    engine.SetProperty(DSIEXT_DE_USE_INDEXES,
                       AttributeData::MakeNewWStringAttributeData(varav_wstring(L"Y")));
    engine.SetProperty(DSIEXT_DE_USE_INDEXES,
                       AttributeData::MakeNewWStringAttributeData(varav_wstring(L"X")));
    EXPECT_EQ("X", engine.GetProperty(DSIEXT_DE_USE_INDEXES)->GetWStringValue().GetAsUTF8());
}

TEST_F(DSIExtSqlDataEngineTest, NullStatementIsRefusedBeforeItIsUsed)
{
    // FakeEngine only forwards the statement, so the error has to come out of the base
    // constructor, and no engine object is ever completed.
    CaughtError caught = CatchError([&] { FakeEngine engine(nullptr); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidArgument", caught.m_key);
}

TEST_F(DSIExtSqlDataEngineTest, ContextExistsOnlyAfterAPrepare)
{
    FakeEngine engine(&m_statement);
    // Before a prepare there is no context to hand out, and the call raises an error that names
    // the method.
    CaughtError caught = CatchError([&] { engine.GetContext(); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    // Ends the test here when there are no parameters, because the next line reads the first one.
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("GetContext", caught.m_params[0]);
}

TEST_F(DSIExtSqlDataEngineTest, ValidSelectGivesAnExecutorWithItsContextCurrent)
{
    // Follows the current context through three prepares: the first sets it, the failing one
    // leaves it alone and the next success replaces it.
    FakeEngine engine(&m_statement);
    AutoPtr<IQueryExecutor> executor;
    CaughtError caught = CatchError([&] { executor = engine.PrepareQuery(varav_wstring(L"SELECT 1")); });
    EXPECT_FALSE(caught.m_thrown) << caught.m_key;
    ASSERT_FALSE(executor.IsNull());
    EXPECT_TRUE(executor->HasResultSet());
    EXPECT_EQ(0u, executor->GetNumParams());
    // Holding this pointer keeps the first context alive, so a later context cannot be given the
    // same address and the pointer comparisons below stay meaningful.
    SharedPtr<DSIExtDataEngineContext> first = engine.GetContext();
    EXPECT_EQ(&engine, first->GetDataEngine());

    // A syntax error leaves the context of the earlier prepare current.
    caught = CatchError([&] { engine.PrepareQuery(varav_wstring(L"SELEC 1")); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, caught.m_state);
    EXPECT_EQ(first.Get(), engine.GetContext().Get());

    AutoPtr<IQueryExecutor> second;
    // The caught error is dropped on purpose: a syntax error here would leave the first context
    // current and fail the next check.
    CatchError([&] { second = engine.PrepareQuery(varav_wstring(L"SELECT 2")); });
    EXPECT_NE(first.Get(), engine.GetContext().Get());
}

TEST_F(DSIExtSqlDataEngineTest, AStatementThatFailsToBuildReportsTheBuildersError)
{
    // One engine runs the whole table of cases, so each row after the first also shows that an
    // earlier failure does not spoil the next prepare. The table and the procedure are missing
    // because FakeEngine's openers are unset and return null.
    FakeEngine engine(&m_statement);
    struct Case
    {
        const wchar_t* m_sql;
        const char* m_key;
        DiagState m_state;
    };
    // The VALUES row pairs a row of two values with a row of one. Its state is the one a syntax
    // error also gives, so the key is what tells the two apart.
    const Case kCases[] = {
        {L"SELECT a FROM no_such_table", "TableOrViewNotFound", DIAG_BASE_TABLE_OR_VIEW_NOT_FOUND},
        {L"SELECT no_such_column", "ColumnNotFound", DIAG_COLUMN_NOT_FOUND},
        {L"VALUES (1, 2), (3)", "InvalidNumberColumnsSet", DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION},
        {L"{call no_such_procedure}", "StoredProcedureNotFound", DIAG_GENERAL_ERROR},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_key);
        CaughtError caught = CatchError([&] { engine.PrepareQuery(varav_wstring(c.m_sql)); });
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ(c.m_key, caught.m_key);
        EXPECT_EQ(c.m_state, caught.m_state);
    }
}

TEST_F(DSIExtSqlDataEngineTest, SkippingParserLimitsAcceptsWideSelects)
{
    // With a limit of one column, two columns are the smallest select that breaks it. The same
    // text is prepared three times and only the property changes: the default N and the lower-case
    // y keep the limit, Y lifts it.
    m_connection.SetUInt16(DSI_CONN_MAX_COLUMNS_IN_SELECT, 1);
    FakeEngine engine(&m_statement);
    CaughtError strict = CatchError([&] { engine.PrepareQuery(varav_wstring(L"SELECT 1, 2")); });
    EXPECT_EQ("MaxColumnsInSelectExceeded", strict.m_key);
    // Only the empty-string switch ignores case.
    engine.SetProperty(DSIEXT_DE_SKIP_PARSER_LIMITS,
                       AttributeData::MakeNewWStringAttributeData(varav_wstring(L"y")));
    EXPECT_EQ("MaxColumnsInSelectExceeded",
              CatchError([&] { engine.PrepareQuery(varav_wstring(L"SELECT 1, 2")); }).m_key);
    engine.SetProperty(DSIEXT_DE_SKIP_PARSER_LIMITS,
                       AttributeData::MakeNewWStringAttributeData(varav_wstring(L"Y")));
    AutoPtr<IQueryExecutor> executor;
    CaughtError skipped = CatchError([&] { executor = engine.PrepareQuery(varav_wstring(L"SELECT 1, 2")); });
    EXPECT_FALSE(skipped.m_thrown) << skipped.m_key;
    EXPECT_FALSE(executor.IsNull());
}

TEST_F(DSIExtSqlDataEngineTest, TableDefinitionIsRefusedAndExistenceAsksOpenTable)
{
    FakeEngine engine(&m_statement);
    // No opener is set yet, so OpenTable returns null and the answer is false. Once the lambda
    // returns a FakeTable, the same question is answered with true.
    EXPECT_FALSE(engine.DoesTableExist(varav_wstring(L"c"), varav_wstring(L"s"), varav_wstring(L"t")));
    engine.m_openTable = [](const varav_wstring&, const varav_wstring&, const varav_wstring& in_name)
    { return SharedPtr<DSIExtResultSet>(new FakeTable("c", "s", in_name.GetAsUTF8().c_str(), {4})); };
    EXPECT_TRUE(engine.DoesTableExist(varav_wstring(L"c"), varav_wstring(L"s"), varav_wstring(L"t")));

    AutoVector<TableConstraint> constraints;
    SharedPtr<TableSpecification> spec(new TableSpecification(varav_wstring(L"c"), varav_wstring(L"s"),
                                                              varav_wstring(L"t"), constraints, nullptr));
    EXPECT_DSI_ERROR(engine.CreateTable(spec), "FuncNotSupported");
    EXPECT_DSI_ERROR(engine.DropTable(varav_wstring(L"c"), varav_wstring(L"s"), varav_wstring(L"t"),
                                      TABLE_DROP_UNSPECIFIED),
                     "FuncNotSupported");
    // The checks above name only the error key, so the state is read from one more refused call.
    EXPECT_EQ(DIAG_GENERAL_ERROR, CatchError([&] { engine.CreateTable(spec); }).m_state);
}

TEST_F(DSIExtSqlDataEngineTest, DefaultExtensionPointsOfferNothing)
{
    FakeEngine engine(&m_statement);
    // The qualified name bypasses FakeEngine's override, so this is the base class's own answer
    // and not that of an unset m_openProcedure.
    EXPECT_TRUE(
        engine
            .DSIExtSqlDataEngine::OpenProcedure(varav_wstring(L"c"), varav_wstring(L"s"), varav_wstring(L"p"))
            .IsNull());
    EXPECT_TRUE(engine.OpenScalarFunction(varav_wstring(L"f"), 1).IsNull());
    EXPECT_TRUE(engine.OpenAggregateFunction(varav_wstring(L"f"), SE_SET_QUANTIFIER_ALL, 1).IsNull());
    EXPECT_TRUE(engine.CreateOperationHandlerFactory().IsNull());
    // Unlike the factories and openers around them, these two must return an object by default.
    EXPECT_FALSE(engine.CreatePassdownInformation().IsNull());
    EXPECT_FALSE(engine.CreateCustomBehaviorProvider().IsNull());
    // Qualified as well, since FakeEngine's override would return a ListHelper here.
    EXPECT_TRUE(engine.DSIExtSqlDataEngine::CreateMetadataHelper().IsNull());
}

// A catalog kind and the connection property that the test overwrites to make the engine refuse
// that kind. The other properties stay as FakeEngineConnection set them.
struct SupportCase
{
    const char* m_name;
    DSIMetadataTableID m_kind;
    DSIConnPropertyKey m_switchedOff;
};

// The combined catalog and schema list is refused for want of schemas alone, the catalog term
// being left in place. Both procedure kinds depend on the same term.
const SupportCase kSupportCases[] = {
    {"catalog list without catalogs", CATALOG_ONLY_METADATA, DSI_CONN_CATALOG_TERM},
    {"schema list without schemas", SCHEMA_ONLY_METADATA, DSI_CONN_SCHEMA_TERM},
    {"catalog and schema list without schemas", CATALOG_SCHEMA_ONLY_METADATA, DSI_CONN_SCHEMA_TERM},
    {"procedures without procedures", PROCEDURES_METADATA, DSI_CONN_PROCEDURE_TERM},
    {"procedure columns without procedures", PROCEDURE_COLUMNS_METADATA, DSI_CONN_PROCEDURE_TERM},
};

TEST_F(DSIExtSqlDataEngineTest, UnsupportedCatalogKindsAreRefusedBeforeTheHelperIsAsked)
{
    for (const SupportCase& c : kSupportCases)
    {
        SCOPED_TRACE(c.m_name);
        // Each case gets its own connection, statement and engine, so an overwritten property
        // cannot leak into the next case and m_helpersMade starts from 0.
        FakeEngineConnection connection;
        connection.SetText(c.m_switchedOff, "");
        FakeEngineStatement statement(&connection);
        FakeEngine engine(&statement);
        DSIMetadataRestrictions restrictions;
        CaughtError caught =
            CatchError([&] { delete engine.CreateDefaultMetadataImplementation(c.m_kind, restrictions); });
        EXPECT_EQ("FuncNotSupported", caught.m_key);
        EXPECT_EQ(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, caught.m_state);
        // FakeEngine counts each request for a helper, so 0 shows that the refusal came before
        // CreateMetadataHelper was called.
        EXPECT_EQ(0, engine.m_helpersMade);
    }
}

TEST_F(DSIExtSqlDataEngineTest, MissingHelperIsRefusedAsNotSupported)
{
    FakeEngine engine(&m_statement);
    // Makes CreateMetadataHelper return null, which the engine must turn into the same key and
    // state as an unsupported kind.
    engine.m_hasHelper = false;
    DSIMetadataRestrictions restrictions;
    CaughtError caught =
        CatchError([&] { delete engine.CreateDefaultMetadataImplementation(TABLES_METADATA, restrictions); });
    EXPECT_EQ("FuncNotSupported", caught.m_key);
    EXPECT_EQ(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, caught.m_state);
    caught = CatchError(
        [&] {
            // The helper is still missing at this point, yet the error reports the unknown table
            // id, 15, and not the missing helper.
            delete engine.CreateDefaultMetadataImplementation(static_cast<DSIMetadataTableID>(15),
                                                              restrictions);
        });
    EXPECT_EQ("InvalidMetadataTableID", caught.m_key);
    EXPECT_EQ(std::vector<std::string>({"15"}), caught.m_params);
}

TEST_F(DSIExtSqlDataEngineTest, CatalogResultsComeFromDefaultSources)
{
    FakeEngine engine(&m_statement);
    // m_makeSource stays unset, so MakeNewMetadataTable returns null and the default source lists
    // these identifiers through the helper. The schema pattern % matches s1 and s2 and the name
    // alpha leaves out beta, which gives two rows.
    engine.m_tables = {Id("main", "s1", "alpha"), Id("main", "s2", "alpha"), Id("main", "s1", "beta")};
    AutoPtr<IResult> tables(
        engine.MakeNewMetadataResult(TABLES_METADATA,
                                     {Variant(varav_wstring(L"main")), Variant(varav_wstring(L"%")),
                                      Variant(varav_wstring(L"alpha")), Variant(varav_wstring())},
                                     varav_wstring(L"\\"), varav_wstring(L"\""), false));
    int rows = 0;
    while (tables->Move(DSI_DIR_NEXT, 0))
    {
        ++rows;
    }
    EXPECT_EQ(2, rows);

    // Type information has no default source: an empty result.
    AutoPtr<IResult> types(engine.MakeNewMetadataResult(TYPE_INFO_METADATA, {Variant(int16_t(0))},
                                                        varav_wstring(L"\\"), varav_wstring(L"\""), false));
    EXPECT_FALSE(types->Move(DSI_DIR_NEXT, 0));
}

// Returns the columns in the order of the specs, because that order is the sort priority. A
// descending spec is reported without stopping, so the full list can still be compared.
std::vector<uint16_t> SortColumns(const std::vector<SESortSpec>& in_specs)
{
    std::vector<uint16_t> columns;
    for (const SESortSpec& spec : in_specs)
    {
        EXPECT_TRUE(spec.m_isAscending);
        columns.push_back(spec.m_column);
    }
    return columns;
}

// m_restrictionTag is the one restriction to set before the specs are built, or -1 to set none.
struct SortCase
{
    DSIMetadataTableID m_kind;
    int m_restrictionTag;
    std::vector<uint16_t> m_columns;
};

// The foreign key rows show that a restriction can choose the order: tag 36 sorts by columns 0, 1,
// 2, 8, tag 31 by 4, 5, 6, 8, and with neither no specs are built at all.
const SortCase kSortCases[] = {
    {TABLES_METADATA, -1, {3, 0, 1, 2}},
    {COLUMNS_METADATA, -1, {0, 1, 2, 16}},
    {FOREIGN_KEYS_METADATA, 36, {0, 1, 2, 8}},
    {FOREIGN_KEYS_METADATA, 31, {4, 5, 6, 8}},
    {FOREIGN_KEYS_METADATA, -1, {}},
    {PRIMARY_KEYS_METADATA, -1, {0, 1, 2, 4}},
    {STATISTICS_METADATA, -1, {0, 1, 2, 3, 6, 4, 5, 7}},
    {PROCEDURE_COLUMNS_METADATA, -1, {0, 1, 2, 19, 17}},
    {TYPE_INFO_METADATA, -1, {1, 0}},
    {CATALOG_SCHEMA_ONLY_METADATA, -1, {0, 1}},
};

TEST_F(DSIExtSqlDataEngineTest, SortOrdersFollowTheCatalogKind)
{
    FakeEngine engine(&m_statement);
    for (const SortCase& c : kSortCases)
    {
        // The kind alone would not identify a case, as three rows share FOREIGN_KEYS_METADATA, so
        // the tag is added.
        SCOPED_TRACE(std::to_string(c.m_kind) + " " + std::to_string(c.m_restrictionTag));
        DSIMetadataRestrictions restrictions;
        if (c.m_restrictionTag >= 0)
        {
            restrictions[static_cast<DSIOutputMetadataColumnTag>(c.m_restrictionTag)] = varav_wstring(L"t");
        }
        std::vector<SESortSpec> specs;
        engine.BuildMetadataSortSpecs(c.m_kind, restrictions, specs);
        EXPECT_EQ(c.m_columns, SortColumns(specs));
    }
}

} // namespace

namespace
{

// Reads the whole file in one go. A file that cannot be opened gives an empty string and no error,
// so the caller's text searches fail and show it.
std::string ReadPrepareTreeLog(const std::string& in_path)
{
    std::ifstream file(in_path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Looks for the directory entry without opening it. A failure of lstat for another reason also
// counts as absent.
bool PrepareTreeLogExists(const std::string& in_path)
{
    struct stat status;
    return 0 == lstat(in_path.c_str(), &status);
}

TEST(DSIExtSqlDataEnginePrepareTest, TheBuiltTreeIsDumpedWhenTheTreeLogFlagsAskForIt)
{
    struct Case
    {
        const char* m_name;
        const char* m_sql;
        uint32_t m_flags;
        bool m_writesText;
        bool m_writesGraph;
    };
    // Flag 0x1 alone writes the text, and 0x11, which adds 0x10, writes the graph too. 0x4 writes
    // neither file here. The refused statement leaves no files even with 0x11, since no tree was
    // built for it.
    const Case kCases[] = {
        {"no flags", "SELECT ID FROM PEOPLE", 0, false, false},
        {"another stage", "SELECT ID FROM PEOPLE", 0x4, false, false},
        {"before optimizing", "SELECT ID FROM PEOPLE", 0x1, true, false},
        {"with its graph", "SELECT ID FROM PEOPLE", 0x11, true, true},
        {"a statement that is refused", "SELECT NOSUCH FROM PEOPLE", 0x11, false, false},
    };
    ScopedTestSettings settings;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // A fresh directory for each case, so that files written by an earlier case cannot satisfy
        // or break this one's checks.
        VaravTest::TempDirectory directory;
        VaravSettingReader::SetLogLevel("TRACE");
        VaravSettingReader::SetLogPath(directory.Path());
        AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) +
                                            "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
        // The flags have to be on the engine before Prepare, which is the call that writes the
        // files.
        harness.Engine().SetProperty(DSIEXT_DE_TREE_LOG_FLAGS,
                                     AttributeData::MakeNewUInt32AttributeData(c.m_flags));
        const std::string outcome = harness.Prepare(c.m_sql);
        EXPECT_EQ(c.m_writesText, PrepareTreeLogExists(directory.File("AETree.log"))) << outcome;
        EXPECT_EQ(c.m_writesGraph, PrepareTreeLogExists(directory.File("AETreePreOptimize.dot")));
        if (c.m_writesText)
        {
            // The stage line, then the outline as the harness dumps it without its column line.
            const std::string text = ReadPrepareTreeLog(directory.File("AETree.log"));
            EXPECT_NE(std::string::npos,
                      text.find("Pre-Optimize ==========================================================\n"))
                << text;
            // Only the part of the outcome before "=>" is compared; without that mark, substr
            // takes the whole text. The leading line break makes the outline start at the
            // beginning of a line in the log.
            EXPECT_NE(std::string::npos, text.find("\n" + outcome.substr(0, outcome.find("=>")))) << text;
        }
    }
}

} // namespace
