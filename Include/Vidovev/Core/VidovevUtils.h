// The one place that translates between the four names of a column or parameter type: the
// Vidovev type name the server reports, the Vidovev type code, the ODBC SQL type the driver
// exposes and the Avatica representation typed parameter values are sent under.
#ifndef VARAV_VIDOVEV_CORE_VIDOVEVUTILS_H
#define VARAV_VIDOVEV_CORE_VIDOVEVUTILS_H

#include "Support/AutoVector.h"
#include "Support/varav_wstring.h"
#include "Vidovev/Core/POAuthMech.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace DSI
{
class IResult;
} // namespace DSI

namespace Vidovev
{

class VidovevUtils
{
public:
    // Names match exactly; an unknown name fails with "POUnknownType" ("Vidovev", name).
    static int16_t GetVidovevTypeFromVidovevTypeName(const Support::varav_wstring& in_name);

    // With in_useUnicode, CHAR and VARCHAR become WCHAR and WVARCHAR.
    static int16_t GetSqlTypeFromVidovevType(int16_t in_vidovevType, bool in_useUnicode);

    static bool IsVidovevTypeUnsigned(int16_t in_vidovevType);

    // "UNKNOWN_TYPE" for an SQL type the server has no name for.
    static void GetVidovevTypeNameFromSqlType(int16_t in_sqlType, bool in_isUnsigned,
                                              Support::varav_wstring& out_name);

    static int16_t GetVidovevTypeFromSqlType(int16_t in_sqlType, bool in_isUnsigned);

    static void GetAvaticaRepresentationFromVidovevType(int16_t in_vidovevType,
                                                        std::string& out_representation);

    // The cached standard description of the SQL type, owned by the cache for the life of
    // the library.
    static Support::SqlTypeMetadata* GetSqlTypeMetadata(int16_t in_sqlType);

    // 0 no nulls, 1 nullable, anything else unknown (2).
    static int32_t GetNullable(uint32_t in_avaticaNullable);

    // A result has at most as many columns as an SQLSMALLINT counts (SQLNumResultCols,
    // SQL_DESC_COUNT): a signature of more raises "POTooManyResultColumns" (HY000) before any
    // column is made, rather than reading as another count.
    static const uint32_t MAX_RESULT_COLUMNS = 32767;
    static void CheckResultColumnCount(uint64_t in_count);

    // A statement has at most as many parameters as an SQLSMALLINT counts (SQLNumParams,
    // SQL_DESC_COUNT): a signature of more raises "POTooManyParameters" (HY000) before any
    // parameter is described, rather than reading as another count.
    static const uint32_t MAX_PARAMETERS = 32767;
    static void CheckParameterCount(uint64_t in_count);

    // Whether a precision and scale the server gave for a DECIMAL describe one: 1 to as many
    // digits as SQL_DESC_PRECISION (an SQLSMALLINT) holds, of which 0 to all after the point.
    // Others (0 for "unknown") describe no digits. More than 38 digits is a description
    // too: an application that reads such a column into an SQL_NUMERIC_STRUCT gets the values
    // that fit it and 22003 for the others, which it can read again as text.
    static const int32_t MAX_DECIMAL_PRECISION = 32767;
    static bool AreDecimalDigitsUsable(int32_t in_precision, int32_t in_scale);

    // The description of a DECIMAL whose server gives no usable digits (a DECIMAL declared
    // without them, say): the most digits SQL_DESC_PRECISION holds, half of them after the
    // point. Any scale an SQL_NUMERIC_STRUCT can state would cut the fraction of some value
    // (38,0 reads 12.5 as 12 with a warning that applications such as pyodbc hide); a scale past
    // 127 makes a read by the description into one fail with 22003 for every value, after
    // which an application reads the value as text, whole.
    static const int16_t UNDECLARED_DECIMAL_PRECISION = 32767;
    static const int16_t UNDECLARED_DECIMAL_SCALE = 16383;

    // Gives a DECIMAL or NUMERIC type the server's precision and scale when they are usable, the
    // undeclared ones above otherwise (display size and octet length follow them); other types
    // are left as they are.
    static void ApplyDecimalDigits(Support::SqlTypeMetadata& io_type, int32_t in_precision, int32_t in_scale);

    // Reads one cell of a server catalog result into a target whose integer width may
    // differ from the server column's.
    static bool RetrieveCatalogMetadata(DSI::IResult& in_result, uint16_t in_column, int32_t in_offset,
                                        int32_t in_maxSize, Support::SqlData& io_scratch,
                                        Support::SqlData& io_target);

    static uint16_t
    CreateColumnIndexToSqlTypeMetadata(DSI::IResult& in_result,
                                       Support::AutoVector<Support::SqlTypeMetadata>& io_metadata);

    static uint16_t CreateColumnIndexToSqlDataMap(DSI::IResult& in_result,
                                                  Support::AutoVector<Support::SqlTypeMetadata>& in_metadata,
                                                  Support::AutoVector<Support::SqlData>& io_data);

    static Support::varav_wstring GetAuthMechName(POAuthMech in_authMech);

    // A decimal number 0 to 3; anything else gives 0.
    static POAuthMech ConvertStringToAuthMech(const std::string& in_text);
    static POAuthMech ConvertStringToAuthMech(const Support::varav_wstring& in_text);

    static std::string ConvertAuthMechToString(POAuthMech in_authMech);
};

} // namespace Vidovev
} // namespace Varav

#endif
