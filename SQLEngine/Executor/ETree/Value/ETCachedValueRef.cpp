/*
 * Lets another place in the tree read a value held by an ETCachedValueExpr, so that readers of the
 * same value share one cache. The reference does not own the cached node, which therefore has to
 * outlive it.
 */
#include "SQLEngine/Executor/ETree/Value/ETCachedValueRef.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETCachedValueExpr.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCachedValueRef::ETCachedValueRef(ETCachedValueExpr* in_cached) : m_cached(in_cached)
{
    if (nullptr == m_cached)
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETCachedValueRef");
    }
}

ETCachedValueRef::~ETCachedValueRef() {}

void ETCachedValueRef::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCachedValueRef(this);
}

// This node is a leaf: it refuses every index and does not present the cached node as its child.
ETNode* ETCachedValueRef::GetChild(uint32_t) const
{
    SETHROW_INVALID_ARG_IN("ETree/Value/ETCachedValueRef");
}

varav_wstring ETCachedValueRef::GetLogString() const
{
    return varav_wstring(L"ETCachedValueRef");
}

bool ETCachedValueRef::IsOpen() const
{
    // Open as long as it exists: whether the value is open its holder answers, once.
    return true;
}

bool ETCachedValueRef::RetrieveData(ETDataRequest& io_request)
{
    // Checked for each read, since the cached node may evaluate a whole operand tree below this
    // call.
    CheckStackLeftPerRow();
    return m_cached->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
