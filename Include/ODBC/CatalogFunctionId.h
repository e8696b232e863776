// The catalog functions, as the statement layer names them.
#ifndef VARAV_ODBC_CATALOGFUNCTIONID_H
#define VARAV_ODBC_CATALOGFUNCTIONID_H

namespace Varav
{
namespace ODBC
{

enum CatalogFunctionId
{
    CF_TABLES = 0,
    CF_TABLES_CATALOGS = 1,
    CF_TABLES_SCHEMAS = 2,
    CF_TABLES_TABLE_TYPES = 3,
    CF_TABLE_PRIVILEGES = 4,
    CF_COLUMNS = 5,
    CF_COLUMN_PRIVILEGES = 6,
    CF_FOREIGN_KEYS = 7,
    CF_PRIMARY_KEYS = 8,
    CF_SPECIAL_COLUMNS = 9,
    CF_STATISTICS = 10,
    CF_PROCEDURES = 11,
    CF_PROCEDURE_COLUMNS = 12,
    CF_GET_TYPE_INFO = 13
};

} // namespace ODBC
} // namespace Varav

#endif
