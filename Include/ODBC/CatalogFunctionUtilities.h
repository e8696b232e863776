// The checks made on the arguments of a catalog function before the data store is asked:
// null names where the function (or SQL_ATTR_METADATA_ID) does not allow them, names longer
// than the data source takes, and catalogs, schemas or bookmarks it does not support.
#ifndef VARAV_ODBC_CATALOGFUNCTIONUTILITIES_H
#define VARAV_ODBC_CATALOGFUNCTIONUTILITIES_H

#include "ODBC/CatalogFunctionId.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace ODBC
{

class ICatalogCheckContext;

class CatalogFunctionUtilities
{
public:
    // The arguments in the order of the function's ODBC signature (a null string for a null
    // pointer). The first failing check throws: HY009 for a null name, HY090 for a long one.
    static void ValidateParametersForCatalogFunction(ICatalogCheckContext& in_context,
                                                     CatalogFunctionId in_id,
                                                     const std::vector<Support::varav_wstring>& in_arguments,
                                                     bool in_isIdentifiers);

    // HYC00 for a catalog or schema the data source does not support ("%" and the empty name
    // always pass), and for bookmarks with a forward-only cursor.
    static void
    CheckOptionalFeaturesSupportedForCatalogFunction(ICatalogCheckContext& in_context,
                                                     CatalogFunctionId in_id,
                                                     const std::vector<Support::varav_wstring>& in_arguments);
};

} // namespace ODBC
} // namespace Varav

#endif
