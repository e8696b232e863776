// The condition that always holds: the ON of a cross join, the WHERE of a DELETE or UPDATE
// without one.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AEBOOLEANTRUE_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AEBOOLEANTRUE_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanTrue : public AETerminalExprT<AEBooleanExpr>
{
public:
    AEBooleanTrue() {}

    AEBooleanTrue(const AEBooleanTrue& in_other) : AETerminalExprT<AEBooleanExpr>(in_other) {}

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_BOOLEAN_TRUE; }
    Support::varav_wstring GetLogString() const override;

    AEBooleanTrue* GetAsBooleanTrue() override { return this; }
    const AEBooleanTrue* GetAsBooleanTrue() const override { return this; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
