// IFNULL(a, b): a unless it is NULL, else b; both arrive converted to the result type. b is
// evaluated only when a is NULL. Each piece of a long value first reads a whole, into a cache, to
// learn whether it is NULL, then gives the wanted piece of a from that cache or of b straight
// into the caller's request: a is computed once per evaluation, so IFNULL nested in its first
// argument costs what its text does.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETIFNULLFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETIFNULLFN_H

#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETCachedValueExpr;

class ETIfNullFn : public ETBinaryFnT<unsigned char, unsigned char>
{
public:
    ETIfNullFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
               Support::AutoPtr<ETValueList> in_arguments);

    ~ETIfNullFn() override;

    Support::varav_wstring GetLogString() const override;

    // Also forgets the cached first argument.
    void Reset() override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    // The first argument through a cache; the argument list still opens, closes and resets it.
    ETCachedValueExpr* m_first;
    Support::SharedPtr<ETValueExpr> m_firstHolder;
};

} // namespace SQLEngine
} // namespace Varav

#endif
