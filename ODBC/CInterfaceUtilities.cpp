#include "ODBC/CInterfaceUtilities.h"

#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"

#include <cstring>
#include <limits>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// Checks a length and whether there is text to read; false for the null string.
bool CheckInput(const void* in_text, SQLINTEGER in_length)
{
    if ((in_length < 0) && (SQL_NTS != in_length))
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1, -1);
    }
    if (nullptr == in_text)
    {
        if (0 < in_length)
        {
            throw ErrorException(DIAG_INVALID_USE_OF_NULL_PTR, 3, L"InvalidNullParam", -1, -1);
        }
        return false;
    }
    return true;
}

} // namespace

varav_wstring CInterfaceUtilities::ReadNarrowText(const SQLCHAR* in_text, SQLINTEGER in_length)
{
    if (!CheckInput(in_text, in_length))
    {
        return varav_wstring();
    }
    const char* text = reinterpret_cast<const char*>(in_text);
    const size_t length = (SQL_NTS == in_length) ? std::strlen(text) : static_cast<size_t>(in_length);
    if (static_cast<size_t>(std::numeric_limits<int>::max()) < length)
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1, -1);
    }
    return varav_wstring(reinterpret_cast<const unsigned char*>(text), static_cast<int>(length),
                         varav_wstring::s_appCharEncoding);
}

varav_wstring CInterfaceUtilities::ReadWideText(const SQLWCHAR* in_text, SQLINTEGER in_length,
                                                bool in_isLengthInBytes)
{
    if (!CheckInput(in_text, in_length))
    {
        return varav_wstring();
    }
    const EncodingType encoding = varav_wstring::s_driverManagerEncoding;
    const size_t unit = EncodingInfo::GetNumBytesInCodeUnit(encoding);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_text);
    size_t byteLength = 0;
    if (SQL_NTS == in_length)
    {
        static const unsigned char ZERO[4] = {0, 0, 0, 0};
        while (0 != std::memcmp(bytes + byteLength, ZERO, unit))
        {
            byteLength += unit;
        }
    }
    else if (in_isLengthInBytes)
    {
        if (0 != (static_cast<size_t>(in_length) % unit))
        {
            throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1, -1);
        }
        byteLength = static_cast<size_t>(in_length);
    }
    else
    {
        byteLength = static_cast<size_t>(in_length) * unit;
    }
    if (static_cast<size_t>(std::numeric_limits<int>::max()) < byteLength)
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1, -1);
    }
    return varav_wstring(bytes, static_cast<int>(byteLength), encoding);
}

} // namespace ODBC
} // namespace Varav
