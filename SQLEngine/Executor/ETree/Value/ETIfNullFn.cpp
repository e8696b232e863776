/*
 * Returns the first argument unless it is NULL, and the second one otherwise. The first argument
 * is wrapped in a caching node, so that the NULL test and the retrieval into the caller's request
 * can share one evaluation.
 */
#include "SQLEngine/Executor/ETree/Value/ETIfNullFn.h"

#include "SQLEngine/Executor/ETree/Value/ETCachedValueExpr.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETIfNullFn::ETIfNullFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<unsigned char, unsigned char>(in_metadata, std::move(in_arguments)), m_first(nullptr)
{
    // m_first is a plain pointer for the calls on the cache; m_firstHolder holds the same node and
    // keeps it alive.
    m_first = new ETCachedValueExpr(SharedPtr<ETValueExpr>(m_arguments->GetItem(0)));
    m_firstHolder = SharedPtr<ETValueExpr>(m_first);
}

ETIfNullFn::~ETIfNullFn()
{
    ReleaseChild(m_firstHolder);
}

varav_wstring ETIfNullFn::GetLogString() const
{
    return varav_wstring(L"ETIfNullFn");
}

void ETIfNullFn::Reset()
{
    m_first->ClearCache();
    ETBinaryFnT<unsigned char, unsigned char>::Reset();
}

bool ETIfNullFn::RetrieveData(ETDataRequest& io_request)
{
    // The first argument's value of this evaluation, for the test and the value alike.
    m_first->ClearCache();
    if (RetrieveArgument(m_first, m_argRequest1))
    {
        // The second argument is evaluated on this path only.
        return m_argExpr2->RetrieveData(io_request);
    }
    return m_first->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
