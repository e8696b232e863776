// A statement's own ARD or APD, allocated and freed with the statement.
#ifndef VARAV_ODBC_IMPLICITAPPDESCRIPTOR_H
#define VARAV_ODBC_IMPLICITAPPDESCRIPTOR_H

#include "ODBC/AppDescriptor.h"

namespace Varav
{
namespace ODBC
{

class ImplicitAppDescriptor : public AppDescriptor
{
public:
    ImplicitAppDescriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion,
                          bool in_hasBookmark)
        : AppDescriptor(in_connection, in_handle, in_odbcVersion, in_hasBookmark)
    {
    }
};

} // namespace ODBC
} // namespace Varav

#endif
