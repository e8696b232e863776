#include "SQLEngine/AEBuilder/Value/AECaseExprBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AERowValueListBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEWhenClauseListBuilder.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Value/AECoalesce.h"
#include "SQLEngine/AETree/Value/AENullIf.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <utility>
#include <vector>

using Varav::Support::AutoPtr;
using Varav::Support::SharedPtr;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const CASE_BUILDER_SOURCE = "AEBuilder/Value/AECaseExprBuilder";

#define CASE_BUILDER_INVALID_PT()                                                                            \
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, SEPlaceParams(__func__, CASE_BUILDER_SOURCE, __LINE__))

bool CaseIsNullParseNode(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

// Whether the node is the WHEN-clause list the CASE form needs: the list builder takes both
// kinds, while each CASE node takes only its own kind of clause.
bool CaseIsListOf(PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (PS_DT_NONTERMINAL == in_node->GetDataType()) &&
           (in_type == in_node->GetNonTerminalType());
}

// The one child of a COALESCE or NULLIF argument (a row value list of one expression).
PSParseNode* CaseArgumentExpression(PSParseNode* in_argument)
{
    if ((nullptr == in_argument) || (1 != in_argument->GetChildCount()))
    {
        CASE_BUILDER_INVALID_PT();
    }
    return in_argument->GetChild(0);
}
// The context of the statement being prepared; the engine keeps it while the statement is built.
DSIExtDataEngineContext* CaseContextOf(AEQueryScope* in_scope)
{
    DSIExtSqlDataEngine* dataEngine = in_scope->GetDataEngine();
    DSIExtDataEngineContext* context = (nullptr == dataEngine) ? nullptr : dataEngine->GetContext().Get();
    if (nullptr == context)
    {
        SETHROW_INVALID_OPR_IN("CaseContextOf", CASE_BUILDER_SOURCE);
    }
    return context;
}
} // namespace

AECaseExprBuilder::AECaseExprBuilder(AEQueryScope* in_queryScope)
    : AEBuilderBaseT<AEValueExpr, SharedPtr<AEValueExpr>>(in_queryScope)
{
    if (nullptr == m_queryScope)
    {
        SETHROW_INVALID_ARG_IN(CASE_BUILDER_SOURCE);
    }
}

AECaseExprBuilder::~AECaseExprBuilder() = default;

void AECaseExprBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // CASE nests in its branches as deep as the statement text.
    SECheckStackLeft();
    switch (in_node->GetNonTerminalType())
    {
    case PS_NT_SEARCHED_CASE:
        BuildSearchedCase(in_node);
        return;
    case PS_NT_SIMPLE_CASE:
        BuildSimpleCase(in_node);
        return;
    case PS_NT_COALESCE:
        BuildCoalesce(in_node);
        return;
    case PS_NT_NULLIF:
        BuildNullIf(in_node);
        return;
    default:
        break;
    }
    CASE_BUILDER_INVALID_PT();
}

void AECaseExprBuilder::BuildSearchedCase(PSNonTerminalParseNode* in_node)
{
    if ((2 != in_node->GetChildCount()) || !CaseIsListOf(in_node->GetChild(0), PS_NT_SEARCHED_WHEN_CLAUSE_LIST))
    {
        CASE_BUILDER_INVALID_PT();
    }
    AutoPtr<AEValueList> whenClauses;
    {
        AEWhenClauseListBuilder listBuilder(m_queryScope);
        whenClauses = listBuilder.Build(in_node->GetChild(0));
    }
    SharedPtr<AEValueExpr> elseClause = BuildElseClause(in_node->GetChild(1));
    TypeStandInResults(whenClauses.Get(), elseClause.Get());
    SharedPtr<AEValueExpr> built(new AESearchedCase(std::move(whenClauses), elseClause, GetCoercionHandler()));
    m_result = built;
}

void AECaseExprBuilder::BuildSimpleCase(PSNonTerminalParseNode* in_node)
{
    if ((3 != in_node->GetChildCount()) || !CaseIsListOf(in_node->GetChild(1), PS_NT_SIMPLE_WHEN_CLAUSE_LIST))
    {
        CASE_BUILDER_INVALID_PT();
    }
    SharedPtr<AEValueExpr> operand = BuildValue(in_node->GetChild(0));
    AutoPtr<AEValueList> whenClauses;
    {
        AEWhenClauseListBuilder listBuilder(m_queryScope);
        whenClauses = listBuilder.Build(in_node->GetChild(1));
    }
    SharedPtr<AEValueExpr> elseClause = BuildElseClause(in_node->GetChild(2));
    TypeStandInResults(whenClauses.Get(), elseClause.Get());
    SharedPtr<AEValueExpr> built(
        new AESimpleCase(operand, std::move(whenClauses), elseClause, GetCoercionHandler()));
    m_result = built;
}

