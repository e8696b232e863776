// The handle map of the environments.
#ifndef VARAV_ODBC_ENVIRONMENTHANDLEMAP_H
#define VARAV_ODBC_ENVIRONMENTHANDLEMAP_H

#include "ODBC/HandleMap.h"

namespace Varav
{
namespace ODBC
{

class Environment;

class EnvironmentHandleMap : public HandleMap<Environment>
{
public:
    explicit EnvironmentHandleMap(HandleGenerator& in_generator) : HandleMap<Environment>(in_generator) {}

    // Issues a value for the object and registers it.
    SQLHANDLE AddEnvironment(Environment* in_object) { return AddGenerated(in_object); }

    // Unregisters the object's value and gives it back for reuse.
    void RemoveEnvironment(SQLHANDLE in_handle) { RemoveHandle(in_handle); }

    // The object, or null when the value is not one of this map's.
    Environment* MapEnvironmentHandle(SQLHANDLE in_handle) { return Lookup(in_handle); }
};

} // namespace ODBC
} // namespace Varav

#endif
