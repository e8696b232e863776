/*
 * A descriptor that the application allocates itself and that statements may share. Statements
 * register as listeners, and the destructor tells each one still registered that the descriptor is
 * going away, so that none keeps a pointer to it.
 */
#include "ODBC/ExplicitAppDescriptor.h"

#include "ODBC/IDescriptorListener.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

ExplicitAppDescriptor::ExplicitAppDescriptor(Connection& in_connection, SQLHANDLE in_handle,
                                             SQLUINTEGER in_odbcVersion)
    : AppDescriptor(in_connection, in_handle, in_odbcVersion, true)
{
    m_header.allocType = SQL_DESC_ALLOC_USER;
}

ExplicitAppDescriptor::~ExplicitAppDescriptor()
{
    // Each statement unregisters while it is told, so the set is walked through a copy.
    std::vector<IDescriptorListener*> listeners;
    {
        // The lock covers the copy alone: the calls below lead back into UnregisterListener and
        // run the statements' own code.
        CriticalSectionGuard guard(GetLock());
        listeners.assign(m_listeners.begin(), m_listeners.end());
    }
    for (IDescriptorListener* listener : listeners)
    {
        listener->DropDescriptor(this);
    }
}

void ExplicitAppDescriptor::RegisterListener(IDescriptorListener* in_listener)
{
    CriticalSectionGuard guard(GetLock());
    m_listeners.insert(in_listener);
}

void ExplicitAppDescriptor::UnregisterListener(IDescriptorListener* in_listener)
{
    CriticalSectionGuard guard(GetLock());
    // Erasing a listener that is not registered does nothing.
    m_listeners.erase(in_listener);
}

} // namespace ODBC
} // namespace Varav
