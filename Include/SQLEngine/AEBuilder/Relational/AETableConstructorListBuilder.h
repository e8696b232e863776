// Builds a VALUES list: one AETableConstructor per row, chained to the left by UNION ALL. Every
// row must be as wide as the first ("InvalidNumberColumnsSet", 42000).
#ifndef VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AETABLECONSTRUCTORLISTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AETABLECONSTRUCTORLISTBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;

class AETableConstructorListBuilder
    : public AEBuilderBaseT<AERelationalExpr, Support::AutoPtr<AERelationalExpr>>
{
public:
    // A null scope throws SEInvalidArgumentException; the scope stays the caller's.
    explicit AETableConstructorListBuilder(AEQueryScope* in_scope);

    ~AETableConstructorListBuilder() override;

protected:
    // A list without rows throws SEInvalidParseTreeException.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

private:
    AETableConstructorListBuilder(const AETableConstructorListBuilder&) = delete;
    AETableConstructorListBuilder& operator=(const AETableConstructorListBuilder&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
