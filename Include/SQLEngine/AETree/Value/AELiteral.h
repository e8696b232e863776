// A literal value of an SQL statement: its kind as the parser read it, its text, and its type.
// It is coercible: it takes the collation of what it is compared with.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AELITERAL_H
#define VARAV_SQLENGINE_AETREE_VALUE_AELITERAL_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/Parser/PSLiteralType.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class AELiteral final : public AETerminalExprT<AEValueExpr>
{
public:
    // The node owns the type; a null type throws SEInvalidArgumentException.
    AELiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value,
              Support::AutoPtr<Support::SqlTypeMetadata> in_metadata);

    AELiteral(const AELiteral& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AELiteral(*this); }
    AENodeType GetNodeType() const override { return AE_NT_LITERAL; }
    Support::varav_wstring GetLogString() const override;

    // The same kind and the same text.
    bool IsEqual(const AENode* in_other) const override;

    AELiteral* GetAsLiteral() override { return this; }
    const AELiteral* GetAsLiteral() const override { return this; }

    PSLiteralType GetLiteralType() const { return m_literalType; }
    const Support::varav_wstring& GetLiteralValue() const { return m_value; }

private:
    PSLiteralType m_literalType;
    Support::varav_wstring m_value;
};

} // namespace SQLEngine
} // namespace Varav

#endif
