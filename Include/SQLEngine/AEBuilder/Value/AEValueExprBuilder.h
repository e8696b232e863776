// The one builder of values: turns a parse node standing where a value is expected (a select
// item, an operand, a GROUP BY, ORDER BY, TOP or SET value, a row value) into an algebra value.
// It builds literals, parameters, NULL, DEFAULT, USER, signs, arithmetic, the built-in
// aggregates and scalar sub-queries itself, and hands column references to the column builder,
// function calls to the function builder and CASE, COALESCE and NULLIF to the CASE builder.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPRBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AEVALUEEXPRBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/Parser/PSLiteralType.h"
#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class DSIExtDataEngineContext;

class AEValueExprBuilder : public AEBuilderBaseT<AEValueExpr, Support::SharedPtr<AEValueExpr>>
{
public:
    // Names resolve in the scope (not null), which every nested builder shares.
    explicit AEValueExprBuilder(AEQueryScope* in_queryScope);
    ~AEValueExprBuilder() override;

    // Build (inherited): the value of one parse node; a null node throws
    // SEInvalidArgumentException, a parse node of a shape no value has SEInvalidParseTreeException.

private:
    AEValueExprBuilder(const AEValueExprBuilder&) = delete;
    AEValueExprBuilder& operator=(const AEValueExprBuilder&) = delete;

    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
    void VisitFlagParseNode(PSFlagParseNode* in_node) override;
    void VisitIdentifierParseNode(PSIdentifierParseNode* in_node) override;
    void VisitParameterParseNode(PSParameterParseNode* in_node) override;
    void VisitLiteralParseNode(PSLiteralParseNode* in_node) override;
    void VisitIntervalLiteralParseNode(PSIntervalLiteralParseNode* in_node) override;

    void BuildParameter(PSParameterParseNode* in_node);
    void BuildNull(PSParseNode* in_node);
    void BuildDefault(PSParseNode* in_node);
    void BuildUser(PSFlagParseNode* in_node);
    void BuildIdentifier(PSIdentifierParseNode* in_node);
    void BuildLiteral(PSLiteralParseNode* in_node);
    void BuildIntervalLiteral(PSIntervalLiteralParseNode* in_node);
    void BuildDatetimeOrGUIDLiteral(PSNonTerminalParseNode* in_node, PSLiteralType in_kind);
    void BuildUnaryMinusSign(PSNonTerminalParseNode* in_node);
    void BuildUnaryPlusSign(PSNonTerminalParseNode* in_node);
    void BuildBinaryArithmetic(PSNonTerminalParseNode* in_node);

    // Before the operator (in_operator: +, -, *, / or ||) is built over its operands: the
    // parameters an operand passes on (a CASE, COALESCE, IFNULL or NULLIF of them), typed by nothing
    // within it, take the type a parameter in its place takes (AEParameter::TypeStandInsAtPlace,
    // TypeStandInsJoined).
    void TypeStandInOperands(PSNonTerminalType in_operator, AEValueExpr* in_left, AEValueExpr* in_right);
    void BuildAggrFunction(SEAggrFunctionID in_id, PSNonTerminalParseNode* in_node);
    void BuildScalarSubQuery(PSNonTerminalParseNode* in_node);

    // The value of a child, built by a fresh builder on the same scope; a null child throws
    // SEInvalidArgumentException.
    Support::SharedPtr<AEValueExpr> BuildNested(PSParseNode* in_child);

    // A literal of the kind and text; in_isUnsigned tells it that no sign stands before it.
    Support::SharedPtr<AEValueExpr> MakeLiteral(PSLiteralType in_kind, const Support::varav_wstring& in_text,
                                                bool in_isUnsigned);

    // The context of the statement being prepared, through the scope's data engine.
    DSIExtDataEngineContext* GetContext();
};

} // namespace SQLEngine
} // namespace Varav

#endif
