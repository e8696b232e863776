// The base of a data engine that keeps its own tables and lets the SQL engine compile and run
// SQL over them: it prepares statements (parse, context, algebra, executor), holds the
// engine's properties, builds catalog results from default sources where the concrete engine
// has none, and declares the extension points a concrete engine fills in.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSQLDATAENGINE_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSQLDATAENGINE_H

#include "DSI/DSIDataEngine.h"
#include "DSI/DSIMetadataSource.h"
#include "SQLEngine/DSIExt/DSIExtAggregateFunction.h"
#include "SQLEngine/DSIExt/DSIExtCancelForwarder.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"
#include "SQLEngine/DSIExt/DSIExtMetadataHelper.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/DSIExt/DSIExtPassdownInformation.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/DSIExtScalarFunction.h"
#include "SQLEngine/DSIExt/SESetQuantifier.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "Support/SharedPtr.h"

#include <memory>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEStatements;
class TableSpecification;

// How a table is opened: for reading (every table of a query) or also for writing (the target
// of INSERT, UPDATE and DELETE).
enum DSIExtTableOpenType
{
    TABLE_OPEN_READ_ONLY = 0,
    TABLE_OPEN_READ_WRITE = 1
};

enum DSIExtTableDropOption
{
    TABLE_DROP_UNSPECIFIED = 0,
    TABLE_DROP_RESTRICT = 1,
    TABLE_DROP_CASCADE = 2
};

class DSIExtSqlDataEngine : public DSI::DSIDataEngine
{
public:
    // A null statement is refused (InvalidArgument). With in_setDefaults the twelve properties
    // get their defaults through SetProperty, so a derived engine's override sees them.
    DSIExtSqlDataEngine(DSI::IStatement* in_statement, bool in_setDefaults);

    ~DSIExtSqlDataEngine() override;

    // Parses the text, makes the statement's context current and builds its algebra. A parse
    // error leaves the previous context current.
    Support::AutoPtr<DSI::IQueryExecutor> PrepareQuery(const Support::varav_wstring& in_sqlQuery) override;

    // The concrete engine's source, or the default one of the kind, filtered.
    DSI::IResult* GetMetadataResultImplementation(DSI::DSIMetadataTableID in_tableId,
                                                  DSI::DSIMetadataRestrictions& in_restrictions,
                                                  DSI::DSIMetadataSource* in_source,
                                                  std::vector<DSI::DSIOutputMetadataColumn*>& io_columns,
                                                  std::vector<DSI::DSIMetadataFilter*>& io_filters) override;

    // Refused (FuncNotSupported, HY000) unless the engine creates tables.
    virtual void CreateTable(const Support::SharedPtr<TableSpecification>& in_specification);

    // Whether OpenTable finds the table for reading.
    virtual bool DoesTableExist(const Support::varav_wstring& in_catalog,
                                const Support::varav_wstring& in_schema,
                                const Support::varav_wstring& in_table);

    // Refused (FuncNotSupported, HY000) unless the engine drops tables.
    virtual void DropTable(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                           const Support::varav_wstring& in_table, DSIExtTableDropOption in_option);

    // Still owned by the engine; a missing key is refused (InvalidDataEngineProp).
    virtual Support::AttributeData* GetProperty(DSIExtDataEnginePropertyKey in_key);

    virtual const DSIExtDataEnginePropertyMap& GetPropertyMap() { return m_properties; }

    // Takes the value over, replacing and freeing an earlier one.
    virtual void SetProperty(DSIExtDataEnginePropertyKey in_key, Support::AttributeData* in_value);

    // The engine's own functions and procedures; none by default.
    virtual Support::SharedPtr<DSIExtAggregateFunction>
    OpenAggregateFunction(const Support::varav_wstring& in_name, SESetQuantifier in_quantifier,
                          uint32_t in_argumentCount);
    virtual Support::SharedPtr<DSIExtProcedure> OpenProcedure(const Support::varav_wstring& in_catalog,
                                                              const Support::varav_wstring& in_schema,
                                                              const Support::varav_wstring& in_name);
    virtual Support::SharedPtr<DSIExtScalarFunction> OpenScalarFunction(const Support::varav_wstring& in_name,
                                                                        uint32_t in_argumentCount);

    // The table, or null when there is no such table.
    virtual Support::SharedPtr<DSIExtResultSet> OpenTable(const Support::varav_wstring& in_catalog,
                                                          const Support::varav_wstring& in_schema,
                                                          const Support::varav_wstring& in_table,
                                                          DSIExtTableOpenType in_openType) = 0;

    // Extension points; the defaults offer no custom behaviour.
    virtual Support::AutoPtr<DSIExtOperationHandlerFactory> CreateOperationHandlerFactory();
    virtual Support::AutoPtr<DSIExtPassdownInformation> CreatePassdownInformation();
    virtual Support::AutoPtr<DSIExtMetadataHelper> CreateMetadataHelper();
    virtual Support::AutoPtr<DSIExtCustomBehaviorProvider> CreateCustomBehaviorProvider();

    // The executor of the built statements, over the context of this prepare, with its
    // describing results made.
    virtual Support::AutoPtr<DSI::IQueryExecutor>
    CreateQueryExecutor(Support::AutoPtr<AEStatements> in_statements);

    // The route of a cancel from another thread to the executor of the latest prepare; the
    // data-store statement keeps a share of it and forwards IStatement::OnCancel there.
    Support::SharedPtr<DSIExtCancelForwarder> GetCancelForwarder() const { return m_cancelForwarder; }

    void SetDefaultPropertyValues();

    // The context of the most recent prepare; refused (InvalidOperation) before the first.
    Support::SharedPtr<DSIExtDataEngineContext> GetContext();

    // The engine's helper; refused (FuncNotSupported, HYC00) when it has none.
    Support::AutoPtr<DSIExtMetadataHelper> GetMetadataHelper();

    // The default source of a catalog kind, owned by the caller.
    DSI::DSIMetadataSource*
    CreateDefaultMetadataImplementation(DSI::DSIMetadataTableID in_tableId,
                                        DSI::DSIMetadataRestrictions& in_restrictions);

    // Appends the row order ODBC prescribes for the kind.
    void BuildMetadataSortSpecs(DSI::DSIMetadataTableID in_tableId,
                                const DSI::DSIMetadataRestrictions& in_restrictions,
                                std::vector<SESortSpec>& io_sortSpecs);

    DSI::IStatement* GetStatement() const { return m_statement; }

    // The type names a context read from the type catalogue, kept for the contexts of later
    // prepares; null until one is kept.
    const std::shared_ptr<const DSIExtDataEngineContext::TypeNameMap>& GetTypeNames() const
    {
        return m_typeNames;
    }
    void KeepTypeNames(const std::shared_ptr<const DSIExtDataEngineContext::TypeNameMap>& in_names)
    {
        m_typeNames = in_names;
    }

    DSIExtSqlDataEngine(const DSIExtSqlDataEngine&) = delete;
    DSIExtSqlDataEngine& operator=(const DSIExtSqlDataEngine&) = delete;

private:
    static DSI::IStatement* CheckStatement(DSI::IStatement* in_statement);

    DSIExtDataEnginePropertyMap m_properties;
    Support::SharedPtr<DSIExtDataEngineContext> m_context;
    Support::SharedPtr<DSIExtCancelForwarder> m_cancelForwarder;
    std::shared_ptr<const DSIExtDataEngineContext::TypeNameMap> m_typeNames;
};

} // namespace SQLEngine
} // namespace Varav

#endif
