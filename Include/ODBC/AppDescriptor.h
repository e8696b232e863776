// A descriptor that the application allocated itself on a connection.
#ifndef VARAV_ODBC_APPDESCRIPTOR_H
#define VARAV_ODBC_APPDESCRIPTOR_H

#include "ODBC/Descriptor.h"

namespace Varav
{
namespace ODBC
{

class AppDescriptor : public Descriptor
{
public:
    AppDescriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion)
        : Descriptor(in_connection, in_handle, in_odbcVersion)
    {
    }
};

} // namespace ODBC
} // namespace Varav

#endif
