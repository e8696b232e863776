// A literal value (number, character string with its quotes, date, time, GUID, type keyword, NULL).
#ifndef VARAV_SQLENGINE_PARSER_PSLITERALPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSLITERALPARSENODE_H

#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

class PSLiteralParseNode : public PSParseNode
{
public:
    PSLiteralParseNode(const Support::varav_wstring& in_text, PSLiteralType in_kind);
    // Takes the text over.
    PSLiteralParseNode(Support::varav_wstring&& io_text, PSLiteralType in_kind);
    ~PSLiteralParseNode() override;

    PSDataType GetDataType() const override { return PS_DT_LITERAL; }
    void AcceptVisitor(IParseTreeVisitor& in_visitor) override;
    PSLiteralType GetLiteralType() const override { return m_kind; }
    Support::varav_wstring GetLogString() const override;
    PSParseNode* Clone() const override;

private:
    PSLiteralType m_kind;
};

} // namespace SQLEngine
} // namespace Varav

#endif
