// An optional part that the statement leaves out, so every inner kind keeps a fixed number of children.
#ifndef VARAV_SQLENGINE_PARSER_PSNULLPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSNULLPARSENODE_H

#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

class PSNullParseNode : public PSParseNode
{
public:
    PSNullParseNode();
    ~PSNullParseNode() override;

    PSDataType GetDataType() const override { return PS_DT_NULL; }
    void AcceptVisitor(IParseTreeVisitor& in_visitor) override;
    const Support::varav_wstring& ToString() const override;
    Support::varav_wstring GetLogString() const override;
    PSParseNode* Clone() const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
