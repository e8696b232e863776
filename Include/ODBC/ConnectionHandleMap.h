// The handle map of the connections.
#ifndef VARAV_ODBC_CONNECTIONHANDLEMAP_H
#define VARAV_ODBC_CONNECTIONHANDLEMAP_H

#include "ODBC/HandleMap.h"

namespace Varav
{
namespace ODBC
{

class Connection;

class ConnectionHandleMap : public HandleMap<Connection>
{
public:
    explicit ConnectionHandleMap(HandleGenerator& in_generator) : HandleMap<Connection>(in_generator) {}

    // Issues a value for the object and registers it.
    SQLHANDLE AddConnection(Connection* in_object) { return AddGenerated(in_object); }

    // Unregisters the object's value and gives it back for reuse.
    void RemoveConnection(SQLHANDLE in_handle) { RemoveHandle(in_handle); }

    // The object, or null when the value is not one of this map's.
    Connection* MapConnectionHandle(SQLHANDLE in_handle) { return Lookup(in_handle); }
};

} // namespace ODBC
} // namespace Varav

#endif
