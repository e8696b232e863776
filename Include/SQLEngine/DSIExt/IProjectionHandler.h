// A data engine's take-over of one projection that sits directly over one of its tables.
#ifndef VARAV_SQLENGINE_DSIEXT_IPROJECTIONHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_IPROJECTIONHANDLER_H

#include "SQLEngine/AETree/Relational/AETable.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEProject;

class IProjectionHandler
{
public:
    virtual ~IProjectionHandler() {}

    // A table that replaces the whole projection, or null: the projection stays (possibly over a
    // narrower table of the data engine that the handler has put under it).
    virtual Support::AutoPtr<AETable> Passdown(AEProject* in_project) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
