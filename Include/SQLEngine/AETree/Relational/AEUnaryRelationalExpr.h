// The base of the relational operators with one input, child 0: aggregation, DISTINCT,
// projection, selection, TOP and the sorts. Which of the input's columns are needed is passed on
// to the input unchanged.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEUNARYRELATIONALEXPR_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEUNARYRELATIONALEXPR_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEValueList;

class AEUnaryRelationalExpr : public AEUnaryExprT<AERelationalExpr, AERelationalExpr>
{
public:
    bool IsUnaryRelationalExpr() const override { return true; }
    AEUnaryRelationalExpr* GetAsUnaryRelationalExpr() override { return this; }
    const AEUnaryRelationalExpr* GetAsUnaryRelationalExpr() const override { return this; }

    // Passed on to the input; an empty input slot throws SEInvalidOperationException.
    void SetDataNeeded(uint16_t in_column, bool in_isNeeded) override;

protected:
    // Takes the input over (a null one throws SEInvalidArgumentException).
    explicit AEUnaryRelationalExpr(Support::AutoPtr<AERelationalExpr> in_input);

    // Clones the input, with the copy as its parent.
    AEUnaryRelationalExpr(const AEUnaryRelationalExpr& in_other);

    // For a node whose output columns are computed values: marks as needed every column of a
    // relation that the value reads (column references, and proxies through the column they
    // stand for), wherever it lies below the value.
    static void SetDataNeededOfValue(AENode* in_value);

    // The number of output columns of a node whose columns are the values of the list: a list
    // with more values than column numbers can tell apart (65535) is refused with
    // "MaxColumnsInSelectExceeded" (42000) instead of having its numbers wrap.
    static uint16_t CountValueColumns(const AEValueList& in_values);

    // Chains of such nodes can be as long as a statement nests, so they are followed in a loop,
    // not by each node asking its input.
    // The relation below the node and below every selection, duplicate removal and TOP under it,
    // whose columns those nodes pass through; null when one of them has no input.
    AERelationalExpr* FindColumnSource() const;
    // The relation below the node and below every selection and projection under it, whose
    // indexes those nodes pass through; null when one of them has no input.
    AERelationalExpr* FindIndexSource() const;
};

} // namespace SQLEngine
} // namespace Varav

#endif
