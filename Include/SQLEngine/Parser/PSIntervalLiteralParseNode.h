// An interval literal: its value text, its kind (the interval kinds of PSLiteralType) and its precisions.
#ifndef VARAV_SQLENGINE_PARSER_PSINTERVALLITERALPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSINTERVALLITERALPARSENODE_H

#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

// Unlike the interval data type node, this one is given its text when it is made and declares no
// operation to rebuild it from the kind and precisions.
class PSIntervalLiteralParseNode : public PSParseNode
{
public:
    PSIntervalLiteralParseNode(PSLiteralType in_kind, const Support::varav_wstring& in_text,
                               uint32_t in_leadingPrecision, uint32_t in_fractionalPrecision);
    ~PSIntervalLiteralParseNode() override;

    // Differs from PS_DT_LITERAL, so a test for plain literals alone does not match an interval
    // literal.
    PSDataType GetDataType() const override { return PS_DT_INTERVAL_LITERAL; }
    void AcceptVisitor(IParseTreeVisitor& in_visitor) override;
    PSLiteralType GetLiteralType() const override { return m_kind; }
    Support::varav_wstring GetLogString() const override;
    PSParseNode* Clone() const override;

    // The two precisions are not declared as overrides, unlike the kind, so read them through this
    // class.
    uint32_t GetLeadingFieldPrecision() const { return m_leadingPrecision; }
    uint32_t GetFractionalSecondsPrecision() const { return m_fractionalPrecision; }

private:
    // Private and without a setter, like both precisions.
    PSLiteralType m_kind;
    uint32_t m_leadingPrecision;
    uint32_t m_fractionalPrecision;
};

} // namespace SQLEngine
} // namespace Varav

#endif
