// Builds the condition of a WHERE clause node (of a query, an UPDATE or a DELETE).
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEWHERESEARCHCONDBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEWHERESEARCHCONDBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEWhereSearchCondBuilder : public AEBuilderBaseT<AEBooleanExpr, Support::AutoPtr<AEBooleanExpr>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AEWhereSearchCondBuilder(AEQueryScope* in_scope);
    ~AEWhereSearchCondBuilder() override;

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
