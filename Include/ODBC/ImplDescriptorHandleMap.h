// The handle map of the descriptors a statement allocates implicitly (its ARD, APD, IRD and IPD).
#ifndef VARAV_ODBC_IMPLDESCRIPTORHANDLEMAP_H
#define VARAV_ODBC_IMPLDESCRIPTORHANDLEMAP_H

#include "ODBC/HandleMap.h"

namespace Varav
{
namespace ODBC
{

class Descriptor;

class ImplDescriptorHandleMap : public HandleMap<Descriptor>
{
public:
    explicit ImplDescriptorHandleMap(HandleGenerator& in_generator) : HandleMap<Descriptor>(in_generator) {}

    // A value for a new object, registered later with AddDescriptor.
    SQLHANDLE GenerateDescriptorHandle() { return Generate(); }

    void AddDescriptor(SQLHANDLE in_handle, Descriptor* in_object) { Add(in_handle, in_object); }

    // Unregisters the object's value and gives it back for reuse.
    void RemoveDescriptor(SQLHANDLE in_handle) { RemoveHandle(in_handle); }

    // The object, or null when the value is not one of this map's.
    Descriptor* MapDescriptorHandle(SQLHANDLE in_handle) { return Lookup(in_handle); }
};

} // namespace ODBC
} // namespace Varav

#endif
