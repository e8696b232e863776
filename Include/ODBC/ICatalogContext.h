// What the argument list of a catalog function reads of its statement and connection when the
// application gave no catalog name.
#ifndef VARAV_ODBC_ICATALOGCONTEXT_H
#define VARAV_ODBC_ICATALOGCONTEXT_H

#include "Support/varav_wstring.h"

#include <sql.h>

namespace Varav
{
namespace Support
{
class AttributeData;
}

namespace ODBC
{

class ICatalogContext
{
public:
    virtual ~ICatalogContext() {}

    // The data source's SQL_CATALOG_NAME value, or null when it has none.
    virtual const Support::AttributeData* GetCatalogNameInfo() = 0;

    // The statement's SQL_ATTR_METADATA_ID is on.
    virtual bool IsMetadataId() = 0;

    // The connection's SQL_ATTR_CURRENT_CATALOG.
    virtual Support::varav_wstring GetCurrentCatalog() = 0;

    // The data source's SQL_SEARCH_PATTERN_ESCAPE.
    virtual Support::varav_wstring GetSearchPatternEscape() = 0;

    // The environment's SQL_ATTR_ODBC_VERSION.
    virtual SQLUINTEGER GetODBCVersion() = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
