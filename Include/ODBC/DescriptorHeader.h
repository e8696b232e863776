// The header fields every descriptor kind shares. Pointer-sized fields take their widths from
// the ODBC headers (SQLLEN and SQLULEN).
#ifndef VARAV_ODBC_DESCRIPTORHEADER_H
#define VARAV_ODBC_DESCRIPTORHEADER_H

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace ODBC
{

struct DescriptorHeader
{
    SQLSMALLINT allocType = SQL_DESC_ALLOC_AUTO;
    SQLUSMALLINT* arrayStatusPtr = nullptr;
    SQLSMALLINT count = 0;
    SQLULEN arraySize = 1;
    SQLLEN* bindOffsetPtr = nullptr;
    SQLINTEGER bindType = SQL_BIND_BY_COLUMN;
    SQLULEN* rowsProcessedPtr = nullptr;
};

} // namespace ODBC
} // namespace Varav

#endif
