/*
 * Serves a seed of test data to the SQL engine and lets text settings bend how it behaves. The
 * constructor reads the settings once, into flags, connection properties and engine properties;
 * the Create and Open methods consult the flags later. Opening, creating, dropping and looking up
 * tables all go through one shared set of definitions, so a created table is found by the next
 * lookup, while procedures come from the seed itself. A lookup that finds nothing returns an empty
 * pointer instead of throwing.
 */
#include "TestStoreSqlDataEngine.h"

#include "TestStoreAbsFunction.h"
#include "TestStoreChangeableTable.h"
#include "TestStoreCallsFunction.h"
#include "TestStoreConnectionSettings.h"
#include "TestStoreCustomBehaviorProvider.h"
#include "TestStoreFloorFunction.h"
#include "TestStoreMetadataHelper.h"
#include "TestStoreNullFactoriesProvider.h"
#include "TestStoreOperationHandlerFactory.h"
#include "TestStoreProcedure.h"
#include "TestStoreProductFunction.h"
#include "TestStoreTable.h"
#include "TestStoreTwiceFunction.h"

#include "DSI/Client/IQueryExecutor.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"

#include <sqlext.h>

#include <climits>
#include <cstdlib>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

namespace
{

// Names compare without regard to case unless the connection's SQL_IDENTIFIER_CASE is sensitive.
bool EngineIgnoresCase(DSI::IStatement* in_statement)
{
    // Only a 16-bit property equal to SQL_IC_SENSITIVE makes names case-sensitive. A missing
    // property or one of another type counts as ignoring case, and the type is tested before the
    // value is read as 16 bits.
    AttributeData* identifierCase =
        in_statement->GetParentConnection()->GetProperty(DSI::DSI_CONN_IDENTIFIER_CASE);
    return (nullptr == identifierCase) || (ATTR_UINT16 != identifierCase->GetType()) ||
           (SQL_IC_SENSITIVE != identifierCase->GetUInt16Value());
}

} // namespace

// m_definitions is built from m_seed because in_seed has been moved from, so m_seed has to stay
// declared ahead of m_definitions in the class.
TestStoreSqlDataEngine::TestStoreSqlDataEngine(DSI::IStatement* in_statement,
                                               std::shared_ptr<const TestStoreSeed> in_seed,
                                               TestStoreSwitches in_switches,
                                               const std::map<std::string, std::string>& in_settings,
                                               bool in_catalogs, TestStoreTypeInfoFactory in_typeInfo,
                                               bool in_appliesConnectionSettings)
    : DSIExtSqlDataEngine(in_statement, true), m_seed(std::move(in_seed)),
      m_definitions(std::make_shared<TestStoreDefinedTables>(m_seed, EngineIgnoresCase(in_statement))),
      m_switches(std::move(in_switches)),
      m_catalogs(in_catalogs), m_typeInfo(std::move(in_typeInfo)), m_overrideCoercion(false),
      m_offerLog(std::make_shared<TestStoreOfferLog>())
{
    const auto operations = in_settings.find("engine.operations");
    m_operations = (in_settings.end() != operations) ? operations->second : std::string();
    const auto overrideCoercion = in_settings.find("engine.overridecoercion");
    // The switches compare with an exact capital letter: "Y" turns this on, while "y", "1" or a
    // missing setting leaves it off.
    m_overrideCoercion = (in_settings.end() != overrideCoercion) && ("Y" == overrideCoercion->second);
    const auto nullFactories = in_settings.find("engine.nullfactories");
    m_nullFactories = (in_settings.end() != nullFactories) && ("Y" == nullFactories->second);
    const auto shadowBuiltIns = in_settings.find("engine.shadowbuiltins");
    m_shadowBuiltIns = (in_settings.end() != shadowBuiltIns) && ("Y" == shadowBuiltIns->second);
    // Index answers: "N" makes every table's indexes refuse to be bookmark sources, or not
    // bookmark ordered.
    const auto bookmarkSource = in_settings.find("engine.indexbookmarksource");
    // This flag can only restrict. OpenTable combines it with the table's own knobs, so any value
    // but "N" leaves those knobs in charge.
    m_noIndexBookmarkSource = (in_settings.end() != bookmarkSource) && ("N" == bookmarkSource->second);
    const auto bookmarkOrdered = in_settings.find("engine.bookmarkordered");
    m_indexNotBookmarkOrdered = (in_settings.end() != bookmarkOrdered) && ("N" == bookmarkOrdered->second);
    // The read-only switch: the data source of the statement's connection becomes read-only, the
    // property through which the engine refuses changes at prepare.
    const auto readOnly = in_settings.find("engine.readonly");
    if ((in_settings.end() != readOnly) && ("Y" == readOnly->second))
    {
        // The property belongs to the connection, not to this engine, so it also reaches the
        // connection's other statements. This class does not set it back when a later engine lacks
        // the setting.
        in_statement->GetParentConnection()->SetProperty(
            DSI::DSI_CONN_DATA_SOURCE_READ_ONLY, AttributeData::MakeNewWStringAttributeData(varav_wstring("Y")));
    }
    if (in_appliesConnectionSettings)
    {
        TestStoreConnectionSettings::Apply(in_statement->GetParentConnection(), in_settings);
    }
    // Engine properties are set by number: the setting "engine.5" gives its text to the property
    // whose key is 5. Numbers outside the range of keys are never looked up and so have no effect.
    for (int key = 0; key < DSIEXT_DE_PROPERTY_COUNT; ++key)
    {
        const auto found = in_settings.find("engine." + std::to_string(key));
        if (in_settings.end() == found)
        {
            continue;
        }
        const DSIExtDataEnginePropertyKey property = static_cast<DSIExtDataEnginePropertyKey>(key);
        // These two properties are set as 32-bit numbers, all the others as wide strings.
        if ((DSIEXT_DE_TREE_LOG_FLAGS == property) || (DSIEXT_DE_MAX_COMPUTED_VALUE_SIZE == property))
        {
            // Decimal, or hexadecimal after "0x".
            const std::string& text = found->second;
            // At least one character must follow the prefix. "0x1F" is read as 1F in base 16,
            // giving 31; a bare "0x" is read as decimal, stops at the x and is rejected below.
            const bool hex = (text.size() > 2) && ('0' == text[0]) && (('x' == text[1]) || ('X' == text[1]));
            const char* digits = text.c_str() + (hex ? 2 : 0);
            char* end = nullptr;
            // strtoull accepts a minus sign and wraps the value round, so text starting with one
            // is not parsed at all. end then stays null, which fails the validity check.
            const unsigned long long mask =
                ('-' == *digits) ? ULLONG_MAX : std::strtoull(digits, &end, hex ? 16 : 10);
            // A mask that is not a 32-bit number asks for no dumps (a bound: the engine's own).
            const bool valid = (nullptr != end) && (end != digits) && ('\0' == *end) && (mask <= UINT32_MAX);
            // 4294967295 passes, while 4294967296 is too large and becomes 0. "12abc" also gives 0
            // because parsing stops before the end of the text, as does empty text, where no digit
            // is read.
            SetProperty(property,
                        AttributeData::MakeNewUInt32AttributeData(valid ? static_cast<uint32_t>(mask) : 0));
        }
        else
        {
            SetProperty(property, AttributeData::MakeNewWStringAttributeData(varav_wstring(found->second)));
        }
    }
}

