// The base of every data engine: one pipeline from a catalog call's arguments to a filtered
// result (filters, restriction map, the engine's metadata source, output columns).
#ifndef VARAV_DSI_DSIDATAENGINE_H
#define VARAV_DSI_DSIDATAENGINE_H

#include "DSI/IDataEngine.h"

namespace Varav
{
namespace Support
{
class ILogger;
}

namespace DSI
{

class DSIMetadataFilter;
class DSIMetadataSource;
class DSIOutputMetadataColumn;
class IStatement;

class DSIDataEngine : public IDataEngine
{
public:
    explicit DSIDataEngine(IStatement* in_statement);

    ~DSIDataEngine() override {}

    // A failure is logged at error level and passed on; whatever was made is destroyed. For an
    // OLE DB client (environment property 4 is 3) and identifier arguments, the result comes
    // back in that client's form (SchemaResultAdapterFactory).
    IResult* MakeNewMetadataResult(DSIMetadataTableID in_tableId,
                                   const std::vector<Support::Variant>& in_arguments,
                                   const Support::varav_wstring& in_escape,
                                   const Support::varav_wstring& in_quote, bool in_identifiers) override;

    // Refused (HYC00): a store that runs statements prepares them itself.
    Support::AutoPtr<IQueryExecutor> PrepareQuery(const Support::varav_wstring& in_sqlQuery) override;

    // Set before Prepare when a statement is executed directly.
    virtual void SetDirectExecute() { m_isDirectExecute = true; }

    // The engine's source for the kind (owned by the caller), or null when it has none.
    virtual DSIMetadataSource* MakeNewMetadataTable(DSIMetadataTableID in_tableId,
                                                    DSIMetadataRestrictions& in_restrictions,
                                                    const Support::varav_wstring& in_escape,
                                                    const Support::varav_wstring& in_quote,
                                                    bool in_identifiers) = 0;

    // Takes over the source (a null one becomes an empty source) and the vectors' contents.
    virtual IResult* GetMetadataResultImplementation(DSIMetadataTableID in_tableId,
                                                     DSIMetadataRestrictions& in_restrictions,
                                                     DSIMetadataSource* in_source,
                                                     std::vector<DSIOutputMetadataColumn*>& io_columns,
                                                     std::vector<DSIMetadataFilter*>& io_filters);

    // Whether the application declared ODBC 3 (anything but 2).
    virtual bool IsODBCVersion3() { return m_isODBCVersion3; }

    // Whether the client API kind of the environment (property 4) is OLE DB (3).
    bool IsOLEDB() const { return DSI_CLIENT_API_OLEDB == m_clientAPI; }

    Support::ILogger* GetLog();

    // Whether the result filters rows itself (driver property 22 is 1, the default).
    bool ShouldPerformFiltering();

protected:
    void DetermineODBCVer();

    // Date, time and timestamp codes of the other ODBC version become those of the
    // application's version.
    int16_t ProcessFilterValue(int16_t in_value);

    std::vector<Support::Variant> MapTypeValuesIfNecessary(const std::vector<Support::Variant>& in_arguments);

    IStatement* m_statement;
    bool m_isDirectExecute;
    bool m_isODBCVersion3;
    // The environment's client API kind, read once (0 when it has none).
    int32_t m_clientAPI;
};

} // namespace DSI
} // namespace Varav

#endif
