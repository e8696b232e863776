// The base of the set operations, which combine the rows of two relations with equally many
// columns: UNION, EXCEPT and INTERSECT, each with or without ALL (keep duplicate rows).
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AESETOPERATION_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AESETOPERATION_H

#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AESetOperation : public AEBinaryRelationalExpr
{
public:
    bool IsAllOptPresent() const { return m_isAllOptPresent; }
    void SetAllOptPresent(bool in_isAllOptPresent) { m_isAllOptPresent = in_isAllOptPresent; }

    // Two set operations are alike only with the same kind and ALL option.
    bool IsEqual(const AENode* in_other) const override;

    // Both operands produce rows for the same output positions: the mark goes to column i of
    // the left operand, then of the right one. An empty operand slot throws
    // AEInvalidAetException.
    void SetDataNeeded(uint16_t in_column, bool in_isNeeded) override;

protected:
    // Takes both operands over (a null one throws SEInvalidArgumentException).
    AESetOperation(Support::AutoPtr<AERelationalExpr> in_left, Support::AutoPtr<AERelationalExpr> in_right,
                   bool in_isAllOptPresent);

    // Clones both operands and copies the ALL option.
    AESetOperation(const AESetOperation& in_other);

    // The left operand; an empty slot throws AEInvalidAetException naming the given source.
    AERelationalExpr* GetPresentLeftOperand(const char* in_sourcePath) const;

    // The relation whose columns an EXCEPT or INTERSECT shows: its left operand, or through
    // further EXCEPTs and INTERSECTs on the left (walked in a loop), the first relation that is
    // neither.
    AERelationalExpr* GetLeftColumnSource(const char* in_sourcePath) const;

    // A union, except or intersect.
    static bool IsSetOperationNode(const AERelationalExpr* in_node);

private:
    AESetOperation& operator=(const AESetOperation&) = delete;

    bool m_isAllOptPresent;
};

} // namespace SQLEngine
} // namespace Varav

#endif
