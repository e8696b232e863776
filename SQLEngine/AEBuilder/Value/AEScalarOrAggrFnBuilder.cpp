/*
 * Turns a parsed function call into a value expression left in m_result. A call the parser has
 * marked as a custom aggregate goes to the data engine alone. Another call is offered first to the
 * engine's scalar functions, then, with exactly one argument, to its aggregates, and last to the
 * table of built-in names here. For a built-in, the name and argument count give a number, the
 * arguments are built, untyped parameters in them get types, and the metadata factory then
 * describes the result and validates the call. That order matters, since the factory reads the
 * types of the built arguments.
 */
#include "SQLEngine/AEBuilder/Value/AEScalarOrAggrFnBuilder.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"
#include "SQLEngine/AETree/Value/AECustomScalarFn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtAggregateFunction.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtScalarFunction.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseNode.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SharedPtr;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

namespace
{

const char* const SCALAR_OR_AGGR_FN_BUILDER_SOURCE = "AEBuilder/Value/AEScalarOrAggrFnBuilder";

// A macro rather than a function, so that __func__ and __LINE__ name the place that found the
// malformed tree. It is undefined again at the end of the file.
#define SCALAR_OR_AGGR_FN_INVALID_PT()                                                                       \
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,                                                      \
                                      SEPlaceParams(__func__, SCALAR_OR_AGGR_FN_BUILDER_SOURCE, __LINE__))

