// Texts the engine shares between its parts: the USER keyword and the ODBC SQL type names.
#ifndef VARAV_SQLENGINE_SECONSTANTS_H
#define VARAV_SQLENGINE_SECONSTANTS_H

#include "Support/varav_wstring.h"

#define SE_TEXT_CONSTANTS(X)                                                                                 \
    X(SE_USER_STR, "USER")                                                                                   \
    X(SE_CHAR_STR, "SQL_CHAR")                                                                               \
    X(SE_VARCHAR_STR, "SQL_VARCHAR")                                                                         \
    X(SE_LONGVARCHAR_STR, "SQL_LONGVARCHAR")                                                                 \
    X(SE_WCHAR_STR, "SQL_WCHAR")                                                                             \
    X(SE_WVARCHAR_STR, "SQL_WVARCHAR")                                                                       \
    X(SE_WLONGVARCHAR_STR, "SQL_WLONGVARCHAR")                                                               \
    X(SE_BINARY_STR, "SQL_BINARY")                                                                           \
    X(SE_VARBINARY_STR, "SQL_VARBINARY")                                                                     \
    X(SE_LONGVARBINARY_STR, "SQL_LONGVARBINARY")                                                             \
    X(SE_BIT_STR, "SQL_BIT")                                                                                 \
    X(SE_DECIMAL_STR, "SQL_DECIMAL")                                                                         \
    X(SE_FLOAT_STR, "SQL_FLOAT")                                                                             \
    X(SE_GUID_STR, "SQL_GUID")                                                                               \
    X(SE_BIGINT_STR, "SQL_BIGINT")                                                                           \
    X(SE_INTEGER_STR, "SQL_INTEGER")                                                                         \
    X(SE_NUMERIC_STR, "SQL_NUMERIC")                                                                         \
    X(SE_REAL_STR, "SQL_REAL")                                                                               \
    X(SE_SMALLINT_STR, "SQL_SMALLINT")                                                                       \
    X(SE_TINYINT_STR, "SQL_TINYINT")                                                                         \
    X(SE_DATE_STR, "SQL_DATE")                                                                               \
    X(SE_TYPEDATE_STR, "SQL_TYPE_DATE")                                                                      \
    X(SE_TIME_STR, "SQL_TIME")                                                                               \
    X(SE_TYPETIME_STR, "SQL_TYPE_TIME")                                                                      \
    X(SE_TIMESTAMP_STR, "SQL_TIMESTAMP")                                                                     \
    X(SE_TYPETIMESTAMP_STR, "SQL_TYPE_TIMESTAMP")

namespace Varav
{
namespace SQLEngine
{

#define SE_DECLARE_TEXT_CONSTANT(name, text) extern const Support::varav_wstring name;
SE_TEXT_CONSTANTS(SE_DECLARE_TEXT_CONSTANT)
#undef SE_DECLARE_TEXT_CONSTANT

} // namespace SQLEngine
} // namespace Varav

#endif
