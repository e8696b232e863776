// Writes a driver string into an application's SQLWCHAR output buffer the way every wide ODBC
// function that returns text must: in the driver manager's encoding, cut on a character
// boundary (never inside a surrogate pair) with a terminator, the full length reported, and a
// right-truncation warning when cut.
#ifndef VARAV_ODBC_VARAVWSTRINGHELPER_H
#define VARAV_ODBC_VARAVWSTRINGHELPER_H

#include "Support/varav_wstring.h"

#include <sql.h>

namespace Varav
{
namespace Support
{
class IWarningListener;
}

namespace ODBC
{

class VaravWStringHelper
{
public:
    // in_isLengthInChars: lengths count code units, else bytes. A null buffer only measures.
    // A negative buffer length throws HY090 before anything is written. The listener (may be
    // null) gets 01004 when the text was cut; out_isTruncated (may be null) tells the same.
    static void ExtractWStringForODBCReturnValue(const Support::varav_wstring& in_value,
                                                 bool in_isLengthInChars, SQLPOINTER out_buffer,
                                                 SQLINTEGER in_bufferLength, SQLINTEGER* out_length,
                                                 Support::IWarningListener* in_listener,
                                                 bool* out_isTruncated);

    // The form for SQLSMALLINT lengths: a full length above 32767 cannot be told in 16 bits and
    // is reported as 32767, with the text counted as cut.
    static void ExtractWStringForODBCReturnValue(const Support::varav_wstring& in_value,
                                                 bool in_isLengthInChars, SQLPOINTER out_buffer,
                                                 SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length,
                                                 Support::IWarningListener* in_listener,
                                                 bool* out_isTruncated);
};

} // namespace ODBC
} // namespace Varav

#endif
