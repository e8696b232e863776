// Chooses the adapter that presents a catalog result in the form of the client API.
#ifndef VARAV_DSI_CLIENT_OLEDB_SCHEMARESULTADAPTERFACTORY_H
#define VARAV_DSI_CLIENT_OLEDB_SCHEMARESULTADAPTERFACTORY_H

#include "DSI/Client/IResult.h"
#include "DSI/DSIMetadataTableID.h"
#include "Support/AutoPtr.h"
#include "Support/Variant.h"

#include <vector>

namespace Varav
{
namespace DSI
{

class SchemaResultAdapterFactory
{
public:
    // For the OLE DB client API (kind 3) the adapter of the catalog kind, holding the result;
    // for any other kind, or a catalog kind without an adapter, the result itself. When making
    // or filling the adapter fails, both it and the result are deleted.
    static Support::AutoPtr<IResult> AdaptResultForAPI(int32_t in_apiKind, DSIMetadataTableID in_tableId,
                                                       const std::vector<Support::Variant>& in_restrictions,
                                                       Support::AutoPtr<IResult> in_result);
};

} // namespace DSI
} // namespace Varav

#endif
