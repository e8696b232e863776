// GRANT. A declared statement kind that nothing builds: it has no content, no copy and no
// children, so no node of it can exist.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEGRANT_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEGRANT_H

#include "SQLEngine/AETree/Statement/AERowCountStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AEGrant : public AERowCountStatement
{
public:
    ~AEGrant() override {}

    // Reaches the visitor's entry of the same name.
    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    AENodeType GetNodeType() const override { return AE_NT_GRANT; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEGrant"); }

    // No children to check.
    void Validate() override { AENode::Validate(); }

    AEGrant* GetAsGrant() override { return this; }
    const AEGrant* GetAsGrant() const override { return this; }

protected:
    AEGrant() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
