// The object behind a descriptor handle. It allocates, frees and carries its diagnostics; the
// descriptor operations are not carried out yet and answer HYC00.
#ifndef VARAV_ODBC_DESCRIPTOR_H
#define VARAV_ODBC_DESCRIPTOR_H

#include "ODBC/DiagManager.h"

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class Connection;

class Descriptor
{
public:
    Descriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion);
    virtual ~Descriptor();

    DiagManager& GetDiagManager() { return m_diagnostics; }
    Connection& GetParentConnection() const { return m_connection; }
    SQLHANDLE GetHandle() const { return m_handle; }

    // Every descriptor operation that is not built yet.
    SQLRETURN Refuse();

private:
    Connection& m_connection;
    SQLHANDLE m_handle;
    DiagManager m_diagnostics;
};

} // namespace ODBC
} // namespace Varav

#endif
