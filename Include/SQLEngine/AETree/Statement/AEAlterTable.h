// ALTER TABLE. A declared statement kind that nothing builds: it has no content, no copy and no
// children, so no node of it can exist.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEALTERTABLE_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEALTERTABLE_H

#include "SQLEngine/AETree/Statement/AERowCountStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AEAlterTable : public AERowCountStatement
{
public:
    ~AEAlterTable() override {}

    // Reaches the visitor's entry of the same name.
    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    AENodeType GetNodeType() const override { return AE_NT_ALTER_TABLE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEAlterTable"); }

    // No children to check.
    void Validate() override { AENode::Validate(); }

    AEAlterTable* GetAsAlterTable() override { return this; }
    const AEAlterTable* GetAsAlterTable() const override { return this; }

protected:
    AEAlterTable() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
