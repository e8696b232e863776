/*
 * Routes reads and writes of connection attributes to the connection's own SQLGetConnectAttr and
 * SQLSetConnectAttr and turns an SQL_ERROR return into an ErrorException; a change notice takes
 * the same path as a direct set.
 */
#include "ODBC/ConnectionAttributes.h"

#include "ODBC/Connection.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

#include <string>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

ConnectionAttributes::ConnectionAttributes(Connection& in_connection, IWarningListener* in_warningListener)
    : Attributes(in_warningListener), m_connection(in_connection)
{
}

void ConnectionAttributes::AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value,
                                            SQLINTEGER in_length)
{
    SetAttribute(in_attribute, in_value, in_length);
}

void ConnectionAttributes::GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value,
                                        SQLINTEGER in_bufferLength, SQLINTEGER* out_length)
{
    // Only SQL_ERROR becomes an exception. A success with info returns normally, so a caller that
    // cares about a cut text compares out_length with in_bufferLength.
    const SQLRETURN result = m_connection.SQLGetConnectAttr(
        in_attribute, varav_wstring::s_driverManagerEncoding, out_value, in_bufferLength, out_length);
    if (SQL_ERROR == result)
    {
        throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, 1, varav_wstring("InvalidAttrIdent"),
                             std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_attribute))));
    }
}

void ConnectionAttributes::SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length)
{
    // The one text attribute arrives as the driver manager's wide text of in_length bytes; the
    // others carry their value in the pointer itself.
    AutoPtr<AttributeData> text((SQL_ATTR_CURRENT_CATALOG == in_attribute)
                                    ? MakeNewAttrData(in_value, ATTR_WSTRING, in_length)
                                    : nullptr);
    // The converted text stays owned by the local AutoPtr, so the pointer handed over is good only
    // for this call. For the other attributes it is null and in_value alone counts.
    const SQLRETURN result = m_connection.SQLSetConnectAttr(in_attribute, in_value,
                                                            text.Get() ? &text->GetWStringValue() : nullptr);
    if (SQL_ERROR == result)
    {
        // The attribute number is the message's one parameter: attribute 30002 gives "30002".
        throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, 1, varav_wstring("InvalidAttrIdent"),
                             std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_attribute))));
    }
}

} // namespace ODBC
} // namespace Varav