// An absent child can be a null pointer or a node of the null data type, and both count as absent.
// The pointer test comes first because the second test dereferences it.
bool FnBuilderIsNullNode(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

// A call without an argument list counts as 0 arguments, which is what selects the zero-argument
// variants in the name table, such as number 60 rather than 61 for SE_RAND_STR.
uint32_t FnBuilderArgumentCount(PSParseNode* in_arguments)
{
    return FnBuilderIsNullNode(in_arguments) ? 0 : in_arguments->GetChildCount();
}

// Frees the expected argument types that no node took over.
class FnBuilderExpectedTypes
{
public:
    FnBuilderExpectedTypes() {}
    // Copying is ruled out because two holders of the same pointers would delete each type twice.
    FnBuilderExpectedTypes(const FnBuilderExpectedTypes&) = delete;
    FnBuilderExpectedTypes& operator=(const FnBuilderExpectedTypes&) = delete;
    ~FnBuilderExpectedTypes()
    {
        // Whatever pointers are still in the vector are deleted here, so code that takes a type
        // over must remove it from the vector or set its entry to null; deleting null does
        // nothing.
        for (SqlTypeMetadata* type : m_types)
        {
            delete type;
        }
    }

    // Owned by this holder while they stand here. The vector is public because the metadata
    // factory fills it and the node's constructor receives it directly.
    std::vector<SqlTypeMetadata*> m_types;
};

// One row of the name lookup. A name with variants has a row for each accepted argument count,
// each with its own number.
struct ScalarFnNameEntry
{
    // The address of a shared name constant, not a copy; the string itself is read when a name is
    // looked up.
    const varav_wstring* m_name;
    // The argument count that selects this number among the variants of the name; -1 for a
    // name with one number.
    int32_t m_variantCount;
    SEScalarFnID m_id;
};

// By SEScalarFnID; the variants of a name follow each other.
const ScalarFnNameEntry SCALAR_FN_NAME_ENTRIES[] = {
    {&SE_ASCII_STR, -1, static_cast<SEScalarFnID>(0)},
    {&SE_CHARFN_STR, -1, static_cast<SEScalarFnID>(1)},
    {&SE_CONCAT_STR, -1, static_cast<SEScalarFnID>(2)},
    {&SE_INSERT_SCALAR_STR, -1, static_cast<SEScalarFnID>(3)},
    {&SE_LCASE_STR, -1, static_cast<SEScalarFnID>(4)},
    {&SE_LEFT_STR, -1, static_cast<SEScalarFnID>(5)},
    {&SE_LENGTH_STR, -1, static_cast<SEScalarFnID>(6)},
    {&SE_LOCATE_STR, 2, static_cast<SEScalarFnID>(7)},
    {&SE_LOCATE_STR, 3, static_cast<SEScalarFnID>(8)},
    {&SE_LTRIM_STR, -1, static_cast<SEScalarFnID>(9)},
    {&SE_REPEAT_STR, -1, static_cast<SEScalarFnID>(10)},
    {&SE_REPLACE_STR, -1, static_cast<SEScalarFnID>(11)},
    {&SE_RIGHT_STR, -1, static_cast<SEScalarFnID>(12)},
    {&SE_RTRIM_STR, -1, static_cast<SEScalarFnID>(13)},
    {&SE_SOUNDEX_STR, -1, static_cast<SEScalarFnID>(14)},
    {&SE_SPACE_STR, -1, static_cast<SEScalarFnID>(15)},
    {&SE_SUBSTRING_STR, 3, static_cast<SEScalarFnID>(16)},
    {&SE_SUBSTRING_STR, 2, static_cast<SEScalarFnID>(17)},
    {&SE_UCASE_STR, -1, static_cast<SEScalarFnID>(18)},
    {&SE_CURDATE_STR, -1, static_cast<SEScalarFnID>(19)},
    {&SE_CURTIME_STR, -1, static_cast<SEScalarFnID>(20)},
    {&SE_CURRENT_DATE_STR, -1, static_cast<SEScalarFnID>(21)},
    {&SE_CURRENT_TIME_STR, 0, static_cast<SEScalarFnID>(22)},
    {&SE_CURRENT_TIME_STR, 1, static_cast<SEScalarFnID>(23)},
    {&SE_CURRENT_TIMESTAMP_STR, 0, static_cast<SEScalarFnID>(24)},
    {&SE_CURRENT_TIMESTAMP_STR, 1, static_cast<SEScalarFnID>(25)},
    {&SE_DAYNAME_STR, -1, static_cast<SEScalarFnID>(26)},
    {&SE_DAYOFMONTH_STR, -1, static_cast<SEScalarFnID>(27)},
    {&SE_DAYOFWEEK_STR, -1, static_cast<SEScalarFnID>(28)},
    {&SE_DAYOFYEAR_STR, -1, static_cast<SEScalarFnID>(29)},
    {&SE_EXTRACT_STR, -1, static_cast<SEScalarFnID>(30)},
    {&SE_HOUR_STR, -1, static_cast<SEScalarFnID>(31)},
    {&SE_MINUTE_STR, -1, static_cast<SEScalarFnID>(32)},
    {&SE_MONTH_STR, -1, static_cast<SEScalarFnID>(33)},
    {&SE_MONTHNAME_STR, -1, static_cast<SEScalarFnID>(34)},
    {&SE_NOW_STR, -1, static_cast<SEScalarFnID>(35)},
    {&SE_QUARTER_STR, -1, static_cast<SEScalarFnID>(36)},
    {&SE_SECOND_STR, -1, static_cast<SEScalarFnID>(37)},
    {&SE_TIMESTAMPADD_STR, -1, static_cast<SEScalarFnID>(38)},
    {&SE_TIMESTAMPDIFF_STR, -1, static_cast<SEScalarFnID>(39)},
    {&SE_WEEK_STR, -1, static_cast<SEScalarFnID>(40)},
    {&SE_WEEK_ISO_STR, -1, static_cast<SEScalarFnID>(41)},
    {&SE_YEAR_STR, -1, static_cast<SEScalarFnID>(42)},
    {&SE_ABS_STR, -1, static_cast<SEScalarFnID>(43)},
    {&SE_ACOS_STR, -1, static_cast<SEScalarFnID>(44)},
    {&SE_ASIN_STR, -1, static_cast<SEScalarFnID>(45)},
    {&SE_ATAN_STR, -1, static_cast<SEScalarFnID>(46)},
    {&SE_ATAN2_STR, -1, static_cast<SEScalarFnID>(47)},
    {&SE_CEILING_STR, -1, static_cast<SEScalarFnID>(48)},
    {&SE_COS_STR, -1, static_cast<SEScalarFnID>(49)},
    {&SE_COT_STR, -1, static_cast<SEScalarFnID>(50)},
    {&SE_DEGREES_STR, -1, static_cast<SEScalarFnID>(51)},
    {&SE_EXP_STR, -1, static_cast<SEScalarFnID>(52)},
    {&SE_FLOOR_STR, -1, static_cast<SEScalarFnID>(53)},
    {&SE_LOG_STR, -1, static_cast<SEScalarFnID>(54)},
    {&SE_LOG10_STR, -1, static_cast<SEScalarFnID>(55)},
    {&SE_MOD_STR, -1, static_cast<SEScalarFnID>(56)},
    {&SE_PI_STR, -1, static_cast<SEScalarFnID>(57)},
    {&SE_POWER_STR, -1, static_cast<SEScalarFnID>(58)},
    {&SE_RADIANS_STR, -1, static_cast<SEScalarFnID>(59)},
    {&SE_RAND_STR, 0, static_cast<SEScalarFnID>(60)},
    {&SE_RAND_STR, 1, static_cast<SEScalarFnID>(61)},
    {&SE_ROUND_STR, -1, static_cast<SEScalarFnID>(62)},
    {&SE_SIGN_STR, -1, static_cast<SEScalarFnID>(63)},
    {&SE_SIN_STR, -1, static_cast<SEScalarFnID>(64)},
    {&SE_SQRT_STR, -1, static_cast<SEScalarFnID>(65)},
    {&SE_TAN_STR, -1, static_cast<SEScalarFnID>(66)},
    {&SE_TRUNCATE_STR, -1, static_cast<SEScalarFnID>(67)},
    {&SE_DATABASE_STR, -1, static_cast<SEScalarFnID>(68)},
    {&SE_IFNULL_STR, -1, static_cast<SEScalarFnID>(69)},
    {&SE_NULL_STR, -1, static_cast<SEScalarFnID>(70)},
    {&SE_USER_STR, -1, static_cast<SEScalarFnID>(71)},
    {&SE_CONVERT_STR, -1, static_cast<SEScalarFnID>(72)},
    {&SE_CAST_STR, -1, static_cast<SEScalarFnID>(73)},
    {&SE_LOWER_STR, -1, static_cast<SEScalarFnID>(74)},
    {&SE_UPPER_STR, -1, static_cast<SEScalarFnID>(75)},
};

// This checks the number of rows, not their numbering. The lookup returns the number written in
// the row, so a function added in the middle of SEScalarFnID needs its own row and new numbers in
// the rows after it.
static_assert(sizeof(SCALAR_FN_NAME_ENTRIES) / sizeof(SCALAR_FN_NAME_ENTRIES[0]) == SE_SCALAR_FN_COUNT,
              "one name per scalar function");

} // namespace

