// Restates the outer references in a condition built inside a sub-query: each value operand of
// each predicate goes through the value outer-reference processor. Connectives and sub-queries
// are kept as they are.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPROUTERREFPROCESSOR_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPROUTERREFPROCESSOR_H

#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprValueRestater.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AEQueryScope;

class AEBooleanExprOuterRefProcessor : public AEBooleanExprValueRestater
{
public:
    // Rewrites the values of the condition in place for the scope.
    static void Process(AEBooleanExpr* in_expr, AEQueryScope* in_scope);

    explicit AEBooleanExprOuterRefProcessor(AEQueryScope* in_scope);
    ~AEBooleanExprOuterRefProcessor() override;

    using AEBooleanExprValueRestater::Process;

private:
    AEBooleanExprOuterRefProcessor(const AEBooleanExprOuterRefProcessor&) = delete;
    AEBooleanExprOuterRefProcessor& operator=(const AEBooleanExprOuterRefProcessor&) = delete;

    void ProcessValueList(AEValueList* in_list) override;
    Support::SharedPtr<AEValueExpr> ProcessValue(AEValueExpr* in_expr) override;
    // Any other node is refused as a non-grouped value ("NonGroupingColInSelList").
    void RefuseNode(AENode* in_node) override;

    AEQueryScope* m_queryScope;
};

} // namespace SQLEngine
} // namespace Varav

#endif
