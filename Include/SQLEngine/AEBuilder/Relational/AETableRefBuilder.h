// Turns one entry of a FROM list into a relation registered in the query scope: a base table
// with an optional correlation name and column list, a derived table, or a joined table.
#ifndef VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AETABLEREFBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AETABLEREFBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;
class PSParseNode;

class AETableRefBuilder : public AEBuilderBaseT<AERelationalExpr, Support::AutoPtr<AERelationalExpr>>
{
public:
    // A null scope throws SEInvalidArgumentException.
    explicit AETableRefBuilder(AEQueryScope* in_scope);

    ~AETableRefBuilder() override;

private:
    AETableRefBuilder(const AETableRefBuilder&) = delete;
    AETableRefBuilder& operator=(const AETableRefBuilder&) = delete;

    // A table reference (primary, correlation name, column list), or a joined table, which the
    // joined-table builder builds. A derived column list needs a correlation name; its names
    // must be as many as the relation's columns ("CorrelationSpecInvalidNumColumns") and
    // distinct ("CorrelationSpecNonUniqueColumns"), both 42000.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // Names the built relation by the correlation name (wrapping a relation that cannot carry
    // a name in a derived table) and registers it in the scope ("TableOrCorNameNotUnique").
    void AddCorrName(PSParseNode* in_corrName);
};

} // namespace SQLEngine
} // namespace Varav

#endif