// The scope is checked once here, and the other methods use m_queryScope without testing it again.
AEScalarOrAggrFnBuilder::AEScalarOrAggrFnBuilder(AEQueryScope* in_queryScope)
    : AEBuilderBaseT<AEValueExpr, SharedPtr<AEValueExpr>>(in_queryScope)
{
    if (nullptr == m_queryScope)
    {
        SETHROW_INVALID_ARG_IN(SCALAR_OR_AGGR_FN_BUILDER_SOURCE);
    }
}

AEScalarOrAggrFnBuilder::~AEScalarOrAggrFnBuilder() {}

// Picks the kind of function by asking the data engine before the built-in table, so an engine
// function takes precedence over a built-in of the same name. Each path either sets m_result or
// throws.
void AEScalarOrAggrFnBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // Calls nest in their arguments as deep as the statement text.
    SECheckStackLeft();
    // The node is a wrapper with the call as its single child; any other shape is refused before
    // the child is read.
    if ((PS_NT_SCALAR_OR_AGGR_FN != in_node->GetNonTerminalType()) || (1 != in_node->GetChildCount()) ||
        FnBuilderIsNullNode(in_node->GetChild(0)))
    {
        SCALAR_OR_AGGR_FN_INVALID_PT();
    }
    PSParseNode* call = in_node->GetChild(0);
    // BuildScalarFn reaches through the engine for its context without a test of its own, so it
    // relies on this check.
    DSIExtSqlDataEngine* dataEngine = m_queryScope->GetDataEngine();
    if (nullptr == dataEngine)
    {
        SETHROW_INVALID_OPR_IN("VisitNonTerminalParseNode", SCALAR_OR_AGGR_FN_BUILDER_SOURCE);
    }
    // The data type is tested first, so that the nonterminal type is asked of nonterminal nodes
    // alone. This form has three children: the name, the set quantifier and the arguments.
    if ((PS_DT_NONTERMINAL == call->GetDataType()) && (PS_NT_CUSTOM_AGGR == call->GetNonTerminalType()))
    {
        if ((3 != call->GetChildCount()) || FnBuilderIsNullNode(call->GetChild(0)))
        {
            SCALAR_OR_AGGR_FN_INVALID_PT();
        }
        const SESetQuantifier quantifier = AEUtils::GetSetQuantifier(call, 1);
        PSParseNode* arguments = call->GetChild(2);
        const varav_wstring name = call->GetChild(0)->ToString();
        SharedPtr<DSIExtAggregateFunction> aggregate =
            dataEngine->OpenAggregateFunction(name, quantifier, FnBuilderArgumentCount(arguments));
        // There is no fallback for this form: a name the engine does not open as an aggregate is
        // an error, even if a built-in scalar function bears it.
        if (aggregate.IsNull())
        {
            throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SET_FN), {name});
        }
        BuildCustomAggregateFn(aggregate, arguments);
        return;
    }
    // A call node has its name and its argument list; CAST and CONVERT refuse more children
    // with their own error.
    if ((call->GetChildCount() < 2) || FnBuilderIsNullNode(call->GetChild(0)))
    {
        SCALAR_OR_AGGR_FN_INVALID_PT();
    }
    const varav_wstring name = call->GetChild(0)->ToString();
    PSParseNode* arguments = call->GetChild(1);
    const uint32_t count = FnBuilderArgumentCount(arguments);
    SharedPtr<DSIExtScalarFunction> scalar = dataEngine->OpenScalarFunction(name, count);
    if (!scalar.IsNull())
    {
        BuildCustomScalarFn(scalar, arguments);
        return;
    }
    // A one-argument call in the plain form may still name an engine aggregate. No quantifier is
    // written in this form, so ALL is passed.
    if (1 == count)
    {
        SharedPtr<DSIExtAggregateFunction> aggregate =
            dataEngine->OpenAggregateFunction(name, SE_SET_QUANTIFIER_ALL, 1);
        if (!aggregate.IsNull())
        {
            BuildCustomAggregateFn(aggregate, arguments);
            return;
        }
    }
    // The wrapper is handed on, not the call inside it, because BuildScalarFn unwraps the node
    // itself.
    BuildScalarFn(in_node);
}

