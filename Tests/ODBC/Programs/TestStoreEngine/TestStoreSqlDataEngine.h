// The SQL engine of a seeded test store: statements are parsed and built by the engine over
// the seed's tables and procedures and the store's two functions; catalog functions come from
// the engine's default sources over the same tables, except type information, which the store
// describes itself.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESQLDATAENGINE_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESQLDATAENGINE_H

#include "TestStoreDefinedTables.h"
#include "TestStoreOfferLog.h"
#include "TestStoreSeed.h"
#include "TestStoreSwitches.h"
#include "TestStoreTableKnobs.h"

#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Varav
{
namespace TestStore
{

// Makes the store's type-information source for the restrictions and the application's ODBC
// version (true for 3); may be empty (the engine's empty default then).
typedef std::function<DSI::DSIMetadataSource*(DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3)>
    TestStoreTypeInfoFactory;

class TestStoreSqlDataEngine : public SQLEngine::DSIExtSqlDataEngine
{
public:
    // in_settings (lower-case names) may set the engine's properties: "engine.<key>" for the
    // keys 0 to 11, a "Y"/"N" text or, for key 4, a number. in_catalogs false lists the seed's
    // objects without catalogs. "engine.readonly" "Y" makes the connection's data source
    // read-only (DSI_CONN_DATA_SOURCE_READ_ONLY), so statements that change data are refused.
    // "engine.operations" gives the engine the store's operation handlers and says how they answer
    // offers ("all", "none", "clauses", "first", "fewersorts", "notop", "throw", "throwlater",
    // "noresult", "wrongcolumns"; see TestStoreOperationHandlerFactory).
    // "connection.<key>" sets a connection property (TestStoreConnectionSettings): an engine of
    // its own applies them to its statement's connection; a store connection applies them once,
    // when it connects, and passes in_appliesConnectionSettings false, so that what an
    // application sets afterwards (SQL_ATTR_CURRENT_CATALOG) survives its next statements.
    TestStoreSqlDataEngine(DSI::IStatement* in_statement, std::shared_ptr<const TestStoreSeed> in_seed,
                           TestStoreSwitches in_switches,
                           const std::map<std::string, std::string>& in_settings, bool in_catalogs,
                           TestStoreTypeInfoFactory in_typeInfo, bool in_appliesConnectionSettings = true);

    // A new table over the seed's rows (or a table made by CREATE TABLE), as the connection's
    // definitions show it; null when there is no such table. Runs the "OpenTable" switches first.
    // Its indexes refuse to be bookmark sources when the setting "engine.indexbookmarksource" is
    // "N", and are not bookmark ordered when "engine.bookmarkordered" is "N".
    Support::SharedPtr<SQLEngine::DSIExtResultSet>
    OpenTable(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
              const Support::varav_wstring& in_table, SQLEngine::DSIExtTableOpenType in_openType) override;

    // The engine's preparation; a CREATE or DROP refused because the connection's mask leaves
    // its bit clear is refused (same state) by a message that names the connection setting that
    // allows it (CreateTable, DropTable, DdlIndex).
    Support::AutoPtr<DSI::IQueryExecutor> PrepareQuery(const Support::varav_wstring& in_sqlQuery) override;

    // Knobs (TestStoreTableKnobs) for every table schema.name that OpenTable opens from now on;
    // names compare exactly.
    void SetTableKnobs(const Support::varav_wstring& in_schema, const Support::varav_wstring& in_table,
                       const TestStoreTableKnobs& in_knobs);

    // The tables this engine creates and drops: by default its own, over the seed; a connection
    // hands its shared definitions to each statement's engine.
    void SetDefinedTables(std::shared_ptr<TestStoreDefinedTables> in_definitions);
    std::shared_ptr<TestStoreDefinedTables> GetDefinedTables() const { return m_definitions; }

    // Tables and indexes change in the definitions only (TestStoreDefinedTables); the seed stays
    // as loaded. DoesTableExist runs no switch.
    void CreateTable(const Support::SharedPtr<SQLEngine::TableSpecification>& in_specification) override;
    void DropTable(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                   const Support::varav_wstring& in_table, SQLEngine::DSIExtTableDropOption in_option) override;
    bool DoesTableExist(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                        const Support::varav_wstring& in_table) override;

    // The seed's procedure; null when there is none. Runs the "OpenProcedure" switches first.
    Support::SharedPtr<SQLEngine::DSIExtProcedure>
    OpenProcedure(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                  const Support::varav_wstring& in_name) override;

    // The store's functions, names compared without regard to case: the scalar function
    // TWICE(x) (TestStoreTwiceFunction) and the aggregate PRODUCT(x) (TestStoreProductFunction),
    // each with one argument, and the scalar CALLS() (TestStoreCallsFunction) without; null for
    // any other name or argument count. With the setting
    // "engine.shadowbuiltins" "Y" also the one-argument scalar ABS(x) (TestStoreAbsFunction) and
    // aggregate FLOOR(x) (TestStoreFloorFunction), which the engine takes before its built-in
    // functions of those names.
    Support::SharedPtr<SQLEngine::DSIExtScalarFunction>
    OpenScalarFunction(const Support::varav_wstring& in_name, uint32_t in_argumentCount) override;
    Support::SharedPtr<SQLEngine::DSIExtAggregateFunction>
    OpenAggregateFunction(const Support::varav_wstring& in_name, SQLEngine::SESetQuantifier in_quantifier,
                          uint32_t in_argumentCount) override;

    // Null (the engine's default source) for every kind but type information.
    DSI::DSIMetadataSource* MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableId,
                                                 DSI::DSIMetadataRestrictions& in_restrictions,
                                                 const Support::varav_wstring& in_escape,
                                                 const Support::varav_wstring& in_quote,
                                                 bool in_identifiers) override;

    Support::AutoPtr<SQLEngine::DSIExtMetadataHelper> CreateMetadataHelper() override;

    // A provider whose factories and coercion handler are all null (the engine then uses its
    // built-in ones) when the setting "engine.nullfactories" is "Y"; else the store's provider,
    // whose coercion handler overrides one rule, when the setting "engine.overridecoercion" is
    // "Y"; the framework's otherwise.
    Support::AutoPtr<SQLEngine::DSIExtCustomBehaviorProvider> CreateCustomBehaviorProvider() override;

    // The store's operation handlers when the setting "engine.operations" names how they answer
    // (see TestStoreOperationHandlerFactory); none otherwise.
    Support::AutoPtr<SQLEngine::DSIExtOperationHandlerFactory> CreateOperationHandlerFactory() override;

    // What the store's operation handlers were offered, shared by every factory of this engine.
    TestStoreOfferLog& GetOfferLog() { return *m_offerLog; }

private:
    void Switch(const char* in_operation) const;

    std::shared_ptr<const TestStoreSeed> m_seed;
    std::shared_ptr<TestStoreDefinedTables> m_definitions;
    TestStoreSwitches m_switches;
    bool m_catalogs;
    TestStoreTypeInfoFactory m_typeInfo;
    bool m_overrideCoercion;
    bool m_shadowBuiltIns = false;
    bool m_nullFactories = false;
    // The settings "engine.indexbookmarksource" and "engine.bookmarkordered" set to "N".
    bool m_noIndexBookmarkSource = false;
    bool m_indexNotBookmarkOrdered = false;
    // Keyed by schema and table name, in UTF-8.
    std::map<std::pair<std::string, std::string>, TestStoreTableKnobs> m_tableKnobs;
    std::string m_operations;
    std::shared_ptr<TestStoreOfferLog> m_offerLog;
};

} // namespace TestStore
} // namespace Varav

#endif
