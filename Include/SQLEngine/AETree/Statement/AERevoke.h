// REVOKE. A declared statement kind that nothing builds: it has no content, no copy and no
// children, so no node of it can exist.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEREVOKE_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEREVOKE_H

#include "SQLEngine/AETree/Statement/AERowCountStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AERevoke : public AERowCountStatement
{
public:
    ~AERevoke() override {}

    // Reaches the visitor's entry of the same name.
    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    AENodeType GetNodeType() const override { return AE_NT_REVOKE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AERevoke"); }

    // No children to check.
    void Validate() override { AENode::Validate(); }

    AERevoke* GetAsRevoke() override { return this; }
    const AERevoke* GetAsRevoke() const override { return this; }

protected:
    AERevoke() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
