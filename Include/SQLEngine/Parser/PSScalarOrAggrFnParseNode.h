// The name of a scalar or aggregate function, as written.
#ifndef VARAV_SQLENGINE_PARSER_PSSCALARORAGGRFNPARSENODE_H
#define VARAV_SQLENGINE_PARSER_PSSCALARORAGGRFNPARSENODE_H

#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace SQLEngine
{

// A leaf of the parse tree that takes its text at construction and has no setter of its own;
// readers check GetDataType, then read the name through ToString.
class PSScalarOrAggrFnParseNode : public PSParseNode
{
public:
    explicit PSScalarOrAggrFnParseNode(const Support::varav_wstring& in_functionName);
    ~PSScalarOrAggrFnParseNode() override;

    PSDataType GetDataType() const override { return PS_DT_SCALARORAGGRFN; }
    void AcceptVisitor(IParseTreeVisitor& in_visitor) override;
    // Returns a reference into the node, so it must not be used after the node is deleted.
    const Support::varav_wstring& ToString() const override { return m_functionName; }
    Support::varav_wstring GetLogString() const override;
    PSParseNode* Clone() const override;

private:
    // Separate from the inherited m_text: ToString reads only this field, so a change to m_text
    // does not show there.
    Support::varav_wstring m_functionName;
};

} // namespace SQLEngine
} // namespace Varav

#endif
