// The NULL literal: a one-character wide string type, coercible to any collation.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AENULL_H
#define VARAV_SQLENGINE_AETREE_VALUE_AENULL_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AENull final : public AETerminalExprT<AEValueExpr>
{
public:
    AENull();

    AENull(const AENull& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AENull(*this); }
    AENodeType GetNodeType() const override { return AE_NT_NULL; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AENull"); }
};

} // namespace SQLEngine
} // namespace Varav

#endif
