// Builds the conditional values: the searched and the simple CASE, COALESCE and NULLIF each
// become their own node, every argument built once. Every such node gets the data engine's
// coercion handler and types itself, as the CASE it stands for, when it is constructed.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AECASEEXPRBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AECASEEXPRBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class ICoercionHandler;
class PSNonTerminalParseNode;
class PSParseNode;

class AEValueList;

class AECaseExprBuilder : public AEBuilderBaseT<AEValueExpr, Support::SharedPtr<AEValueExpr>>
{
public:
    // Values and conditions are built in the scope (borrowed); a null scope throws
    // SEInvalidArgumentException.
    explicit AECaseExprBuilder(AEQueryScope* in_queryScope);

    ~AECaseExprBuilder() override;

    // Build (inherited): PS_NT_SEARCHED_CASE, PS_NT_SIMPLE_CASE, PS_NT_COALESCE or PS_NT_NULLIF;
    // any other node throws SEInvalidParseTreeException.

protected:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

private:
    AECaseExprBuilder(const AECaseExprBuilder&) = delete;
    AECaseExprBuilder& operator=(const AECaseExprBuilder&) = delete;

    // CASE WHEN c1 THEN r1 ... [ELSE e] END.
    void BuildSearchedCase(PSNonTerminalParseNode* in_node);

    // CASE x WHEN v1 THEN r1 ... [ELSE e] END.
    void BuildSimpleCase(PSNonTerminalParseNode* in_node);

    // COALESCE(e1, ..., en) as an AECoalesce of the arguments.
    void BuildCoalesce(PSNonTerminalParseNode* in_node);

    // NULLIF(e1, e2) as an AENullIf over the comparison e1 = e2.
    void BuildNullIf(PSNonTerminalParseNode* in_node);

    // The ELSE expression: empty for the null parse node, the built child of a one-child
    // PS_NT_ELSE_CLAUSE, else SEInvalidParseTreeException.
    Support::SharedPtr<AEValueExpr> BuildElseClause(PSParseNode* in_node);

    // Gives the parameters that the results (the WHEN clauses' and the ELSE, which may be null)
    // pass on, typed by nothing within their result, the type of the first result with a type
    // of its own (AEParameter::TypeStandInsAmong).
    void TypeStandInResults(AEValueList* in_whenClauses, AEValueExpr* in_elseClause);

    // The value of a node through a fresh value-expression builder on the scope.
    Support::SharedPtr<AEValueExpr> BuildValue(PSParseNode* in_node);

    // The data engine's coercion handler, fetched anew for each CASE.
    ICoercionHandler* GetCoercionHandler();
};

} // namespace SQLEngine
} // namespace Varav

#endif
