/*
 * Holds the shared base behaviour of value expressions: release by reference count, and downcast
 * accessors that refuse by default.
 */
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETValueExpr::~ETValueExpr() {}

// The count drops on the owner thread only. The last release deletes the node, so the caller must
// not touch it afterwards.
void ETValueExpr::Release()
{
    AssertOwnerThread();
    if (0 == --m_refCount)
    {
        delete this;
    }
}

ETParameter* ETValueExpr::GetAsParameter()
{
    SETHROW_INVALID_OPR_IN("GetAsParameter", "./Include/ETree/ETValueExpr");
}

const ETParameter* ETValueExpr::GetAsParameter() const
{
    SETHROW_INVALID_OPR_IN("GetAsParameter", "./Include/ETree/ETValueExpr");
}

ETColumnRef* ETValueExpr::GetAsColumnRef()
{
    SETHROW_INVALID_OPR_IN("GetAsColumnRef", "./Include/ETree/ETValueExpr");
}

const ETColumnRef* ETValueExpr::GetAsColumnRef() const
{
    SETHROW_INVALID_OPR_IN("GetAsColumnRef", "./Include/ETree/ETValueExpr");
}

} // namespace SQLEngine
} // namespace Varav
