// One row of a VALUES list: a relation of one row whose columns are the elements of a value
// list.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AETABLECONSTRUCTOR_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AETABLECONSTRUCTOR_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

namespace Varav
{
namespace SQLEngine
{

class AETableConstructor final : public AEUnaryExprT<AERelationalExpr, AEValueList>
{
public:
    // Takes the row over (a null one throws SEInvalidArgumentException).
    explicit AETableConstructor(Support::AutoPtr<AEValueList> in_row)
        : AEUnaryExprT<AERelationalExpr, AEValueList>(std::move(in_row))
    {
    }

    AETableConstructor(const AETableConstructor& in_other)
        : AEUnaryExprT<AERelationalExpr, AEValueList>(in_other)
    {
    }

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AETableConstructor(*this); }
    AENodeType GetNodeType() const override { return AE_NT_TABLE_CONSTRUCTOR; }
    Support::varav_wstring GetLogString() const override
    {
        return Support::varav_wstring("AETableConstructor");
    }

    AETableConstructor* GetAsTableConstructor() override { return this; }
    const AETableConstructor* GetAsTableConstructor() const override { return this; }

    uint16_t GetColumnCount() const override { return static_cast<uint16_t>(GetOperand()->GetChildCount()); }

    // Element i of the row; a position past the row throws SEInvalidArgumentException.
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    void SetDataNeeded(uint16_t, bool) override {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
