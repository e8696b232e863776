// A dynamic parameter (?) of an algebra tree: whether it stands for the DEFAULT value and the
// type it takes from its place in the tree.
#ifndef VARAV_SQLENGINE_AETREE_AEPARAMETER_H
#define VARAV_SQLENGINE_AETREE_AEPARAMETER_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEParameter : public AETerminalExprT<AEValueExpr>
{
public:
    explicit AEParameter(bool in_useDefaultValue = false);

    AEParameter(const AEParameter& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEParameter(*this); }
    AENodeType GetNodeType() const override { return AE_NT_PARAMETER; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEParameter"); }

    // The same DEFAULT flag.
    bool IsEqual(const AENode* in_other) const override;

    AEParameter* GetAsParameter() override { return this; }
    const AEParameter* GetAsParameter() const override { return this; }

    virtual bool UseDefaultValue() const { return m_useDefaultValue; }

private:
    bool m_useDefaultValue;
};

} // namespace SQLEngine
} // namespace Varav

#endif
