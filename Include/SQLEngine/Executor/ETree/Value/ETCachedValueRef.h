// Reads, for a second place that needs it, the value an ETCachedValueExpr keeps: the comparison
// of a NULLIF or of a simple CASE beside the value itself.
// It answers RetrieveData from the cached node and leaves opening, closing, resetting and the
// question whether it is open to the holder of that node; having no children, it keeps walks over
// the tree from meeting the value twice, so a value nested in such places is opened and walked
// once per level, not once per path.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCACHEDVALUEREF_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCACHEDVALUEREF_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETCachedValueExpr;

class ETCachedValueRef : public ETValueExpr
{
public:
    // The cached node is not owned and must outlive the reference; null is refused
    // (InvalidArgument).
    explicit ETCachedValueRef(ETCachedValueExpr* in_cached);

    ~ETCachedValueRef() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CACHED_VALUE_EXPR; }
    uint32_t GetChildCount() const override { return 0; }
    // No child: any index is refused (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // Nothing: the cached node's holder opens, closes and resets it, and answers whether it is
    // open; the reference itself is always open.
    void Open() override {}
    void Close() override {}
    void Reset() override {}
    bool IsOpen() const override;

    // The cached node's answer, through its cache.
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    ETCachedValueExpr* m_cached;
};

} // namespace SQLEngine
} // namespace Varav

#endif
