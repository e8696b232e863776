// Turns one input parameter value, as the application bound it (a C buffer with its octet
// length and indicator), into the parameter's SQL value: decides NULL and default values,
// works out the byte length of the C value, sizes the SQL value and runs the C-to-SQL
// converter; text into text must be well formed in its encoding. Problems name the parameter set
// as row and the parameter as column.
#ifndef VARAV_ODBC_PARAMVALUECONVERTER_H
#define VARAV_ODBC_PARAMVALUECONVERTER_H

#include "Support/EncodingType.h"

#include <sql.h>

#include <cstdint>

namespace Varav
{
namespace Support
{
class ICToSqlConverter;
class IWarningListener;
class SqlCData;
class SqlData;
} // namespace Support

namespace ODBC
{

class DataParamSource;

class ParamValueConverter
{
public:
    // The byte length of a character or binary value, or SQL_NTS when it is NUL-terminated.
    // HY090 for a negative length other than SQL_NTS (data-at-execution lengths included),
    // and for a length or SQL_NTS with a null data pointer.
    static SQLLEN GetLengthOfSourceData(const void* in_data, const SQLLEN* in_length, int32_t in_setNumber,
                                        uint16_t in_paramNumber);

    // 22018 unless the bytes are well-formed text in the encoding: an application's text is
    // refused rather than stored changed.
    static void CheckWellFormedText(Support::EncodingType in_encoding, const void* in_data, SQLLEN in_length,
                                    int32_t in_setNumber, uint16_t in_paramNumber);

    // Converts the C value (already positioned on the set) into the SQL value. The two
    // pointers are the positioned octet length and indicator (they may be the same variable).
    // Returns false when the application asked for the parameter's default value
    // (SQL_DEFAULT_PARAM): nothing is converted then. A null data pointer is a NULL value only
    // with an indicator of SQL_NULL_DATA; with any other ordinary indicator the value would be
    // lost, so it is refused with HY009. 22018 for text into a character type that is not well
    // formed in its encoding; 22001 for more characters than a text parameter's declared length,
    // whatever the C type (bytes copied unchanged, a number written out), or more bytes than a
    // binary one's: a value is refused, never cut. The text of a fixed-size C value is the value
    // without the terminator its converter writes.
    static bool ConvertInputParamValue(const SQLLEN* in_octetLength, const SQLLEN* in_indicator,
                                       Support::SqlCData& io_cData, int32_t in_setNumber,
                                       uint16_t in_paramNumber, Support::SqlData& io_sqlData,
                                       Support::IWarningListener& in_diagnostics,
                                       Support::ICToSqlConverter& in_converter);

    // The same into a parameter source's value: a default value marks the source instead.
    static void ConvertInputParamValue(const SQLLEN* in_octetLength, const SQLLEN* in_indicator,
                                       Support::SqlCData& io_cData, int32_t in_setNumber,
                                       uint16_t in_paramNumber, DataParamSource& io_source,
                                       Support::IWarningListener& in_diagnostics,
                                       Support::ICToSqlConverter& in_converter);
};

} // namespace ODBC
} // namespace Varav

#endif
