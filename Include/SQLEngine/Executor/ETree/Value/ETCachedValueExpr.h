// A transparent wrapper that reads its operand's value once and answers repeated and partial
// requests from the kept copy until its owner clears the cache. The copy's value is made once and
// filled again at each read of the operand, so that a value read once per row costs no
// allocation per row. The simple CASE wraps its
// operand in one, so that the operand, compared with every WHEN value, is computed once per
// evaluation. Visitors never see the wrapper: it hands them the node it wraps.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCACHEDVALUEEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCACHEDVALUEEXPR_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETCachedValueExpr : public ETValueExpr
{
public:
    // Shares the operand.
    explicit ETCachedValueExpr(Support::SharedPtr<ETValueExpr> in_operand);

    ~ETCachedValueExpr() override;

    // Passes the visitor on to the operand.
    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CACHED_VALUE_EXPR; }
    uint32_t GetChildCount() const override { return 1; }
    // Only index 0, the operand (InvalidArgument otherwise).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // Passed to the operand; Open keeps the cache.
    void Open() override;
    void Close() override;
    bool IsOpen() const override;

    // Clears the cache, then resets the operand.
    void Reset() override;

    // The operand's answers: a wrapped parameter or column reference still answers as one.
    ETParameter* GetAsParameter() override;
    const ETParameter* GetAsParameter() const override;
    ETColumnRef* GetAsColumnRef() override;
    const ETColumnRef* GetAsColumnRef() const override;

    // Answers from the cache, reading the operand first when the cache does not hold the piece
    // asked for. True when more of the value remains.
    bool RetrieveData(ETDataRequest& io_request) override;

    // Marks the cache invalid: the next read asks the operand again.
    void ClearCache() { m_isCacheValid = false; }

    // Whether the cache must be read afresh for the piece the request asks for: it is invalid,
    // it holds a value of another type than the request's, the piece starts before the cached
    // one or reaches beyond it while the operand had more.
    bool NeedToRefreshCache(ETDataRequest& in_request);

    // Delivers the piece the request asks for from the cache; from an offset past the end of
    // the value, nothing (length 0) and no more data.
    bool RetrieveFromCache(ETDataRequest& io_request);

private:
    // Whether the cache's value is of the type in everything that shapes a value (code, kind,
    // sign, length, precision, scale, encoding), so that the operand may answer into it again.
    bool HoldsValuesOf(const Support::SqlTypeMetadata& in_type) const;

    ETDataRequest m_cache;
    bool m_isCacheValid;
    bool m_cachedHasMore;
    int32_t m_cachedOffset;
    Support::SharedPtr<ETValueExpr> m_operand;
};

} // namespace SQLEngine
} // namespace Varav

#endif