// Builds a built-in function in a fixed order: number, arguments, parameter types, metadata, node,
// validation. The number comes first because it decides how the arguments of CAST and CONVERT are
// read.
void AEScalarOrAggrFnBuilder::BuildScalarFn(PSNonTerminalParseNode* in_node)
{
    if ((1 != in_node->GetChildCount()) || FnBuilderIsNullNode(in_node->GetChild(0)))
    {
        SCALAR_OR_AGGR_FN_INVALID_PT();
    }
    PSParseNode* call = in_node->GetChild(0);
    if ((call->GetChildCount() < 2) || FnBuilderIsNullNode(call->GetChild(0)))
    {
        SCALAR_OR_AGGR_FN_INVALID_PT();
    }
    const varav_wstring name = call->GetChild(0)->ToString();
    PSParseNode* argumentList = call->GetChild(1);
    // An unknown name gives SE_SCALAR_FN_COUNT here without an error, and goes on to the metadata
    // factory with that number.
    const SEScalarFnID id = GetScalarFnID(name, FnBuilderArgumentCount(argumentList));
    if (((SE_SCALAR_FN_CONVERT == id) || (SE_SCALAR_FN_CAST == id)) && (2 != call->GetChildCount()))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT),
                                  {(SE_SCALAR_FN_CAST == id) ? SE_CAST_STR : SE_CONVERT_STR});
    }
    AutoPtr<AEValueList> arguments = BuildArguments(argumentList, id);
    // Moving the list into the node empties the AutoPtr, so this plain pointer is kept for the
    // validation afterwards. It is null when the call has no argument list.
    AEValueList* heldArguments = arguments.Get();
    DSIExtDataEngineContext* context = m_queryScope->GetDataEngine()->GetContext().Get();
    AutoPtr<SqlTypeMetadata> metadata;
    AutoPtr<DSI::DSIColumnMetadata> columnMetadata;
    // The count is tested before both elements are read. An IFNULL with 1 or 3 arguments takes the
    // other branch, and its count is left to the catalogue's own rule.
    if ((SE_SCALAR_FN_IFNULL == id) && (nullptr != heldArguments) && (2 == heldArguments->GetChildCount()))
    {
        // Parameters that a CASE (or the like) passes on, typed by nothing within it, take the
        // type of the other argument.
        AEParameter::TypeStandInsBeside(heldArguments->GetElement(0), heldArguments->GetElement(1), context);
        // The same step with the roles swapped, so that either argument can give its type to the
        // other. Both must come before MakeNewMetadata, as the IFNULL rule throws for an argument
        // without a type.
        AEParameter::TypeStandInsBeside(heldArguments->GetElement(1), heldArguments->GetElement(0), context);
    }
    else
    {
        // Parameters an argument passes on, typed by nothing within it, take the type a parameter
        // in the argument's place takes.
        AEParameter::TypeStandInArguments(heldArguments, id, name, context);
    }
    // Declared before the factory fills it, so that types already appended are freed if the
    // factory or the node's construction throws.
    FnBuilderExpectedTypes expected;
    AEScalarFnMetadataFactory::MakeNewMetadata(context, name, id, heldArguments, metadata, columnMetadata,
                                               expected.m_types);
    m_result = SharedPtr<AEValueExpr>(new AEScalarFn(name, id, std::move(metadata), std::move(columnMetadata),
                                                     std::move(arguments), expected.m_types));
    // Checked once the node holds its arguments; a refusal leaves the node to the caller, which
    // discards the builder.
    AEScalarFnMetadataFactory::ValidateMetadata(context, name, id, heldArguments);
}

