// DROP VIEW. A declared statement kind that nothing builds: it has no content, no copy and no
// children, so no node of it can exist.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEDROPVIEW_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEDROPVIEW_H

#include "SQLEngine/AETree/Statement/AERowCountStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AEDropView : public AERowCountStatement
{
public:
    ~AEDropView() override {}

    // Reaches the visitor's entry of the same name.
    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    AENodeType GetNodeType() const override { return AE_NT_DROP_VIEW; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEDropView"); }

    // No children to check.
    void Validate() override { AENode::Validate(); }

    AEDropView* GetAsDropView() override { return this; }
    const AEDropView* GetAsDropView() const override { return this; }

protected:
    AEDropView() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
