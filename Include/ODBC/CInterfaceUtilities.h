// Where text crosses the ODBC boundary on its way in: application text in the application's
// narrow encoding or the driver manager's wide encoding becomes a driver string, checked before
// anything is read.
#ifndef VARAV_ODBC_CINTERFACEUTILITIES_H
#define VARAV_ODBC_CINTERFACEUTILITIES_H

#include "Support/AutoArrayPtr.h"
#include "Support/varav_wstring.h"

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class CInterfaceUtilities
{
public:
    // Narrow text of in_length bytes, or up to its NUL for SQL_NTS. A null text is the null
    // string when its length is 0 or SQL_NTS; with a positive length it throws HY009 (nothing
    // is read). Any other negative length throws HY090.
    static Support::varav_wstring ReadNarrowText(const SQLCHAR* in_text, SQLINTEGER in_length);

    // Wide text in the driver manager's encoding: in_length counts code units, or bytes when
    // in_isLengthInBytes; SQL_NTS reads up to the zero code unit. Null and negative lengths as
    // for narrow text; a byte length that is not a whole number of code units throws HY090.
    static Support::varav_wstring ReadWideText(const SQLWCHAR* in_text, SQLINTEGER in_length,
                                               bool in_isLengthInBytes);

    // Keeps a copy of driver-manager wide text (in code units, or SQL_NTS) in io_storage, without
    // a terminator, reusing the storage when it has the same size; returns the length in code
    // units. Null text and lengths are checked as for ReadWideText.
    static SQLINTEGER CopySQLWCHARBufferFromDriverManager(const SQLWCHAR* in_text, SQLINTEGER in_length,
                                                          Support::AutoArrayPtr<unsigned char>& io_storage);

    // Hands stored driver-manager wide text of in_storedLength (code units, or bytes when
    // in_isLengthInBytes) to an application buffer of in_bufferLength in the same unit. When it
    // does not fit, as many whole characters as fit are copied (a surrogate pair or a UTF-8
    // sequence is never split), followed by the terminator when one is wanted, and
    // out_isTruncated is set. A null buffer receives nothing; a negative length throws HY090.
    static void CopySQLWCHARBufferToDriverManager(const Support::AutoArrayPtr<unsigned char>& in_storage,
                                                  SQLINTEGER in_storedLength, SQLPOINTER out_buffer,
                                                  SQLINTEGER in_bufferLength, bool in_isLengthInBytes,
                                                  bool& out_isTruncated, bool in_addTerminator);

    template <bool W> static Support::varav_wstring ReadText(const void* in_text, SQLINTEGER in_length)
    {
        return W ? ReadWideText(static_cast<const SQLWCHAR*>(in_text), in_length, false)
                 : ReadNarrowText(static_cast<const SQLCHAR*>(in_text), in_length);
    }
};

} // namespace ODBC
} // namespace Varav

#endif
