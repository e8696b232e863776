// SET SCHEMA. A declared statement kind that nothing builds: it has no content, no copy and no
// children, so no node of it can exist.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AESETSCHEMA_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AESETSCHEMA_H

#include "SQLEngine/AETree/Statement/AESetStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AESetSchema : public AESetStatement
{
public:
    ~AESetSchema() override {}

    // Reaches the visitor's entry of the same name.
    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    AENodeType GetNodeType() const override { return AE_NT_SET_SCHEMA; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AESetSchema"); }

    // No children to check.
    void Validate() override { AENode::Validate(); }

    AESetSchema* GetAsSetSchema() override { return this; }
    const AESetSchema* GetAsSetSchema() const override { return this; }

protected:
    AESetSchema() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
