/*
 * Runs TestStoreSqlDataEngine over a loaded seed, on a fake connection and statement, and checks
 * what it answers about properties, tables, indexes, collations and procedures. The fixture owns
 * the seed and builds engines on demand; settings go in at construction, so a test of another
 * setting needs another engine. The engine reports operations by name to a callback, which the
 * fixture records for the tests to compare. The last test leaves the engine aside and walks the
 * seed's names through TestStoreMetadataHelper.
 */
#include "DSIExt/EngineTestSupport.h"

#include "TestStoreMetadataHelper.h"
#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumns.h"
#include "DSI/ICollation.h"
#include "DSI/ICollator.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"
#include "SQLEngine/DSIExt/DSIExtIndex.h"
#include "SQLEngine/DSIExt/IIndexMetadata.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/DSIExtParameterMetadata.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Varav;
using namespace Varav::Support;
using namespace Varav::SQLEngine;
using namespace Varav::TestStore;

namespace
{

// The statement is given the address of the connection, so m_connection has to be declared before
// m_statement: members are built in the order of their declaration and destroyed in reverse.
class TestStoreSqlDataEngineTest : public ::testing::Test
{
protected:
    TestStoreSqlDataEngineTest()
        : m_statement(&m_connection),
          m_seed(TestStoreSeedLoader::Load(std::string(VARAV_SOURCE_DIR) +
                                           "/Tests/SQLEngine/Corpus/Seeds/Store.seed"))
    {
    }

    // The engine gets the fixture's current m_seed, so a test that wants another seed must assign
    // it before calling this. The callback captures this, so an engine must not outlive the
    // fixture; the tests keep theirs in local variables.
    AutoPtr<TestStoreSqlDataEngine> MakeEngine(const std::map<std::string, std::string>& in_settings = {})
    {
        return AutoPtr<TestStoreSqlDataEngine>(new TestStoreSqlDataEngine(
            &m_statement, m_seed, [this](const char* in_operation)
            {
                // Names are kept in the order of the calls. The callback answers true throughout,
                // so here it serves as a recorder and not as a source of failures.
                m_operations.push_back(in_operation);
                return true;
            },
            in_settings, false, TestStoreTypeInfoFactory()));
    }

