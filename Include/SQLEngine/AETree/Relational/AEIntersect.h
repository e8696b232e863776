// INTERSECT and INTERSECT ALL: the rows both operands have. Its output columns are the left
// operand's own. The SQL text the engine parses never yields one, but rewrites and data engines
// may build it, so it copies and passes on needed columns as EXCEPT does.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEINTERSECT_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEINTERSECT_H

#include "SQLEngine/AETree/Relational/AESetOperation.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AEIntersect final : public AESetOperation
{
public:
    // Takes both operands over (a null one throws SEInvalidArgumentException).
    AEIntersect(Support::AutoPtr<AERelationalExpr> in_left, Support::AutoPtr<AERelationalExpr> in_right,
                bool in_isAllOptPresent);

    AEIntersect(const AEIntersect& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEIntersect(*this); }
    AENodeType GetNodeType() const override { return AE_NT_INTERSECT; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEIntersect"); }

    AEIntersect* GetAsIntersect() override { return this; }
    const AEIntersect* GetAsIntersect() const override { return this; }

    // The left operand's columns; past the end SEInvalidArgumentException, an empty left slot
    // AEInvalidAetException.
    uint16_t GetColumnCount() const override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;

private:
    AEIntersect& operator=(const AEIntersect&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
