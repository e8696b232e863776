/*
 * The leaf node for a condition that is simply true; it offers visitors and the log its own
 * identity.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanTrue.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

ETBooleanTrue::~ETBooleanTrue() {}

void ETBooleanTrue::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitBooleanTrue(this);
}

Support::varav_wstring ETBooleanTrue::GetLogString() const
{
    return Support::varav_wstring("ETBooleanTrue");
}

ETNode* ETBooleanTrue::GetChild(uint32_t) const
{
    // A leaf has no children, so any index is refused with an exception, which is why no value is
    // returned.
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Boolean/ETBooleanTrue");
}

} // namespace SQLEngine
} // namespace Varav