    Tests::FakeEngineConnection m_connection;
    Tests::FakeEngineStatement m_statement;
    // The pointer can be replaced although the seed behind it is constant; the collation test uses
    // this to bring in a seed of its own.
    std::shared_ptr<const TestStoreSeed> m_seed;
    std::vector<std::string> m_operations;
};

TEST_F(TestStoreSqlDataEngineTest, PropertiesComeFromTheSettings)
{
    AutoPtr<TestStoreSqlDataEngine> defaults = MakeEngine();
    // With no settings at all the engine still has to answer, with "N" for this property and 0 for
    // the log mask.
    EXPECT_EQ("N", defaults->GetProperty(DSIEXT_DE_EMPTY_STRING_IS_NULL)->GetWStringValue().GetAsUTF8());
    EXPECT_EQ(0u, defaults->GetProperty(DSIEXT_DE_TREE_LOG_FLAGS)->GetUInt32Value());

    struct Case
    {
        const char* key;
        const char* value;
        DSIExtDataEnginePropertyKey property;
        // Null marks a numeric property, for which mask is compared; otherwise the property is
        // read as text and mask is ignored.
        const char* text;
        uint32_t mask;
    };
    // The mask is read as decimal or, after 0x, as hexadecimal: "0x11" gives 17, while "017" gives
    // 17 as well and not the octal 15. 4294967296 is one more than 32 bits can hold, so it gives 0
    // and is not cut down to its low bits.
    const Case kCases[] = {
        {"engine.0", "Y", DSIEXT_DE_EMPTY_STRING_IS_NULL, "Y", 0},
        {"engine.9", "Y", DSIEXT_DE_USE_INDEXES, "Y", 0},
        {"engine.9", "N", DSIEXT_DE_USE_INDEXES, "N", 0},
        {"engine.1", "Y", DSIEXT_DE_USE_JOIN_INDEXES, "Y", 0},
        {"engine.10", "Y", DSIEXT_DE_USE_COVERING_INDEXES, "Y", 0},
        {"engine.11", "N", DSIEXT_DE_WIDEN_PARAMETER_LENGTH, "N", 0},
        {"engine.4", "17", DSIEXT_DE_TREE_LOG_FLAGS, nullptr, 17},
        {"engine.4", "0x11", DSIEXT_DE_TREE_LOG_FLAGS, nullptr, 0x11},
        // A mask that is no 32-bit number asks for nothing.
        {"engine.4", "many", DSIEXT_DE_TREE_LOG_FLAGS, nullptr, 0},
        {"engine.4", "4294967296", DSIEXT_DE_TREE_LOG_FLAGS, nullptr, 0},
        {"engine.4", "-1", DSIEXT_DE_TREE_LOG_FLAGS, nullptr, 0},
        {"engine.4", "017", DSIEXT_DE_TREE_LOG_FLAGS, nullptr, 17},
        {"engine.4", "0x", DSIEXT_DE_TREE_LOG_FLAGS, nullptr, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Each case gets a fresh engine, so no setting carries over from the case before.
        AutoPtr<TestStoreSqlDataEngine> engine = MakeEngine({{c.key, c.value}});
        if (nullptr != c.text)
        {
            EXPECT_EQ(c.text, engine->GetProperty(c.property)->GetWStringValue().GetAsUTF8());
        }
        else
        {
            EXPECT_EQ(c.mask, engine->GetProperty(c.property)->GetUInt32Value());
        }
    }
}

TEST_F(TestStoreSqlDataEngineTest, IndexAnswersFollowTheSettings)
{
    struct Case
    {
        std::map<std::string, std::string> settings;
        bool bookmarkSource;
        bool bookmarkOrdered;
    };
    // The first and the last case expect the same answers, which shows that leaving the settings
    // out means "Y" for both. The two in between turn off one setting each and check that the
    // other is unaffected.
    const Case kCases[] = {
        {{}, true, true},
        {{{"engine.indexbookmarksource", "N"}}, false, true},
        {{{"engine.bookmarkordered", "N"}}, true, false},
        {{{"engine.indexbookmarksource", "Y"}, {"engine.bookmarkordered", "Y"}}, true, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.settings.size());
        AutoPtr<TestStoreSqlDataEngine> engine = MakeEngine(c.settings);
        SharedPtr<DSIExtResultSet> table = engine->OpenTable(varav_wstring(), varav_wstring(L"STORE"),
                                                             varav_wstring(L"PEOPLE"), TABLE_OPEN_READ_ONLY);
        // The table is used through the pointer from here on, so a failed open has to end the
        // test.
        ASSERT_FALSE(table.IsNull());
        const IIndexMetadata* described = table->GetIndexes()->GetIndexMetadata(varav_wstring(L"PK_PEOPLE"));
        // The metadata is asked whether it is useable before it is taken as useable index
        // metadata, and that view is what OpenIndex needs.
        ASSERT_TRUE(described->IsUseable());
        const IUseableIndexMetadata* useable = described->GetAsUseableIndexMetadata();
        EXPECT_TRUE(useable->IsPreferredIndex());
        EXPECT_EQ(c.bookmarkOrdered, useable->IsBookmarkOrdered());
        // OpenIndex hands over a raw pointer that the caller must delete, hence the unique_ptr. It
        // is declared after the table and so is destroyed before it.
        std::unique_ptr<DSIExtIndex> index(table->OpenIndex(useable, true, false));
        EXPECT_EQ(c.bookmarkSource, index->CanBeBookmarkSource());
        // The order of bookmarks is answered twice, by the metadata and by the opened index, and
        // the two must agree under either setting.
        EXPECT_EQ(c.bookmarkOrdered, index->IsBookmarkOrdered());
    }
}

TEST_F(TestStoreSqlDataEngineTest, DefinitionsRunTheirSwitches)
{
    AutoPtr<TestStoreSqlDataEngine> engine = MakeEngine();
    engine->DropTable(varav_wstring(), varav_wstring(L"STORE"), varav_wstring(L"PEOPLE"),
                      TABLE_DROP_UNSPECIFIED);
    // Compared before the OpenTable call below, which reports an operation of its own and would
    // make the list longer.
    EXPECT_EQ(std::vector<std::string>{"DropTable"}, m_operations);
    // A dropped table opens as null and does not throw. The seed is constant, so the drop has to
    // be remembered outside it.
    EXPECT_TRUE(engine
                    ->OpenTable(varav_wstring(), varav_wstring(L"STORE"), varav_wstring(L"PEOPLE"),
                                TABLE_OPEN_READ_ONLY)
                    .IsNull());
}

TEST_F(TestStoreSqlDataEngineTest, TablesOpenByTheirNamesWhateverTheirCase)
{
    AutoPtr<TestStoreSqlDataEngine> engine = MakeEngine();
    struct Case
    {
        const wchar_t* schema;
        const wchar_t* name;
        bool found;
        // Looked at just for tables that are found; the zeros in the other cases are fillers.
        uint16_t columns;
    };
    // The column count tells the two PEOPLE tables apart, 5 in STORE and 2 in SALES, so a lookup
    // that ignored the schema would be noticed. ADD_ONE exists in STORE, but as a procedure, and
    // must not open as a table.
    const Case kCases[] = {
        {L"STORE", L"PEOPLE", true, 5},
        {L"SALES", L"PEOPLE", true, 2},
        // No schema: the seed's default one.
        {L"", L"PEOPLE", true, 5},
        {L"STORE", L"My Table", true, 3},
        // Names match without regard to case (the connection's SQL_IC_MIXED).
        {L"STORE", L"people", true, 5},
        {L"store", L"People", true, 5},
        {L"NOWHERE", L"PEOPLE", false, 0},
        {L"STORE", L"ADD_ONE", false, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(varav_wstring(c.name).GetAsUTF8());
        SharedPtr<DSIExtResultSet> table = engine->OpenTable(varav_wstring(), varav_wstring(c.schema),
                                                             varav_wstring(c.name), TABLE_OPEN_READ_ONLY);
        // Stops the test on a mismatch, as the next check would otherwise go through a null table.
        ASSERT_EQ(c.found, !table.IsNull());
        if (c.found)
        {
            EXPECT_EQ(c.columns, table->GetSelectColumns()->GetColumnCount());
        }
        // DoesTableExist must give the same answer as OpenTable for the same names, the unknown
        // ones included.
        EXPECT_EQ(c.found,
                  engine->DoesTableExist(varav_wstring(), varav_wstring(c.schema), varav_wstring(c.name)));
    }
    EXPECT_EQ("OpenTable", m_operations.front());
}

// A column the seed declares COLLATE NOCASE is compared under a collation that ignores case;
// two different explicit collations are never compared under either.
TEST_F(TestStoreSqlDataEngineTest, ComparisonsOverACaseBlindColumnCarryItsCollation)
{
    // Replaced before MakeEngine, which passes the seed on to the engine. NAME and CODE differ in
    // their collation alone.
    m_seed = TestStoreSeedLoader::Parse("table S.T\n"
                                        "  column NAME VARCHAR(10) COLLATE NOCASE\n"
                                        "  column CODE VARCHAR(10)\n"
                                        "  row 'abc', 'ABC'\n"
                                        "end\n",
                                        "collation.seed");
    AutoPtr<TestStoreSqlDataEngine> engine = MakeEngine();
    SQLEngine::AETable table(
        engine->OpenTable(varav_wstring(), varav_wstring(L"S"), varav_wstring(L"T"), TABLE_OPEN_READ_ONLY));
    // These pointers lead to the table's own metadata, not to copies. That is why the coercibility
    // set through them further down affects the columns built over this table.
    DSI::DSIColumnMetadata* name = table.GetBaseColumn(0)->GetColumnMetadata();
    DSI::DSIColumnMetadata* code = table.GetBaseColumn(1)->GetColumnMetadata();
    const std::u16string lower(u"abc");
    const std::u16string upper(u"ABC");
    AutoPtr<DSI::ICollator> collator = name->m_collation->CreateCollator(ENC_UTF16_LE);
    // The lengths are in bytes: three UTF-16 units of two bytes make 6. The same two texts must
    // differ under CODE's collation, checked next.
    EXPECT_EQ(0, collator->Compare(lower.data(), 6, upper.data(), 6));
    EXPECT_NE(0, code->m_collation->CreateCollator(ENC_UTF16_LE)->Compare(lower.data(), 6, upper.data(), 6));

    // A comparison takes a list of values on either side, so a single operand has to be wrapped in
    // a list.
    auto listOf = [](SharedPtr<SQLEngine::AEValueExpr> in_value)
    {
        AutoPtr<SQLEngine::AEValueList> list(new SQLEngine::AEValueList());
        list->AddNode(in_value);
        return list;
    };
    // A new node is made at each call, so no two operands share one. The nodes point at the local
    // table, which must outlive them.
    auto column = [&](uint16_t in_column)
    { return SharedPtr<SQLEngine::AEValueExpr>(new SQLEngine::AEColumn(&table, in_column)); };
    // A literal is coercible: the column's collation wins.
    SQLEngine::AELiteral* literal = new SQLEngine::AELiteral(
        SQLEngine::PS_LT_CHAR_STR, varav_wstring("x"),
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR));
    // Read while the raw pointer is still at hand; the SharedPtr made in the next statement takes
    // over the literal.
    EXPECT_EQ(0, literal->GetColumnMetadata()->m_collatingCoercibility);
    SQLEngine::AEComparison withLiteral(nullptr, SQLEngine::SE_COMP_EQUAL, listOf(column(0)),
                                        listOf(SharedPtr<SQLEngine::AEValueExpr>(literal)));
    // The pointers are compared, so the comparison must carry the column's collation object itself
    // and not an equivalent one.
    EXPECT_EQ(name->m_collation.Get(), withLiteral.GetColumnMetadata()->m_collation.Get());
    EXPECT_EQ(2, withLiteral.GetColumnMetadata()->m_collatingCoercibility);
    // The same collation on both sides is no conflict, so the comparison keeps it.
    SQLEngine::AEComparison withItself(nullptr, SQLEngine::SE_COMP_EQUAL, listOf(column(0)),
                                       listOf(column(0)));
    EXPECT_EQ(name->m_collation.Get(), withItself.GetColumnMetadata()->m_collation.Get());

    // Level 1 marks both collations as explicit. They differ and neither outranks the other, so
    // the comparison has no collation to choose. This comes last because it changes metadata that
    // the comparisons above depend on.
    name->m_collatingCoercibility = 1;
    code->m_collatingCoercibility = 1;
    const Tests::AEAlgebraTest::CaughtAlgebraError caught = Tests::AEAlgebraTest::CatchAlgebraError(
        [&]
        {
            // The error arises while the comparison is being constructed, so building it inside
            // the lambda is enough to provoke it.
            SQLEngine::AEComparison refused(nullptr, SQLEngine::SE_COMP_EQUAL, listOf(column(0)),
                                            listOf(column(1)));
        });
    EXPECT_EQ("IncompatibleCollations", caught.m_key);
    EXPECT_EQ("22018", caught.m_sqlState);
}

TEST_F(TestStoreSqlDataEngineTest, ProceduresDescribeParametersAndResults)
{
    AutoPtr<TestStoreSqlDataEngine> engine = MakeEngine();
    SharedPtr<DSIExtProcedure> addOne =
        engine->OpenProcedure(varav_wstring(), varav_wstring(L"STORE"), varav_wstring(L"ADD_ONE"));
    ASSERT_FALSE(addOne.IsNull());
    EXPECT_TRUE(addOne->HasReturnValue());
    ASSERT_NE(nullptr, addOne->GetParameters());
    EXPECT_EQ(DSI::PARAM_RETURN_VALUE, (*addOne->GetParameters())[0].GetParameterType());
    // The return value holds index 0, so here a parameter's number equals its index in the list.
    EXPECT_EQ(1u, (*addOne->GetParameters())[1].GetParameterNumber());
    // Without results of its own, one row count of unknown size.
    EXPECT_EQ(DSI::DSI_ROW_COUNT, addOne->GetResults()->GetCurrentResult()->GetResultType());

    SharedPtr<DSIExtProcedure> split =
        engine->OpenProcedure(varav_wstring(), varav_wstring(L"STORE"), varav_wstring(L"SPLIT_NAME"));
    ASSERT_FALSE(split.IsNull());
    EXPECT_FALSE(split->HasReturnValue());
    // A reference into the procedure's own list, valid while split is held.
    const std::vector<DSIExtParameterMetadata>& parameters = *split->GetParameters();
    ASSERT_EQ(4u, parameters.size());
    EXPECT_EQ(DSI::PARAM_OUTPUT, parameters[1].GetParameterType());
    EXPECT_EQ(20u, parameters[1].GetLength());
    EXPECT_EQ(DSI::PARAM_INPUT_OUTPUT, parameters[2].GetParameterType());
    EXPECT_TRUE(parameters[3].HasDefaultValue());
    EXPECT_FALSE(parameters[0].HasDefaultValue());
    EXPECT_EQ("SEPARATOR", parameters[3].GetName().GetAsUTF8());

    // Schema and catalog are both empty, so the procedure has to be found through the seed's
    // default schema.
    SharedPtr<DSIExtProcedure> list =
        engine->OpenProcedure(varav_wstring(), varav_wstring(), varav_wstring(L"LIST_DEPTS"));
    ASSERT_FALSE(list.IsNull());
    DSI::IResult* result = list->GetResults()->GetCurrentResult();
    // The kind of result is settled first, since the columns and rows asked for below belong to a
    // result set and not to a row count.
    ASSERT_EQ(DSI::DSI_RESULT_SET, result->GetResultType());
    EXPECT_EQ(2u, result->GetSelectColumns()->GetColumnCount());
    EXPECT_EQ(2u, result->GetRowCount());

    SharedPtr<DSIExtProcedure> reset =
        engine->OpenProcedure(varav_wstring(), varav_wstring(L"SALES"), varav_wstring(L"RESET"));
    ASSERT_FALSE(reset.IsNull());
    // No parameters means a null pointer, not an empty list, so callers must test it before
    // indexing.
    EXPECT_EQ(nullptr, reset->GetParameters());
    EXPECT_FALSE(reset->HasReturnValue());

    // Tables and procedures are looked up apart: the name of a table gives no procedure.
    EXPECT_TRUE(
        engine->OpenProcedure(varav_wstring(), varav_wstring(L"STORE"), varav_wstring(L"PEOPLE")).IsNull());

    EXPECT_EQ("OpenProcedure", m_operations.back());
}

TEST_F(TestStoreSqlDataEngineTest, HelperListsTheSeedInOrder)
{
    // The tables cover a name with a catalog and one without, and the procedure stands last so
    // that both kinds have to be told apart.
    const std::shared_ptr<const TestStoreSeed> seed = TestStoreSeedLoader::Parse(
        "table C1.S1.A\n column X INTEGER\nend\ntable S2.B\n column X INTEGER\nend\nprocedure C1.S1.P\nend\n",
        "h");
    for (const bool catalogs : {true, false})
    {
        SCOPED_TRACE(catalogs);
        TestStoreMetadataHelper helper(seed, catalogs);
        // The same identifier is filled again by later calls, so a call must also clear what it
        // does not set. With catalogs on, C1 from the first table has to be null again after the
        // second.
        _Identifier identifier;
        ASSERT_TRUE(helper.GetNextTable(identifier));
        EXPECT_EQ(catalogs ? "C1" : "", identifier.m_catalog.GetAsUTF8());
        // Without catalogs the value must be null and not merely empty, which the text comparison
        // alone would not show.
        EXPECT_EQ(!catalogs, identifier.m_catalog.IsNull());
        EXPECT_EQ("S1", identifier.m_schema.GetAsUTF8());
        EXPECT_EQ("A", identifier.m_name.GetAsUTF8());
        ASSERT_TRUE(helper.GetNextTable(identifier));
        EXPECT_TRUE(identifier.m_catalog.IsNull());
        EXPECT_EQ("B", identifier.m_name.GetAsUTF8());
        EXPECT_FALSE(helper.GetNextTable(identifier));
        // Tables and procedures are walked by separate positions: reaching the end of the tables
        // does not end the procedures.
        ASSERT_TRUE(helper.GetNextProcedure(identifier));
        EXPECT_EQ("P", identifier.m_name.GetAsUTF8());
        EXPECT_FALSE(helper.GetNextProcedure(identifier));
    }
}

} // namespace
