// Turns a function call of the parse tree (a name and a parenthesised argument list) into an
// algebra value: the data engine's own scalar function first, then its own aggregate (written
// with a set quantifier, or a one-argument call the engine knows), then a built-in scalar
// function found by its name and argument count, typed and checked by the function catalogue.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AESCALARORAGGRFNBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AESCALARORAGGRFNBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class AEValueList;
class DSIExtAggregateFunction;
class DSIExtScalarFunction;
class PSNonTerminalParseNode;
class PSParseNode;

class AEScalarOrAggrFnBuilder : public AEBuilderBaseT<AEValueExpr, Support::SharedPtr<AEValueExpr>>
{
public:
    // Names and the data engine come from the scope (not null).
    explicit AEScalarOrAggrFnBuilder(AEQueryScope* in_queryScope);
    ~AEScalarOrAggrFnBuilder() override;

    // Build (inherited) takes the PS_NT_SCALAR_OR_AGGR_FN node, whose one child is the call.

    // The number of the built-in function of that name, case aside; SE_SCALAR_FN_COUNT for an
    // empty or unknown name. For the names with a variant per argument count (LOCATE, SUBSTRING,
    // CURRENT_TIME, CURRENT_TIMESTAMP, RAND) the count chooses, and a count that none has throws
    // SQL error "InvalidScalarFnArgCount" with the function's name; for the others the count is
    // not looked at here.
    static SEScalarFnID GetScalarFnID(const Support::varav_wstring& in_name, uint32_t in_argumentCount);

protected:
    // The dispatch between the data engine's functions and the built-in ones.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

private:
    AEScalarOrAggrFnBuilder(const AEScalarOrAggrFnBuilder&) = delete;
    AEScalarOrAggrFnBuilder& operator=(const AEScalarOrAggrFnBuilder&) = delete;

    // A built-in call: typed by the catalogue, the node built, then its arguments checked. An
    // unknown name fails with "InvalidScalarFnName" after the arguments were built.
    void BuildScalarFn(PSNonTerminalParseNode* in_node);

    // The arguments of the list node, in order; null for a null list node (empty parentheses).
    // For CAST and CONVERT the target type (a literal, an identifier or the last part of a
    // column reference; anything else is "InvalidSecondArgForCastFn"/"...ConvertFn") becomes a
    // character-string literal, and a written length (CAST(x AS CHAR(3))) a third argument, an
    // unsigned integer literal.
    Support::AutoPtr<AEValueList> BuildArguments(PSParseNode* in_arguments, SEScalarFnID in_id);

    // A call of the data engine's scalar function, told its arguments' types.
    void BuildCustomScalarFn(Support::SharedPtr<DSIExtScalarFunction> in_function, PSParseNode* in_arguments);

    // A call of the data engine's aggregate over the list's first argument, which holds no
    // aggregate or sub-query ("NestedAggrFunctionNotAllowed") and stands where an aggregate may.
    void BuildCustomAggregateFn(Support::SharedPtr<DSIExtAggregateFunction> in_function,
                                PSParseNode* in_arguments);
};

} // namespace SQLEngine
} // namespace Varav

#endif
