// The type codes that index every type description, value holder and converter table, and
// the enumerations that describe the outcome of a value conversion.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPEDDATAWRAPPERDEFNS_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_TYPEDDATAWRAPPERDEFNS_H

#include <cstdint>

namespace Varav
{
namespace Support
{

// C types take 0 to 38 and SQL types 39 to 79, so converter tables are square arrays over
// these numbers. The thirteen interval kinds stand in the same (alphabetical) order in both
// halves. The numbering is fixed: tables elsewhere are indexed by it.
enum ZOVType : int32_t
{
    ZOV_C_CHAR = 0,
    ZOV_C_BIT = 1,
    ZOV_C_WCHAR = 2,
    ZOV_C_BINARY = 3,
    ZOV_C_NUMERIC = 4,
    ZOV_C_STINYINT = 5,
    ZOV_C_UTINYINT = 6,
    ZOV_C_TINYINT = 7, // never produced: SQL_C_TINYINT is the signed code 5
    ZOV_C_SBIGINT = 8,
    ZOV_C_UBIGINT = 9,
    ZOV_C_SSHORT = 10,
    ZOV_C_USHORT = 11,
    ZOV_C_SHORT = 12, // never produced: SQL_C_SHORT is the signed code 10
    ZOV_C_SLONG = 13,
    ZOV_C_ULONG = 14,
    ZOV_C_LONG = 15, // never produced: SQL_C_LONG is the signed code 13
    ZOV_C_FLOAT = 16,
    ZOV_C_DOUBLE = 17,
    ZOV_C_TYPE_DATE = 18,
    ZOV_C_TYPE_TIME = 19,
    ZOV_C_TYPE_TIMESTAMP = 20,
    ZOV_C_INTERVAL_DAY = 21,
    ZOV_C_INTERVAL_DAY_TO_HOUR = 22,
    ZOV_C_INTERVAL_DAY_TO_MINUTE = 23,
    ZOV_C_INTERVAL_DAY_TO_SECOND = 24,
    ZOV_C_INTERVAL_HOUR = 25,
    ZOV_C_INTERVAL_HOUR_TO_MINUTE = 26,
    ZOV_C_INTERVAL_HOUR_TO_SECOND = 27,
    ZOV_C_INTERVAL_MINUTE = 28,
    ZOV_C_INTERVAL_MINUTE_TO_SECOND = 29,
    ZOV_C_INTERVAL_MONTH = 30,
    ZOV_C_INTERVAL_SECOND = 31,
    ZOV_C_INTERVAL_YEAR = 32,
    ZOV_C_INTERVAL_YEAR_TO_MONTH = 33,
    ZOV_C_GUID = 34,
    ZOV_C_DEFAULT = 35, // resolved per SQL type
    ZOV_C_XML = 36,
    ZOV_C_CUSTOM = 37, // a driver-defined C type (16384 and above)
    ZOV_C_NOTYPE = 38,

