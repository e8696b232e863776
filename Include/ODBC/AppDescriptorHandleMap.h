// The handle map of the application descriptors that applications allocate themselves.
#ifndef VARAV_ODBC_APPDESCRIPTORHANDLEMAP_H
#define VARAV_ODBC_APPDESCRIPTORHANDLEMAP_H

#include "ODBC/HandleMap.h"

namespace Varav
{
namespace ODBC
{

class AppDescriptor;

class AppDescriptorHandleMap : public HandleMap<AppDescriptor>
{
public:
    explicit AppDescriptorHandleMap(HandleGenerator& in_generator) : HandleMap<AppDescriptor>(in_generator) {}

    // A value for a new object, registered later with AddDescriptor.
    SQLHANDLE GenerateDescriptorHandle() { return Generate(); }

    void AddDescriptor(SQLHANDLE in_handle, AppDescriptor* in_object) { Add(in_handle, in_object); }

    // Unregisters the object's value and gives it back for reuse.
    void RemoveDescriptor(SQLHANDLE in_handle) { RemoveHandle(in_handle); }

    // The object, or null when the value is not one of this map's.
    AppDescriptor* MapDescriptorHandle(SQLHANDLE in_handle) { return Lookup(in_handle); }
};

} // namespace ODBC
} // namespace Varav

#endif
