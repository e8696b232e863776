// CREATE VIEW. A declared statement kind that nothing builds: it has no content, no copy and no
// children, so no node of it can exist.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AECREATEVIEW_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AECREATEVIEW_H

#include "SQLEngine/AETree/Statement/AERowCountStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AECreateView : public AERowCountStatement
{
public:
    ~AECreateView() override {}

    // Reaches the visitor's entry of the same name.
    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    AENodeType GetNodeType() const override { return AE_NT_CREATE_VIEW; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AECreateView"); }

    // No children to check.
    void Validate() override { AENode::Validate(); }

    AECreateView* GetAsCreateView() override { return this; }
    const AECreateView* GetAsCreateView() const override { return this; }

protected:
    AECreateView() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
