// Turns a FROM list into one relation: its entries, left to right, combined by cross joins.
// Join conditions come later, from the WHERE clause.
#ifndef VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AETABLEREFLISTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AETABLEREFLISTBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;

class AETableRefListBuilder : public AEBuilderBaseT<AERelationalExpr, Support::AutoPtr<AERelationalExpr>>
{
public:
    // A null scope throws SEInvalidArgumentException.
    explicit AETableRefListBuilder(AEQueryScope* in_scope);

    ~AETableRefListBuilder() override;

private:
    AETableRefListBuilder(const AETableRefListBuilder&) = delete;
    AETableRefListBuilder& operator=(const AETableRefListBuilder&) = delete;

    // FROM t1, t2, t3 gives a cross join of (a cross join of t1 and t2) with t3.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
