// A parameter marker: its number from 1 in statement order, or 65535 with the default flag for DEFAULT in a
// procedure call.
#ifndef VARAV_SQLENGINE_PARSER_PSPARAMETERPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSPARAMETERPARSENODE_H

#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

class PSParameterParseNode : public PSParseNode
{
public:
    PSParameterParseNode(uint16_t in_index, bool in_isDefaultValue);
    ~PSParameterParseNode() override;

    PSDataType GetDataType() const override { return PS_DT_PARAMETER; }
    void AcceptVisitor(IParseTreeVisitor& in_visitor) override;
    const Support::varav_wstring& ToString() const override;
    Support::varav_wstring GetLogString() const override;
    PSParseNode* Clone() const override;

    virtual uint16_t GetIndex() const { return m_index; }
    virtual bool IsDefaultValue() const { return m_isDefaultValue; }

private:
    uint16_t m_index;
    bool m_isDefaultValue;
};

} // namespace SQLEngine
} // namespace Varav

#endif
