// A keyword recorded as a value (ALL, DISTINCT, ASC, NOT...), with the kind of the construct it belongs to.
#ifndef VARAV_SQLENGINE_PARSER_PSFLAGPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSFLAGPARSENODE_H

#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

class PSFlagParseNode : public PSParseNode
{
public:
    PSFlagParseNode(PSNonTerminalType in_contextType, PSFlagValue in_flag);
    ~PSFlagParseNode() override;

    PSDataType GetDataType() const override { return PS_DT_FLAG; }
    void AcceptVisitor(IParseTreeVisitor& in_visitor) override;
    PSFlagValue GetFlagValue() const override { return m_flag; }
    // The context type the flag was made with.
    PSNonTerminalType GetNonTerminalType() const override { return m_contextType; }
    // The keyword text; a flag without one throws.
    const Support::varav_wstring& ToString() const override;
    Support::varav_wstring GetLogString() const override;
    PSParseNode* Clone() const override;

private:
    PSFlagValue m_flag;
    PSNonTerminalType m_contextType;
};

} // namespace SQLEngine
} // namespace Varav

#endif
