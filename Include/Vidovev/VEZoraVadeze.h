// The data engine of a Vidovev statement: prepares statements with the synthetic catalog name
// removed where it qualifies a table, and answers the catalog functions.
#ifndef VARAV_VIDOVEV_VEZORAVADEZE_H
#define VARAV_VIDOVEV_VEZORAVADEZE_H

#include "DSI/DSIDataEngine.h"
#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/POCancelFlag.h"

#include <string>

namespace Varav
{
namespace Support
{
class ILogger;
class varav_wstring;
} // namespace Support

namespace DSI
{
class IStatement;
} // namespace DSI

namespace Vidovev
{

class IPOClient;
class POQueryExecutor;

class VEZoraVadeze : public DSI::DSIDataEngine
{
public:
    // Every request the engine makes (prepares, catalog requests, and the executes and fetches
    // of what it prepares) is made for the statement whose cancel flag is given.
    VEZoraVadeze(DSI::IStatement& in_statement, IPOClient& in_client, const VidovevSettings& in_settings,
                 const POCancelFlag& in_cancelFlag = POCancelFlag());

    virtual ~VEZoraVadeze();

    // A new executor (caller owns) for the text with the qualifier removed.
    POQueryExecutor* Prepare(const Support::varav_wstring& in_sql);

    // The executor the ODBC layer runs, prepared on the server.
    Support::AutoPtr<DSI::IQueryExecutor> PrepareQuery(const Support::varav_wstring& in_sqlQuery) override;

    // The synthetic schema written in any letter case names the schema-less tables, as it does
    // for the server: a schema argument equal to it ignoring case becomes the name itself, so
    // that the result's filters keep the rows the server sends for it.
    DSI::IResult* MakeNewMetadataResult(DSI::DSIMetadataTableID in_tableId,
                                        const std::vector<Support::Variant>& in_arguments,
                                        const Support::varav_wstring& in_escape,
                                        const Support::varav_wstring& in_quote, bool in_identifiers) override;

    // The source of a catalog kind, with the synthetic catalog and schema taken out of the
    // restrictions: the server knows neither.
    DSI::DSIMetadataSource* MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableId,
                                                 DSI::DSIMetadataRestrictions& in_restrictions,
                                                 const Support::varav_wstring& in_escape,
                                                 const Support::varav_wstring& in_quote, bool in_identifiers) override;

private:
    DSI::IStatement& m_statement;
    IPOClient& m_client;
    const VidovevSettings& m_settings;
    const POCancelFlag m_cancelFlag;
};

} // namespace Vidovev
} // namespace Varav

#endif
