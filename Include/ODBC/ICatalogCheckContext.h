// What the checks of catalog-function arguments read of the connection and the statement at
// the moment of the call.
#ifndef VARAV_ODBC_ICATALOGCHECKCONTEXT_H
#define VARAV_ODBC_ICATALOGCHECKCONTEXT_H

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class ICatalogCheckContext
{
public:
    virtual ~ICatalogCheckContext() {}

    // SQLGetInfo values: a maximum name length (SQL_MAX_CATALOG_NAME_LEN and the like; 0 for
    // no limit), SQL_CATALOG_NAME ("Y": true) and SQL_SCHEMA_USAGE.
    virtual SQLUSMALLINT GetMaxNameLength(SQLUSMALLINT in_infoType) = 0;
    virtual bool HasCatalogs() = 0;
    virtual SQLUINTEGER GetSchemaUsage() = 0;

    // Whether the data store knows schemas at all.
    virtual bool HasSchemaSupport() = 0;

    // The statement's SQL_ATTR_USE_BOOKMARKS and SQL_ATTR_CURSOR_TYPE.
    virtual SQLULEN GetUseBookmarks() = 0;
    virtual SQLULEN GetCursorType() = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
