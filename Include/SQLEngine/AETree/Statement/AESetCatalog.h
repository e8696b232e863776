// SET CATALOG. A declared statement kind that nothing builds: it has no content, no copy and no
// children, so no node of it can exist.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AESETCATALOG_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AESETCATALOG_H

#include "SQLEngine/AETree/Statement/AESetStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AESetCatalog : public AESetStatement
{
public:
    ~AESetCatalog() override {}

    // Reaches the visitor's entry of the same name.
    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    AENodeType GetNodeType() const override { return AE_NT_SET_CATALOG; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AESetCatalog"); }

    // No children to check.
    void Validate() override { AENode::Validate(); }

    AESetCatalog* GetAsSetCatalog() override { return this; }
    const AESetCatalog* GetAsSetCatalog() const override { return this; }

protected:
    AESetCatalog() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
