// Restates the values of a built condition (a HAVING, a searched WHEN) in terms of the scope's
// grouping: each value operand of each predicate goes through the value-expression composer.
// Connectives and sub-queries are kept as they are.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPRPROCESSOR_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPRPROCESSOR_H

#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprValueRestater.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AEQueryScope;

class AEBooleanExprProcessor : public AEBooleanExprValueRestater
{
public:
    // Rewrites the values of the condition in place for the scope.
    static void Process(AEBooleanExpr* in_expr, AEQueryScope* in_scope);

    explicit AEBooleanExprProcessor(AEQueryScope* in_scope);
    ~AEBooleanExprProcessor() override;

    using AEBooleanExprValueRestater::Process;

private:
    AEBooleanExprProcessor(const AEBooleanExprProcessor&) = delete;
    AEBooleanExprProcessor& operator=(const AEBooleanExprProcessor&) = delete;

    void ProcessValueList(AEValueList* in_list) override;
    Support::SharedPtr<AEValueExpr> ProcessValue(AEValueExpr* in_expr) override;
    // Any other node is refused as an internal error.
    void RefuseNode(AENode* in_node) override;

    AEQueryScope* m_queryScope;
};

} // namespace SQLEngine
} // namespace Varav

#endif
