/*
 * Chooses the adapter that reshapes a metadata result for an OLE DB client and hands the result
 * over to it. For other client interfaces, and for tables without an adapter, the result goes back
 * unchanged. Ownership passes from the caller to the adapter and finally to the returned pointer.
 */
#include "DSI/Client/OLEDB/SchemaResultAdapterFactory.h"

#include "DSI/Client/OLEDB/ColumnPrivilegesResultAdapter.h"
#include "DSI/Client/OLEDB/ColumnsSchemaResultAdapter.h"
#include "DSI/Client/OLEDB/ForeignKeysResultAdapter.h"
#include "DSI/Client/OLEDB/PrimaryKeysResultAdapter.h"
#include "DSI/Client/OLEDB/ProcedureColumnsResultAdapter.h"
#include "DSI/Client/OLEDB/ProceduresResultAdapter.h"
#include "DSI/Client/OLEDB/ProviderTypesResultAdapter.h"
#include "DSI/Client/OLEDB/TablePrivilegesResultAdapter.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

AutoPtr<IResult> SchemaResultAdapterFactory::AdaptResultForAPI(int32_t in_apiKind,
                                                               DSIMetadataTableID in_tableId,
                                                               const std::vector<Variant>& in_restrictions,
                                                               AutoPtr<IResult> in_result)
{
    if (DSI_CLIENT_API_OLEDB != in_apiKind)
    {
        return in_result;
    }
    // Owns the result until the adapter has taken it, so that a failure deletes both.
    AutoPtr<SchemaResultAdapter> adapter;
    switch (in_tableId)
    {
    case DSI_TABLE_PRIVILEGES_METADATA:
        adapter = new TablePrivilegesResultAdapter();
        break;
    case DSI_COLUMNS_METADATA:
        adapter = new ColumnsSchemaResultAdapter();
        break;
    case DSI_COLUMN_PRIVILEGES_METADATA:
        adapter = new ColumnPrivilegesResultAdapter();
        break;
    case DSI_FOREIGN_KEYS_METADATA:
        adapter = new ForeignKeysResultAdapter();
        break;
    case DSI_PRIMARY_KEYS_METADATA:
        adapter = new PrimaryKeysResultAdapter();
        break;
    case DSI_PROCEDURES_METADATA:
        adapter = new ProceduresResultAdapter();
        break;
    case DSI_PROCEDURE_COLUMNS_METADATA:
        adapter = new ProcedureColumnsResultAdapter();
        break;
    case DSI_TYPE_INFO_METADATA:
    {
        bool hasDataType = false;
        uint16_t dataType = 0;
        bool hasBestMatch = false;
        bool bestMatch = false;
        // The first restriction is the type and the second the best-match flag. One that is absent
        // or null sets no filter, which differs from a best-match value of false: that selects the
        // rows that are not best matches.
        if ((in_restrictions.size() > 0) && (Variant::VARIANT_NULL != in_restrictions[0].GetValueType()))
        {
            hasDataType = true;
            dataType = in_restrictions[0].GetUInt16Value();
        }
        if ((in_restrictions.size() > 1) && (Variant::VARIANT_NULL != in_restrictions[1].GetValueType()))
        {
            hasBestMatch = true;
            bestMatch = in_restrictions[1].GetBoolValue();
        }
        adapter = new ProviderTypesResultAdapter(hasDataType, dataType, hasBestMatch, bestMatch);
        break;
    }
    default:
        // The result has not been moved yet, so it can still be returned as it came.
        return in_result;
    }
    // The adapter needs its source before use, so it is handed over before the adapter is
    // returned. If this throws, the local pointer still owns the adapter.
    adapter->TakeResult(std::move(in_result));
    // Detached so that the returned pointer is the only owner.
    return AutoPtr<IResult>(adapter.Detach());
}

} // namespace DSI
} // namespace Varav
