// An INTERVAL data type; its text is rebuilt from the kind and the precisions, and parses back to the same
// node.
#ifndef VARAV_SQLENGINE_PARSER_PSINTERVALDATATYPEPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSINTERVALDATATYPEPARSENODE_H

#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

class PSIntervalDataTypeParseNode : public PSParseNode
{
public:
    PSIntervalDataTypeParseNode(PSIntervalDataType in_kind, uint32_t in_leadingPrecision,
                                uint32_t in_fractionalPrecision);
    PSIntervalDataTypeParseNode(const PSIntervalDataTypeParseNode& in_other);
    ~PSIntervalDataTypeParseNode() override;

    PSDataType GetDataType() const override { return PS_DT_INTERVAL_DATATYPE; }
    void AcceptVisitor(IParseTreeVisitor& in_visitor) override;
    PSIntervalDataType GetIntervalDataType() const override { return m_kind; }
    Support::varav_wstring GetLogString() const override;
    PSParseNode* Clone() const override;

    uint32_t GetLeadingFieldPrecision() const { return m_leadingPrecision; }
    uint32_t GetFractionalSecondsPrecision() const { return m_fractionalPrecision; }

    // The ODBC SQL type code of the kind (101 to 113); a kind outside the enumeration throws.
    int16_t GetSqlType() const;

    // Rebuilds the node text from the kind and the precisions.
    void UpdateString();

private:
    PSIntervalDataType m_kind;
    uint32_t m_leadingPrecision;
    uint32_t m_fractionalPrecision;
};

} // namespace SQLEngine
} // namespace Varav

#endif
