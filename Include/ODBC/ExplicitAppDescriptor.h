// An application descriptor that the application allocated on a connection and may give any
// statement of that connection as its ARD or APD. The statements using it are its listeners;
// when it goes away each of them returns to its own implicit descriptor.
#ifndef VARAV_ODBC_EXPLICITAPPDESCRIPTOR_H
#define VARAV_ODBC_EXPLICITAPPDESCRIPTOR_H

#include "ODBC/AppDescriptor.h"

#include <set>

namespace Varav
{
namespace ODBC
{

class ExplicitAppDescriptor : public AppDescriptor
{
public:
    ExplicitAppDescriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion);
    ~ExplicitAppDescriptor() override;

    bool IsExplicit() const override { return true; }
    // A statement registers once; a second registration of the same listener changes nothing.
    void RegisterListener(IDescriptorListener* in_listener) override;
    void UnregisterListener(IDescriptorListener* in_listener) override;

private:
    std::set<IDescriptorListener*> m_listeners;
};

} // namespace ODBC
} // namespace Varav

#endif
