// Answers questions about ODBC C type codes: categories, names and whether a type needs a
// precision. A data-store driver may install a subclass that knows its own C types.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCDATATYPEUTILITIES_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCDATATYPEUTILITIES_H

#include "Support/AttributeData.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class SqlCDataTypeUtilities
{
public:
    SqlCDataTypeUtilities() {}

    virtual ~SqlCDataTypeUtilities();

    // The installed instance (SingletonWrapperT<SqlCDataTypeUtilities>::s_instance), or a
    // built-in base instance while none is installed.
    static SqlCDataTypeUtilities& GetInstance();

    // Predicates on an ODBC C type code.
    virtual bool IsCharacterOrBinaryType(int16_t in_cType) const;
    virtual bool IsApproximateNumericType(int16_t in_cType) const;
    virtual bool IsExactNumericType(int16_t in_cType) const;
    // SQL_C_DATE (9) is not counted.
    virtual bool IsDatetimeType(int16_t in_cType) const;
    virtual bool IsIntegerType(int16_t in_cType) const;
    virtual bool IsIntervalType(int16_t in_cType) const;

    // Hooks for driver-defined C types and descriptor fields; none by default.
    virtual bool IsSupportedCustomType(int16_t in_cType) const;
    virtual bool IsSupportedCustomMetadataField(int16_t in_cType, int16_t in_field) const;
    virtual AttributeType GetCustomMetadataFieldType(int16_t in_field) const;

    virtual bool IsTimeType(int16_t in_cType) const;

    // The "SQL_C_" name of a code, or the code as signed decimal text when it has no name here.
    virtual varav_wstring GetStringForCType(int16_t in_cType) const;

    // Whether a buffer of this C type carries a precision of its own.
    virtual bool RequiresPrecision(int16_t in_cType) const;

    SqlCDataTypeUtilities(const SqlCDataTypeUtilities&) = delete;
    SqlCDataTypeUtilities& operator=(const SqlCDataTypeUtilities&) = delete;
};

} // namespace Support
} // namespace Varav

#endif