// Leaves the preparing to the base class and only translates its refusals: an error whose message
// key is in the table below is replaced by the store's own message, which names the statement and
// the setting. Other errors pass through unchanged.
AutoPtr<DSI::IQueryExecutor> TestStoreSqlDataEngine::PrepareQuery(const varav_wstring& in_sqlQuery)
{
    // The engine's refusals of DDL that the connection's masks switch off, with the statement and
    // the setting that allows it.
    struct DdlRefusal
    {
        const char* m_key;
        const char* m_statement;
        const char* m_setting;
    };
    // Each key has its own row, so the order of rows does not matter. Two refusals may share a
    // setting, as a table and its constraints do with CreateTable.
    static const DdlRefusal kDdlRefusals[] = {
        {"CreateTableNotSupported", "CREATE TABLE", "CreateTable"},
        {"TableConstraintNotSupported", "A table constraint in CREATE TABLE", "CreateTable"},
        {"DropTableNotSupported", "DROP TABLE", "DropTable"},
        {"CreateIndexNotSupported", "CREATE INDEX", "DdlIndex"},
        {"DropIndexNotSupported", "DROP INDEX", "DdlIndex"},
    };
    try
    {
        return DSIExtSqlDataEngine::PrepareQuery(in_sqlQuery);
    }
    catch (const ErrorException& e)
    {
        for (const DdlRefusal& refusal : kDdlRefusals)
        {
            if (e.GetMessageKeyOrText().IsEqual(varav_wstring(refusal.m_key), true))
            {
                const std::vector<varav_wstring> params{varav_wstring(refusal.m_statement),
                                                        varav_wstring(refusal.m_setting)};
                // The state key of the caught error is kept, so a caller that tests the SQL state
                // sees no difference. The parameters go in the order statement, then setting.
                throw ErrorException(e.GetStateKey(), TESTSTORE_COMPONENT_ID,
                                     varav_wstring("TestStoreDdlSwitchedOff"), params);
            }
        }
        // A bare throw passes on the original exception object; throwing e would copy it and lose
        // any type derived from ErrorException.
        throw;
    }
}