// Builds the arguments in written order. An absent list gives a null pointer, while a list node
// without children gives an empty list, so callers must test for null. The number matters for CAST
// and CONVERT alone, whose second and third arguments describe a type.
AutoPtr<AEValueList> AEScalarOrAggrFnBuilder::BuildArguments(PSParseNode* in_arguments, SEScalarFnID in_id)
{
    if (FnBuilderIsNullNode(in_arguments))
    {
        return AutoPtr<AEValueList>();
    }
    const bool isConversion = (SE_SCALAR_FN_CONVERT == in_id) || (SE_SCALAR_FN_CAST == in_id);
    AutoPtr<AEValueList> list(new AEValueList());
    AEValueExprBuilder valueBuilder(m_queryScope);
    const uint32_t count = in_arguments->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        PSParseNode* child = in_arguments->GetChild(i);
        // The second argument of a conversion is a type name, which the parser may deliver as a
        // column reference. A null child skips this branch and is refused further down.
        if (isConversion && (1 == i) && (nullptr != child))
        {
            const PSDataType kind = child->GetDataType();
            if ((PS_DT_NONTERMINAL == kind) && (PS_NT_COLUMN_REFERENCE == child->GetNonTerminalType()) &&
                (4 == child->GetChildCount()) && !FnBuilderIsNullNode(child->GetChild(3)))
            {
                // Only the last part of a dotted name names the type.
                child = child->GetChild(3);
            }
            else if ((PS_DT_LITERAL != kind) && (PS_DT_IDENTIFIER != kind))
            {
                // Any other expression cannot name a type. A column reference without a usable
                // fourth part also ends here, and each function has its own error.
                throw SESqlErrorException(SESqlError((SE_SCALAR_FN_CAST == in_id)
                                                         ? SE_ERR_INVALID_SECOND_ARG_FOR_CAST_FN
                                                         : SE_ERR_INVALID_SECOND_ARG_FOR_CONVERT_FN));
            }
        }
        else if (isConversion && (2 == i))
        {
            // The written length, precision or scale of the target type: kept as a third
            // argument, so that the result is described with it.
            if (FnBuilderIsNullNode(child))
            {
                // An absent length adds nothing to the list, so a conversion written without one
                // ends up with two arguments rather than an empty third.
                continue;
            }
            if (PS_DT_LITERAL != child->GetDataType())
            {
                SCALAR_OR_AGGR_FN_INVALID_PT();
            }
        }
        if (nullptr == child)
        {
            SETHROW_INVALID_ARG_IN(SCALAR_OR_AGGR_FN_BUILDER_SOURCE);
        }
        SharedPtr<AEValueExpr> argument = valueBuilder.Build(child);
        if (argument.IsNull())
        {
            SETHROW_INVALID_ARG_IN(SCALAR_OR_AGGR_FN_BUILDER_SOURCE);
        }
        list->AddNode(argument);
    }
    return list;
}

