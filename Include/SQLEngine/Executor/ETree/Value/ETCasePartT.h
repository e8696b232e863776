// What the CASE nodes share: a value node of two parts, child 0 the first part (the when list,
// or a clause's condition or WHEN value) and any other index the second (the ELSE, or a
// clause's result). Open, Close and Reset go to the first part, then the second; IsOpen asks
// the first (every item of a when list), then the second. The classes built on it name
// themselves (log string, node type, visitor hook) and release their parts in their
// destructors. Instantiated once, in ETCasePartT.cpp, for the three kinds of first part.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCASEPARTT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCASEPARTT_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETBooleanExpr;
class ETValueList;

template <class FirstT> class ETCasePartT : public ETValueExpr
{
public:
    uint32_t GetChildCount() const override { return 2; }
    // 0: the first part; any other index: the second.
    ETNode* GetChild(uint32_t in_index) const override;

    void Open() override;
    void Close() override;
    void Reset() override;
    bool IsOpen() const override;

protected:
    ETCasePartT(FirstT&& in_first, Support::SharedPtr<ETValueExpr> in_second);

    ~ETCasePartT() override;

    FirstT m_first;
    Support::SharedPtr<ETValueExpr> m_second;
};

extern template class ETCasePartT<Support::AutoPtr<ETValueList>>;
extern template class ETCasePartT<Support::AutoPtr<ETBooleanExpr>>;
extern template class ETCasePartT<Support::SharedPtr<ETValueExpr>>;

} // namespace SQLEngine
} // namespace Varav

#endif
