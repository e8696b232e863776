// A name, as written (delimited names without their quotes) and whether it was delimited.
#ifndef VARAV_SQLENGINE_PARSER_PSIDENTIFIERPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSIDENTIFIERPARSENODE_H

#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

class PSIdentifierParseNode : public PSParseNode
{
public:
    PSIdentifierParseNode(const Support::varav_wstring& in_text, bool in_isQuoted);
    ~PSIdentifierParseNode() override;

    PSDataType GetDataType() const override { return PS_DT_IDENTIFIER; }
    void AcceptVisitor(IParseTreeVisitor& in_visitor) override;
    Support::varav_wstring GetLogString() const override;
    PSParseNode* Clone() const override;

    bool IsQuoted() const { return m_isQuoted; }

private:
    bool m_isQuoted;
};

} // namespace SQLEngine
} // namespace Varav

#endif
