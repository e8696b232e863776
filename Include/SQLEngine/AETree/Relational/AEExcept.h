// EXCEPT and EXCEPT ALL: the left operand's rows that the right operand does not have. Its
// output columns are the left operand's own.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEEXCEPT_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEEXCEPT_H

#include "SQLEngine/AETree/Relational/AESetOperation.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AEExcept final : public AESetOperation
{
public:
    // Takes both operands over (a null one throws SEInvalidArgumentException).
    AEExcept(Support::AutoPtr<AERelationalExpr> in_left, Support::AutoPtr<AERelationalExpr> in_right,
             bool in_isAllOptPresent);

    AEExcept(const AEExcept& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEExcept(*this); }
    AENodeType GetNodeType() const override { return AE_NT_EXCEPT; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEExcept"); }

    AEExcept* GetAsExcept() override { return this; }
    const AEExcept* GetAsExcept() const override { return this; }

    // The left operand's columns; past the end SEInvalidArgumentException, an empty left slot
    // AEInvalidAetException.
    uint16_t GetColumnCount() const override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;

private:
    AEExcept& operator=(const AEExcept&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
