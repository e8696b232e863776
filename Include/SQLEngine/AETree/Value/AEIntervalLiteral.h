// An interval literal of an SQL statement: its kind, its text as the parser gave it (sign
// included), and the interval type with the leading and fractional-seconds precisions written.
// It is coercible: it takes the collation of what it is compared with.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEINTERVALLITERAL_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEINTERVALLITERAL_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/Parser/PSLiteralType.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AEIntervalLiteral final : public AETerminalExprT<AEValueExpr>
{
public:
    // An empty text or a kind that is not an interval's throws SEInvalidArgumentException; a
    // precision above 9 throws the type metadata's error.
    AEIntervalLiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value,
                      uint32_t in_leadingPrecision, uint32_t in_fractionalPrecision);

    AEIntervalLiteral(const AEIntervalLiteral& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEIntervalLiteral(*this); }
    AENodeType GetNodeType() const override { return AE_NT_INTERVAL_LITERAL; }

    // "AEIntervalLiteral: ", the text, "; " and the kind's name.
    Support::varav_wstring GetLogString() const override;

    // The same kind and exactly the same text; the precisions are not compared.
    bool IsEqual(const AENode* in_other) const override;

    // The column size of the interval type with its precisions.
    uint32_t GetColumnSize() override;

    AEIntervalLiteral* GetAsIntervalLiteral() override { return this; }
    const AEIntervalLiteral* GetAsIntervalLiteral() const override { return this; }

    PSLiteralType GetLiteralType() const { return m_literalType; }
    const Support::varav_wstring& GetLiteralValue() const { return m_value; }

private:
    AEIntervalLiteral& operator=(const AEIntervalLiteral&) = delete;

    PSLiteralType m_literalType;
    Support::varav_wstring m_value;
};

} // namespace SQLEngine
} // namespace Varav

#endif