void AECaseExprBuilder::BuildCoalesce(PSNonTerminalParseNode* in_node)
{
    if ((1 != in_node->GetChildCount()) || CaseIsNullParseNode(in_node->GetChild(0)))
    {
        CASE_BUILDER_INVALID_PT();
    }
    PSParseNode* arguments = in_node->GetChild(0);
    const uint32_t count = arguments->GetChildCount();
    if (0 == count)
    {
        CASE_BUILDER_INVALID_PT();
    }
    AutoPtr<AEValueList> values(new AEValueList());
    for (uint32_t i = 0; i < count; ++i)
    {
        values->AddNode(BuildValue(CaseArgumentExpression(arguments->GetChild(i))));
    }
    {
        // Parameters that an argument passes on, typed by nothing within it, take the type of
        // the first argument with a type of its own.
        std::vector<AEValueExpr*> arguments;
        for (uint32_t i = 0; i < values->GetChildCount(); ++i)
        {
            arguments.push_back(values->GetElement(i));
        }
        AEParameter::TypeStandInsAmong(arguments, std::vector<AENode*>(), CaseContextOf(m_queryScope));
    }
    SharedPtr<AEValueExpr> built(new AECoalesce(std::move(values), GetCoercionHandler()));
    m_result = built;
}

void AECaseExprBuilder::BuildNullIf(PSNonTerminalParseNode* in_node)
{
    if ((2 != in_node->GetChildCount()) || CaseIsNullParseNode(in_node->GetChild(0)) ||
        CaseIsNullParseNode(in_node->GetChild(1)))
    {
        CASE_BUILDER_INVALID_PT();
    }
    AutoPtr<AEValueList> left;
    AutoPtr<AEValueList> right;
    {
        AERowValueListBuilder rowBuilder(m_queryScope);
        left = rowBuilder.Build(in_node->GetChild(0));
        right = rowBuilder.Build(in_node->GetChild(1));
    }
    // Parameters that a CASE (or the like) passes on, typed by nothing within it, take the type of
    // the value beside it: the second argument the first's, the first the second's.
    if ((1 == left->GetChildCount()) && (1 == right->GetChildCount()))
    {
        AEParameter::TypeStandInsBeside(right->GetElement(0), left->GetElement(0), CaseContextOf(m_queryScope));
        AEParameter::TypeStandInsBeside(left->GetElement(0), right->GetElement(0), CaseContextOf(m_queryScope));
    }
    AutoPtr<AEComparison> equal(
        new AEComparison(CaseContextOf(m_queryScope), SE_COMP_EQUAL, std::move(left), std::move(right)));
    SharedPtr<AEValueExpr> built(new AENullIf(std::move(equal), GetCoercionHandler()));
    m_result = built;
}

void AECaseExprBuilder::TypeStandInResults(AEValueList* in_whenClauses, AEValueExpr* in_elseClause)
{
    // Parameters that a result passes on, typed by nothing within it, take the type of the first
    // result with a type of its own; each WHEN clause derives its type again with its result.
    std::vector<AEValueExpr*> results;
    std::vector<AENode*> roots;
    const uint32_t count = (nullptr == in_whenClauses) ? 0 : in_whenClauses->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        AENode* clause = in_whenClauses->GetChild(i);
        AENode* result = (nullptr == clause) ? nullptr : clause->GetChild(1);
        if ((nullptr != result) && result->IsValueExpr())
        {
            results.push_back(result->GetAsValueExpr());
            roots.push_back(clause);
        }
    }
    if (nullptr != in_elseClause)
    {
        results.push_back(in_elseClause);
        roots.push_back(nullptr);
    }
    AEParameter::TypeStandInsAmong(results, roots, CaseContextOf(m_queryScope));
}

SharedPtr<AEValueExpr> AECaseExprBuilder::BuildElseClause(PSParseNode* in_node)
{
    if (CaseIsNullParseNode(in_node))
    {
        return SharedPtr<AEValueExpr>();
    }
    if ((PS_NT_ELSE_CLAUSE != in_node->GetNonTerminalType()) || (1 != in_node->GetChildCount()))
    {
        CASE_BUILDER_INVALID_PT();
    }
    return BuildValue(in_node->GetChild(0));
}

SharedPtr<AEValueExpr> AECaseExprBuilder::BuildValue(PSParseNode* in_node)
{
    AEValueExprBuilder valueBuilder(m_queryScope);
    return valueBuilder.Build(in_node);
}

ICoercionHandler* AECaseExprBuilder::GetCoercionHandler()
{
    DSIExtCustomBehaviorProvider* provider = CaseContextOf(m_queryScope)->GetCustomBehaviorProvider();
    return (nullptr == provider) ? nullptr : provider->GetCoercionHandler();
}

} // namespace SQLEngine
} // namespace Varav

#undef CASE_BUILDER_INVALID_PT