// The null factories win when both settings are on. With neither, the base class decides.
AutoPtr<DSIExtCustomBehaviorProvider> TestStoreSqlDataEngine::CreateCustomBehaviorProvider()
{
    if (m_nullFactories)
    {
        return AutoPtr<DSIExtCustomBehaviorProvider>(new TestStoreNullFactoriesProvider());
    }
    if (m_overrideCoercion)
    {
        return AutoPtr<DSIExtCustomBehaviorProvider>(new TestStoreCustomBehaviorProvider());
    }
    return DSIExtSqlDataEngine::CreateCustomBehaviorProvider();
}

AutoPtr<DSIExtOperationHandlerFactory> TestStoreSqlDataEngine::CreateOperationHandlerFactory()
{
    // Without a setting the store takes the sorts its indexes deliver.
    TestStoreOperationHandlerFactory::Mode mode = TestStoreOperationHandlerFactory::MODE_INDEXES;
    // Text that ParseMode does not accept falls back to the base class's factory, not to
    // MODE_INDEXES, so a misspelt mode also loses the index sorts.
    if (!m_operations.empty() && !TestStoreOperationHandlerFactory::ParseMode(m_operations, mode))
    {
        return DSIExtSqlDataEngine::CreateOperationHandlerFactory();
    }
    // SQL_NC_LOW stands when there is no statement or the connection has no null collation
    // property.
    uint32_t nullCollation = SQL_NC_LOW;
    DSI::IStatement* statement = GetStatement();
    const AttributeData* collation =
        (nullptr == statement) ? nullptr
                               : statement->GetParentConnection()->GetProperty(DSI::DSI_CONN_NULL_COLLATION);
    if (nullptr != collation)
    {
        nullCollation = collation->GetUInt32Value();
    }
    // Each factory made here shares m_offerLog, so the offers of successive queries collect in one
    // log.
    return AutoPtr<DSIExtOperationHandlerFactory>(
        new TestStoreOperationHandlerFactory(mode, m_offerLog, nullCollation, m_switches));
}

// Tells the switches, if there are any, which operation is about to run. Callers do this before
// any lookup or change, so an operation is reported even when it then finds nothing.
// DoesTableExist and the function lookups do not report.
void TestStoreSqlDataEngine::Switch(const char* in_operation) const
{
    if (m_switches)
    {
        m_switches(in_operation);
    }
}

SharedPtr<DSIExtResultSet> TestStoreSqlDataEngine::OpenTable(const varav_wstring& in_catalog,
                                                             const varav_wstring& in_schema,
                                                             const varav_wstring& in_table,
                                                             DSIExtTableOpenType)
{
    Switch("OpenTable");
    TestStoreDefinedTables::Found found;
    if (!m_definitions->Find(in_catalog, in_schema, in_table, found))
    {
        return SharedPtr<DSIExtResultSet>();
    }
    TestStoreChangeableTable* table =
        new TestStoreChangeableTable(found, m_definitions, m_switches, IsODBCVersion3());
    // The shared pointer takes ownership at once, so the table is released if a later step throws.
    // The raw pointer is kept only to reach SetKnobs, and is valid as long as opened holds the
    // table.
    SharedPtr<DSIExtResultSet> opened(table);
    // The key is the schema and table as the caller spells them; the catalog is not part of it.
    const auto knobs = m_tableKnobs.find(std::make_pair(in_schema.GetAsUTF8(), in_table.GetAsUTF8()));
    TestStoreTableKnobs chosen = (m_tableKnobs.end() != knobs) ? knobs->second : TestStoreTableKnobs();
    // chosen is a copy, so the engine-wide flags never alter the stored knobs. With the table's
    // knob false and the engine's flag true the result is true; a table's own true cannot be
    // undone.
    chosen.noIndexBookmarkSource = chosen.noIndexBookmarkSource || m_noIndexBookmarkSource;
    chosen.indexNotBookmarkOrdered = chosen.indexNotBookmarkOrdered || m_indexNotBookmarkOrdered;
    table->SetKnobs(chosen);
    return opened;
}

// Replaces any knobs stored earlier under the same names. OpenTable copies them into the table, so
// they must be set before the table is opened.
void TestStoreSqlDataEngine::SetTableKnobs(const varav_wstring& in_schema, const varav_wstring& in_table,
                                           const TestStoreTableKnobs& in_knobs)
{
    m_tableKnobs[std::make_pair(in_schema.GetAsUTF8(), in_table.GetAsUTF8())] = in_knobs;
}

// Lets engines work on the same definitions, so that a table created through one is found by
// another. Null is ignored because the other methods use m_definitions without a check. Tables
// opened earlier keep the definitions they were given.
void TestStoreSqlDataEngine::SetDefinedTables(std::shared_ptr<TestStoreDefinedTables> in_definitions)
{
    if (in_definitions)
    {
        m_definitions = std::move(in_definitions);
    }
}

