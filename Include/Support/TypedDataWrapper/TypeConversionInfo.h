// Maps the ODBC SQL and C type codes to the framework's type codes and back, and knows the C
// type an application gets for SQL_C_DEFAULT. Its tables are constant data, so it may be used
// at any time, also while the library is being loaded.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPECONVERSIONINFO_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPECONVERSIONINFO_H

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Varav
{
namespace Support
{

class TypeMetadata;
class varav_wstring;

class TypeConversionInfo
{
public:
    // The process's one instance.
    static const TypeConversionInfo s_instance;

    // Whether the ODBC SQL code is one the driver handles; codes outside the standard range
    // are left to the SQL type utilities' custom-type hook.
    bool IsSupportedSQLType(int16_t in_sqlType) const;

    // Whether the ODBC C code is one the driver handles; driver-defined codes (above 16383)
    // are left to the C type utilities' custom-type hook.
    bool IsSupportedCType(int16_t in_cType) const;

    // True for SQL types, false for C types.
    bool IsSqlType(ZOVType in_type) const { return in_type > ZOV_LAST_C_TYPE; }

    // The ODBC code of a C type (0 to 35) or of an SQL type (39 to 64, 78); 0 for every other
    // value. The signed and unsigned SQL integer pairs give the same code.
    int16_t GetSqlTypeForZOVType(ZOVType in_type) const;

    // The C type used for SQL_C_DEFAULT with the given SQL type. Throws InvalidArgumentException
    // for a value that is not a standard SQL type.
    ZOVType GetCDefaultType(ZOVType in_srcZOVType) const;

    // The name of the metadata's type as messages show it ("SQL_BIGINT", "SQL_C_DOUBLE").
    varav_wstring GetNameStringForTypeMetadata(const TypeMetadata* in_metadata) const;

    // The entry of the SQL code map: ZOV_SQL_NOTYPE for a code without a type. SQL_TINYINT
    // gives the unsigned code, the other integer types their signed codes.
    ZOVType GetZOVTypeForSqlCode(int16_t in_sqlType) const;

    // The entry of the C code map: ZOV_SQL_NOTYPE for a code without a type.
    ZOVType GetZOVTypeForCCode(int16_t in_cType) const;

    constexpr TypeConversionInfo() {}
    TypeConversionInfo(const TypeConversionInfo&) = delete;
    TypeConversionInfo& operator=(const TypeConversionInfo&) = delete;
};

} // namespace Support
} // namespace Varav

#endif
