// Answers questions about ODBC SQL type codes: categories, names, sizes and the related codes
// of other type systems. A data-store driver may install a subclass that knows its own types.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLDATATYPEUTILITIES_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLDATATYPEUTILITIES_H

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"
#include "Support/varav_wstring.h"

#include <map>

namespace Varav
{
namespace Support
{

class SqlDataTypeUtilities
{
public:
    // Fills the map of type names.
    SqlDataTypeUtilities();

    virtual ~SqlDataTypeUtilities();

    // The installed instance (SingletonWrapperT<SqlDataTypeUtilities>::s_instance), or a
    // built-in base instance while none is installed.
    static SqlDataTypeUtilities& GetInstance();

    // Predicates on an ODBC SQL type code. Those composed of others call them virtually, so a
    // subclass that changes one changes the composites too.
    virtual bool IsAnyCharacterType(int16_t in_sqlType) const;
    virtual bool IsApproximateNumericType(int16_t in_sqlType) const;
    virtual bool IsBinaryType(int16_t in_sqlType) const;
    virtual bool IsCharacterType(int16_t in_sqlType) const;
    virtual bool IsCharacterOrBinaryType(int16_t in_sqlType) const;
    virtual bool IsDatetimeType(int16_t in_sqlType) const;
    virtual bool IsExactNumericType(int16_t in_sqlType) const;
    virtual bool IsIntegerType(int16_t in_sqlType) const;
    virtual bool IsIntervalType(int16_t in_sqlType) const;
    virtual bool IsLOBType(int16_t in_sqlType) const;
    virtual bool IsNumericType(int16_t in_sqlType) const;
    // The hook for driver-defined SQL types; none by default.
    virtual bool IsSupportedCustomType(int16_t in_sqlType) const;
    virtual bool IsTimeType(int16_t in_sqlType) const;
    virtual bool IsWideCharacterType(int16_t in_sqlType) const;

    // The column size of a fixed-size type; 0 for types whose size depends on the value.
    virtual uint32_t GetColumnSizeForSqlType(int16_t in_sqlType, bool in_isUnsigned) const;

    // The "SQL_" name of a standard code, "UNKNOWN" for any other.
    virtual varav_wstring GetStringForSqlType(int16_t in_sqlType) const;

    // The enumerator name of an SQL type code ("ZOV_SQL_CHAR"); "ZOV_SQL_NOTYPE" otherwise.
    virtual varav_wstring GetStringForZOVType(ZOVType in_type) const;

    // The type code of an ODBC SQL code; the four integer codes take the sign from the flag.
    // ZOV_SQL_NOTYPE for a code without a type.
    ZOVType GetZOVTypeForSQLType(int16_t in_sqlType, bool in_isSigned) const;

    // The OLE DB type code reported in catalog results; 0 for an unknown code.
    int32_t GetDBTYPEForSQLType(int16_t in_sqlType, bool in_isSigned) const;

    // SQL_INTERVAL (10) for interval codes, SQL_DATETIME (9) for date/time codes, otherwise
    // the code itself.
    int16_t GetVerboseTypeFromConciseType(int16_t in_conciseType) const;

    // The datetime/interval subcode of a concise code; 0 for other codes.
    int16_t GetIntervalCodeFromConciseType(int16_t in_conciseType) const;

    // The code of a standard "SQL_" type name, matched exactly after trimming; 0 when unknown.
    int16_t GetTypeForSqlTypeString(const varav_wstring& in_typeName) const;

    SqlDataTypeUtilities(const SqlDataTypeUtilities&) = delete;
    SqlDataTypeUtilities& operator=(const SqlDataTypeUtilities&) = delete;

private:
    // Standard type names to their ODBC SQL codes.
    std::map<varav_wstring, int16_t> m_typeNameMap;
};

} // namespace Support
} // namespace Varav

#endif