// Engine functions pass SE_SCALAR_FN_COUNT as the number, so their second and third arguments are
// built as ordinary values without the conversion rules.
void AEScalarOrAggrFnBuilder::BuildCustomScalarFn(SharedPtr<DSIExtScalarFunction> in_function,
                                                  PSParseNode* in_arguments)
{
    AutoPtr<AEValueList> arguments = BuildArguments(in_arguments, SE_SCALAR_FN_COUNT);
    std::vector<SqlTypeMetadata*> argumentTypes;
    const uint32_t count = arguments.IsNull() ? 0 : arguments->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        // These pointers are borrowed from the arguments, which stay alive in the list while
        // UpdateMetadata reads them.
        argumentTypes.push_back(arguments->GetElement(i)->GetMetadata());
    }
    // The function learns its argument types before the node is built around it.
    in_function->UpdateMetadata(argumentTypes, true);
    m_result = SharedPtr<AEValueExpr>(new AECustomScalarFn(in_function, std::move(arguments)));
}

void AEScalarOrAggrFnBuilder::BuildCustomAggregateFn(SharedPtr<DSIExtAggregateFunction> in_function,
                                                     PSParseNode* in_arguments)
{
    // An aggregate needs an operand, so an absent list, an empty list and a null first child are
    // all refused.
    if (FnBuilderIsNullNode(in_arguments) || (0 == in_arguments->GetChildCount()) ||
        (nullptr == in_arguments->GetChild(0)))
    {
        SETHROW_INVALID_ARG_IN(SCALAR_OR_AGGR_FN_BUILDER_SOURCE);
    }
    AEValueExprBuilder valueBuilder(m_queryScope);
    SharedPtr<AEValueExpr> operand = valueBuilder.Build(in_arguments->GetChild(0));
    if (operand.IsNull())
    {
        SETHROW_INVALID_ARG_IN(SCALAR_OR_AGGR_FN_BUILDER_SOURCE);
    }
    // Both checks run before the function is told its argument type, so a refused operand leaves
    // the function's metadata untouched.
    AESemantics::CheckAggrFnArgument(operand.Get());
    AESemantics::CheckAggrFnColRefs(operand.Get(), m_queryScope);
    std::vector<SqlTypeMetadata*> argumentTypes(1, operand->GetMetadata());
    in_function->UpdateMetadata(argumentTypes, true);
    m_result = SharedPtr<AEValueExpr>(new AECustomAggregateFn(in_function, operand));
}

// Looks a name up without regard to case. For SE_LOCATE_STR with 3 arguments, row 7 wants 2 and is
// passed over, then row 8 matches and gives 8; with 4 arguments neither row matches and the call
// is refused. An unknown or empty name gives SE_SCALAR_FN_COUNT.
SEScalarFnID AEScalarOrAggrFnBuilder::GetScalarFnID(const varav_wstring& in_name, uint32_t in_argumentCount)
{
    if (0 == in_name.GetLength())
    {
        return SE_SCALAR_FN_COUNT;
    }
    // The caller's name is left as written and a copy is raised to upper case, so a name in the
    // table must be in upper case to be found.
    varav_wstring upper(in_name);
    upper.ToUpper();
    bool isVariantName = false;
    for (const ScalarFnNameEntry& entry : SCALAR_FN_NAME_ENTRIES)
    {
        if (upper != *entry.m_name)
        {
            continue;
        }
        // A name with one number matches whatever the argument count; a wrong count is not noticed
        // in this lookup.
        if (entry.m_variantCount < 0)
        {
            return entry.m_id;
        }
        isVariantName = true;
        // The cast is sound because negative counts have already returned above.
        if (static_cast<uint32_t>(entry.m_variantCount) == in_argumentCount)
        {
            return entry.m_id;
        }
    }
    // A known name with a wrong count is told apart from an unknown name, which is reported
    // through the return value instead.
    if (isVariantName)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_SCALAR_FN_ARG_COUNT), {upper});
    }
    return SE_SCALAR_FN_COUNT;
}

#undef SCALAR_OR_AGGR_FN_INVALID_PT

} // namespace SQLEngine
} // namespace Varav
