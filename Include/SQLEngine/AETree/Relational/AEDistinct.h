// Duplicate removal (SELECT DISTINCT): the rows of its input, each once. Child 0 is the input;
// the output columns are the input's.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEDISTINCT_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEDISTINCT_H

#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEDistinct final : public AEUnaryRelationalExpr
{
public:
    // Takes the input over (a null one throws SEInvalidArgumentException).
    explicit AEDistinct(Support::AutoPtr<AERelationalExpr> in_input);

    // Clones the input, with the copy as its parent.
    AEDistinct(const AEDistinct& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEDistinct(*this); }
    AENodeType GetNodeType() const override { return AE_NT_DISTINCT; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEDistinct"); }

    AEDistinct* GetAsDistinct() override { return this; }
    const AEDistinct* GetAsDistinct() const override { return this; }

    // The input's columns; without an input AEInvalidAetException.
    uint16_t GetColumnCount() const override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;

private:
    AEDistinct& operator=(const AEDistinct&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
