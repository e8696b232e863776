#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_TYPECONVERTER_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_TYPECONVERTER_H

// Renders one SQL value, given by its ODBC SQL type code and raw bytes, as text: for log lines,
// messages and the text forms other layers need of a value.

#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace Support
{

class SqlData;

class TypeConverter
{
public:
    // The value as narrow text in the application encoding; a null data pointer gives an empty
    // string. Character data is cut to min(in_length, in_maxLength) bytes, binary data is shown
    // as at most in_maxLength hexadecimal digits. Throws InvalidArgumentException for a type
    // without a text form here (intervals among them).
    static std::string ConvertToString(const void* in_data, short in_sqlType, unsigned int in_length,
                                       unsigned int in_maxLength, short in_precision, short in_scale,
                                       bool in_isUnsigned);

    // The same as text; a null data pointer gives the null string.
    static varav_wstring ConvertToWString(const void* in_data, short in_sqlType, unsigned int in_length,
                                          unsigned int in_maxLength, short in_precision, short in_scale,
                                          bool in_isUnsigned);

    // The value as UTF-8 bytes; a NULL or empty value gives an empty string.
    static void ConvertToUTF8String(SqlData* in_data, std::string& out_text);
};

} // namespace Support
} // namespace Varav

#endif
