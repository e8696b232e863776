#include "ODBC/Descriptor.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "ODBC/FeatureRefusal.h"

namespace Varav
{
namespace ODBC
{

Descriptor::Descriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion)
    : m_connection(in_connection), m_handle(in_handle),
      m_diagnostics(DSI::DSIDriverSingleton::GetDSIDriver()->GetMessageSource())
{
    m_diagnostics.SetODBCVersion(in_odbcVersion);
}

Descriptor::~Descriptor() {}

SQLRETURN Descriptor::Refuse()
{
    return FeatureRefusal::Refuse(m_diagnostics);
}

} // namespace ODBC
} // namespace Varav