void TestStoreSqlDataEngine::CreateTable(const SharedPtr<TableSpecification>& in_specification)
{
    Switch("CreateTable");
    // Without a specification there is nothing to define, so the base class gives the answer; the
    // dereference below needs this check.
    if (in_specification.IsNull())
    {
        DSIExtSqlDataEngine::CreateTable(in_specification);
        return;
    }
    m_definitions->CreateTable(*in_specification);
}

// The drop option is ignored, so each kind of drop is handled alike.
void TestStoreSqlDataEngine::DropTable(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                       const varav_wstring& in_table, DSIExtTableDropOption)
{
    Switch("DropTable");
    m_definitions->DropTable(in_catalog, in_schema, in_table);
}

// Uses the same lookup as OpenTable, so the two agree on which names exist; what was found is
// discarded.
bool TestStoreSqlDataEngine::DoesTableExist(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                            const varav_wstring& in_table)
{
    TestStoreDefinedTables::Found found;
    return m_definitions->Find(in_catalog, in_schema, in_table, found);
}

SharedPtr<DSIExtProcedure> TestStoreSqlDataEngine::OpenProcedure(const varav_wstring& in_catalog,
                                                                 const varav_wstring& in_schema,
                                                                 const varav_wstring& in_name)
{
    Switch("OpenProcedure");
    // The case rule is borrowed from m_definitions, so procedure names are matched by the same
    // rule as table names.
    const TestStoreSeedProcedure* procedure =
        m_seed->FindProcedure(in_catalog, in_schema, in_name, m_definitions->IgnoresCase());
    if (nullptr == procedure)
    {
        return SharedPtr<DSIExtProcedure>();
    }
    return SharedPtr<DSIExtProcedure>(new TestStoreProcedure(m_seed, *procedure, m_switches));
}

// The number of arguments is part of the match: the name of TestStoreTwiceFunction with two
// arguments finds nothing. The function that shadows a built-in is offered only when
// engine.shadowbuiltins is "Y".
SharedPtr<DSIExtScalarFunction> TestStoreSqlDataEngine::OpenScalarFunction(const varav_wstring& in_name,
                                                                           uint32_t in_argumentCount)
{
    if (m_shadowBuiltIns && (1 == in_argumentCount) &&
        in_name.IsEqual(varav_wstring(TestStoreAbsFunction::NAME), false))
    {
        return SharedPtr<DSIExtScalarFunction>(new TestStoreAbsFunction());
    }
    if ((0 == in_argumentCount) && in_name.IsEqual(varav_wstring(TestStoreCallsFunction::NAME), false))
    {
        return SharedPtr<DSIExtScalarFunction>(new TestStoreCallsFunction());
    }
    if ((1 != in_argumentCount) || !in_name.IsEqual(varav_wstring(TestStoreTwiceFunction::NAME), false))
    {
        return SharedPtr<DSIExtScalarFunction>();
    }
    return SharedPtr<DSIExtScalarFunction>(new TestStoreTwiceFunction());
}

// Matches by name and a single argument, as for scalar functions, and passes the quantifier on to
// the new function.
SharedPtr<DSIExtAggregateFunction>
TestStoreSqlDataEngine::OpenAggregateFunction(const varav_wstring& in_name, SESetQuantifier in_quantifier,
                                              uint32_t in_argumentCount)
{
    if (m_shadowBuiltIns && (1 == in_argumentCount) &&
        in_name.IsEqual(varav_wstring(TestStoreFloorFunction::NAME), false))
    {
        return SharedPtr<DSIExtAggregateFunction>(new TestStoreFloorFunction(in_quantifier));
    }
    if ((1 != in_argumentCount) || !in_name.IsEqual(varav_wstring(TestStoreProductFunction::NAME), false))
    {
        return SharedPtr<DSIExtAggregateFunction>();
    }
    return SharedPtr<DSIExtAggregateFunction>(new TestStoreProductFunction(in_quantifier));
}

DSI::DSIMetadataSource*
TestStoreSqlDataEngine::MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableId,
                                             DSI::DSIMetadataRestrictions& in_restrictions,
                                             const varav_wstring&, const varav_wstring&, bool)
{
    // Only the type information table can come from the store, and only when a factory for it was
    // given. Null is returned for every other table.
    if ((DSI::DSI_TYPE_INFO_METADATA == in_tableId) && m_typeInfo)
    {
        return m_typeInfo(in_restrictions, IsODBCVersion3());
    }
    return nullptr;
}

AutoPtr<DSIExtMetadataHelper> TestStoreSqlDataEngine::CreateMetadataHelper()
{
    // The helper is built from the seed and the catalog flag, not from m_definitions.
    return AutoPtr<DSIExtMetadataHelper>(new TestStoreMetadataHelper(m_seed, m_catalogs));
}

} // namespace TestStore
} // namespace Varav
