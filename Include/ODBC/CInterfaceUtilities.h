// Where text and handles cross the ODBC boundary on their way in: application text in the
// application's narrow encoding or the driver manager's wide encoding becomes a driver string
// (checked before anything is read), and a handle of any kind leads to its diagnostics.
#ifndef VARAV_ODBC_CINTERFACEUTILITIES_H
#define VARAV_ODBC_CINTERFACEUTILITIES_H

#include "Support/varav_wstring.h"

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class DiagManager;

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

    template <bool W> static Support::varav_wstring ReadText(const void* in_text, SQLINTEGER in_length)
    {
        return W ? ReadWideText(static_cast<const SQLWCHAR*>(in_text), in_length, false)
                 : ReadNarrowText(static_cast<const SQLCHAR*>(in_text), in_length);
    }

    // The diagnostics of a registered handle of the given kind, or null (nothing dereferenced).
    static DiagManager* GetDiagManager(SQLSMALLINT in_handleType, SQLHANDLE in_handle);
};

} // namespace ODBC
} // namespace Varav

#endif
