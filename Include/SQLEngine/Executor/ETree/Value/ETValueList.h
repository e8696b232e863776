// An ordered list of value expressions: the output of a projection or aggregation, a row of a
// table constructor, the items of IN, the arguments of a function. Its owner opens, closes
// and resets all items and reads item i into a request.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUELIST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUELIST_H

#include "SQLEngine/Executor/ETree/ETNodeListT.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETValueList : public ETNodeListT<ETNode, ETValueExpr>
{
public:
    ETValueList() {}
    ~ETValueList() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_VALUE_LIST; }
    Support::varav_wstring GetLogString() const override;

    // Each item, first to last.
    void Open();
    void Close();
    void Reset();

    // Whether the item at the position is open (InvalidArgument past the last).
    bool IsOpen(uint32_t in_index);

    // Lets every item take in the current row (aggregates; other items ignore it).
    void UpdateItems();

    // The item at the position fills the request; true while more of its value remains. A
    // position past the last item is refused (InvalidArgument).
    bool RetrieveData(uint16_t in_index, ETDataRequest& io_request);

    // The item at the position, not handed over (InvalidArgument past the last).
    ETValueExpr* GetItem(uint32_t in_index);
};

} // namespace SQLEngine
} // namespace Varav

#endif
