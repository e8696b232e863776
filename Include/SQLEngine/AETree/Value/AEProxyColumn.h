// A stand-in for a value of another query scope: it keeps the query scope given to it and
// reports it as the scope the value belongs to.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEPROXYCOLUMN_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEPROXYCOLUMN_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;

class AEProxyColumn final : public AETerminalExprT<AEValueExpr>
{
public:
    // A null scope throws SEInvalidArgumentException.
    explicit AEProxyColumn(AEQueryScope* in_queryScope);

    AEProxyColumn(const AEProxyColumn& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEProxyColumn(*this); }
    AENodeType GetNodeType() const override { return AE_NT_PROXY_COLUMN; }
    Support::varav_wstring GetLogString() const override;

    // Of the same scope.
    bool IsEqual(const AENode* in_other) const override;

    AEProxyColumn* GetAsProxyColumn() override { return this; }
    const AEProxyColumn* GetAsProxyColumn() const override { return this; }

    AEQueryScope* GetQueryScope() const { return m_queryScope; }

private:
    AEQueryScope* m_queryScope;
};

} // namespace SQLEngine
} // namespace Varav

#endif
