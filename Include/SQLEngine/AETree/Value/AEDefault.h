// The DEFAULT keyword as a value of INSERT or UPDATE: typed as the target column it fills,
// whose metadata the statement node hands it (the node does not own it).
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEDEFAULT_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEDEFAULT_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEDefault : public AETerminalExprT<AEValueExpr>
{
public:
    AEDefault();

    // The copy shares the target column's metadata.
    AEDefault(const AEDefault& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEDefault(*this); }
    AENodeType GetNodeType() const override { return AE_NT_DEFAULT; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEDefault"); }

    // The target column's metadata; SEInvalidOperationException before SetMetadata.
    Support::SqlTypeMetadata* GetMetadata() override;

    AEDefault* GetAsDefault() override { return this; }
    const AEDefault* GetAsDefault() const override { return this; }

    // Stores the target column's metadata without taking it over.
    virtual void SetMetadata(Support::SqlTypeMetadata* in_metadata);

private:
    AEDefault& operator=(const AEDefault&) = delete;

    Support::SqlTypeMetadata* m_targetMetadata;
};

} // namespace SQLEngine
} // namespace Varav

#endif