    ZOV_SQL_CHAR = 39,
    ZOV_SQL_VARCHAR = 40,
    ZOV_SQL_LONGVARCHAR = 41,
    ZOV_SQL_WCHAR = 42,
    ZOV_SQL_WVARCHAR = 43,
    ZOV_SQL_WLONGVARCHAR = 44,
    ZOV_SQL_BIT = 45,
    ZOV_SQL_BINARY = 46,
    ZOV_SQL_VARBINARY = 47,
    ZOV_SQL_LONGVARBINARY = 48,
    ZOV_SQL_NUMERIC = 49,
    ZOV_SQL_DECIMAL = 50,
    ZOV_SQL_STINYINT = 51,
    ZOV_SQL_UTINYINT = 52,
    ZOV_SQL_SSMALLINT = 53,
    ZOV_SQL_USMALLINT = 54,
    ZOV_SQL_SINTEGER = 55,
    ZOV_SQL_UINTEGER = 56,
    ZOV_SQL_SBIGINT = 57,
    ZOV_SQL_UBIGINT = 58,
    ZOV_SQL_REAL = 59,
    ZOV_SQL_FLOAT = 60,
    ZOV_SQL_DOUBLE = 61,
    ZOV_SQL_TYPE_DATE = 62,
    ZOV_SQL_TYPE_TIME = 63,
    ZOV_SQL_TYPE_TIMESTAMP = 64,
    ZOV_SQL_INTERVAL_DAY = 65,
    ZOV_SQL_INTERVAL_DAY_TO_HOUR = 66,
    ZOV_SQL_INTERVAL_DAY_TO_MINUTE = 67,
    ZOV_SQL_INTERVAL_DAY_TO_SECOND = 68,
    ZOV_SQL_INTERVAL_HOUR = 69,
    ZOV_SQL_INTERVAL_HOUR_TO_MINUTE = 70,
    ZOV_SQL_INTERVAL_HOUR_TO_SECOND = 71,
    ZOV_SQL_INTERVAL_MINUTE = 72,
    ZOV_SQL_INTERVAL_MINUTE_TO_SECOND = 73,
    ZOV_SQL_INTERVAL_MONTH = 74,
    ZOV_SQL_INTERVAL_SECOND = 75,
    ZOV_SQL_INTERVAL_YEAR = 76,
    ZOV_SQL_INTERVAL_YEAR_TO_MONTH = 77,
    ZOV_SQL_GUID = 78,
    ZOV_SQL_NOTYPE = 79 // driver-defined SQL types, and unmapped codes in the code maps
};

// The last C type code; every code above it is an SQL type.
constexpr int32_t ZOV_LAST_C_TYPE = ZOV_C_NOTYPE;
// The number of codes 0 to 78 that the converter tables are indexed by.
constexpr int32_t ZOV_TYPE_COUNT = ZOV_SQL_NOTYPE;

// Whether an SQL value allocates its own buffer or points at one owned by someone else. Any
// non-zero value counts as attached.
enum ZOVBufferOwnership : int32_t
{
    ZOV_BUFFER_OWNED = 0,
    ZOV_BUFFER_ATTACHED = 1
};

// The kind of outcome of one value conversion.
enum TypeConversionState : int32_t
{
    CONV_LOGIC_ERROR = 0,
    CONV_INVALID_DATETIME_FORMAT = 1,
    CONV_INVALID_DATETIME_VALUE = 2,
    CONV_DATETIME_FIELD_OVERFLOW = 3,
    CONV_INVALID_DATA = 4,
    CONV_NUMERIC_OUT_OF_RANGE = 5,
    CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION = 6,
    CONV_STRING_TRUNCATION = 7,
    CONV_STRING_TRUNCATION_ERR = 8,
    CONV_FRACTIONAL_TRUNCATION = 9,
    CONV_INTERVAL_FIELD_OVERFLOW = 10,
    CONV_INVALID_CHAR_VAL_FOR_CAST = 11,
    CONV_OUT_OF_MEMORY = 12,
    CONV_INDICATOR_VAR_NOT_SUPPLIED = 13,
    CONV_RETRIEVAL_ERROR = 14,
    CONV_CUSTOM_SQLSTATE = 15
};

// Which way a numeric or interval value left the target's range.
enum TypeConversionOverflowSpecifier : int32_t
{
    CONV_OVERFLOW_TOO_LARGE = 0,
    CONV_OVERFLOW_TOO_SMALL = 1,
    CONV_OVERFLOW_INVALID = 2 // no direction
};

// Which way a dropped fraction moved the value.
enum TypeConversionFractionalTruncationSpecifier : int32_t
{
    CONV_FRACTION_ROUNDED_UP = 0,
    CONV_FRACTION_ROUNDED_DOWN = 1,
    CONV_FRACTION_INVALID = 2
};

} // namespace Support
} // namespace Varav

#endif
