#include "SQLEngine/AEOptimizer/AEFilterOptimizer.h"

#include "SQLEngine/AEManipulator/AEDeMorgansProcessor.h"
#include "SQLEngine/AEManipulator/AETreeManipulator.h"
#include "SQLEngine/AEManipulator/AETreeSearcher.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBinaryBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AENullIf.h"
#include "SQLEngine/DSIExt/DSIExtPassdownInformation.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <algorithm>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kFilterOptimizerPath[] = "AEOptimizer/AEFilterOptimizer";

// The pass-down answers used when the data engine gives none: everything accepted.
DSIExtPassdownInformation& FilterOptimizerDefaultPassdown()
{
    static DSIExtPassdownInformation s_default;
    return s_default;
}

bool FilterOptimizerIsSubQueryNode(const AENode* in_node)
{
    const AENodeType type = in_node->GetNodeType();
    return (AE_NT_SUB_QUERY == type) || (AE_NT_VALUE_SUB_QUERY == type);
}

bool FilterOptimizerIsOuterJoin(const AENode* in_node)
{
    return (AE_NT_JOIN == in_node->GetNodeType()) &&
           (AE_INNER_JOIN != static_cast<const AEJoin*>(in_node)->GetJoinType());
}

// An inner or a cross join: a node that may drop rows of its operands.
bool FilterOptimizerIsDroppingJoin(const AENode* in_node)
{
    return (AE_NT_CROSS_JOIN == in_node->GetNodeType()) ||
           ((AE_NT_JOIN == in_node->GetNodeType()) && !FilterOptimizerIsOuterJoin(in_node));
}

// The families whose values compare with each other without a conversion that can fail.
enum FilterFamily
{
    FILTER_FAMILY_NUMBER,
    FILTER_FAMILY_TEXT,
    FILTER_FAMILY_DATETIME,
    FILTER_FAMILY_OTHER
};

FilterFamily FilterOptimizerFamilyOf(const AEValueExpr* in_value)
{
    const Support::SqlTypeMetadata* type = const_cast<AEValueExpr*>(in_value)->GetMetadata();
    if (nullptr == type)
    {
        return FILTER_FAMILY_OTHER;
    }
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    const int16_t sqlType = type->GetSqlType();
    if (types.IsNumericType(sqlType) || (SQL_BIT == sqlType))
    {
        return FILTER_FAMILY_NUMBER;
    }
    if (types.IsAnyCharacterType(sqlType))
    {
        return FILTER_FAMILY_TEXT;
    }
    return types.IsDatetimeType(sqlType) ? FILTER_FAMILY_DATETIME : FILTER_FAMILY_OTHER;
}

// A value that takes the type of what it is compared with, once for the statement: a
// character-string literal, a NULL, a parameter.
bool FilterOptimizerTakesOtherType(const AENode* in_value)
{
    switch (in_value->GetNodeType())
    {
    case AE_NT_NULL:
    case AE_NT_PARAMETER:
        return true;
    case AE_NT_LITERAL:
        return AEMetadataUtils::IsCharacterStringLiteral(
            const_cast<AENode*>(in_value)->GetAsValueExpr());
    default:
        return false;
    }
}

bool FilterOptimizerMayRaise(const AENode* in_filter);

// Whether every exact value of a comparison (or IN list) fits the exact type it is compared in: a
// DECIMAL(38,37) beside a DECIMAL(38,0) needs more digits than any type holds.
bool FilterOptimizerFitsCompareType(const AENode* in_filter);

// Whether the values, plain each, are of one family (those that take the other's type aside).
// in_values holds value nodes, value lists of them and the WHEN clauses of a searched CASE.
bool FilterOptimizerIsOneQuietFamily(const std::vector<const AENode*>& in_values, bool in_isNullTest);

// A value read as it is: a column, a literal, a NULL, a parameter, a negated number literal, or a
// searched CASE whose conditions may not raise and whose results are such values of one family
// (COALESCE and NULLIF as the CASE they abbreviate).
bool FilterOptimizerIsPlainValue(const AENode* in_value)
{
    switch (in_value->GetNodeType())
    {
    case AE_NT_COLUMN:
    case AE_NT_LITERAL:
    case AE_NT_NULL:
    case AE_NT_PARAMETER:
        return true;
    case AE_NT_NEGATE:
        return (1 == in_value->GetChildCount()) && (AE_NT_LITERAL == in_value->GetChild(0)->GetNodeType());
    case AE_NT_SEARCHED_CASE:
    {
        std::vector<const AENode*> results;
        for (uint32_t i = 0; i < in_value->GetChildCount(); ++i)
        {
            results.push_back(in_value->GetChild(i));
        }
        return FilterOptimizerIsOneQuietFamily(results, false);
    }
    case AE_NT_COALESCE:
        // Testing an argument for NULL raises nothing: its arguments decide.
        return FilterOptimizerIsOneQuietFamily(std::vector<const AENode*>(1, in_value->GetChild(0)), false);
    case AE_NT_NULLIF:
    {
        const AENullIf* nullIf = in_value->GetAsValueExpr()->GetAsNullIf();
        return !FilterOptimizerMayRaise(nullIf->GetComparison()) &&
               FilterOptimizerIsOneQuietFamily(std::vector<const AENode*>(1, nullIf->GetValue()), false);
    }
    default:
        return false;
    }
}

bool FilterOptimizerIsOneQuietFamily(const std::vector<const AENode*>& in_values, bool in_isNullTest)
{
    bool hasFamily = false;
    FilterFamily family = FILTER_FAMILY_OTHER;
    std::vector<const AENode*> pending(in_values);
    while (!pending.empty())
    {
        const AENode* value = pending.back();
        pending.pop_back();
        const AENodeType type = value->GetNodeType();
        if (AE_NT_VALUE_LIST == type)
        {
            for (uint32_t i = 0; i < value->GetChildCount(); ++i)
            {
                pending.push_back(value->GetChild(i));
            }
            continue;
        }
        if (AE_NT_SEARCHED_WHEN_CLAUSE == type)
        {
            // The condition, then the result.
            if ((2 != value->GetChildCount()) || FilterOptimizerMayRaise(value->GetChild(0)))
            {
                return false;
            }
            pending.push_back(value->GetChild(1));
            continue;
        }
        if (!value->IsValueExpr() || !FilterOptimizerIsPlainValue(value))
        {
            return false;
        }
        if (in_isNullTest || FilterOptimizerTakesOtherType(value))
        {
            continue;
        }
        const FilterFamily own = FilterOptimizerFamilyOf(value->GetAsValueExpr());
        if ((FILTER_FAMILY_OTHER == own) || (hasFamily && (own != family)))
        {
            return false;
        }
        hasFamily = true;
        family = own;
    }
    return true;
}

// Whether evaluating the filter on a row may raise an error: anything but plain values compared
// within one family of types (numbers, text, dates and times), combined with AND, OR and NOT. A
// function, arithmetic, a cast, a CASE or a comparison that converts a column to another family
// (text read as a number) may.
bool FilterOptimizerMayRaise(const AENode* in_filter)
{
    // A list of the conditions left to look at rather than recursion: AND, OR and NOT nest as
    // deep as the statement does.
    std::vector<const AENode*> pending(1, in_filter);
    std::vector<const AENode*> operands;
    while (!pending.empty())
    {
        const AENode* filter = pending.back();
        pending.pop_back();
        switch (filter->GetNodeType())
        {
        case AE_NT_AND:
        case AE_NT_OR:
        case AE_NT_NOT:
        case AE_NT_BOOLEAN_TRUE:
            for (uint32_t i = filter->GetChildCount(); i > 0; --i)
            {
                pending.push_back(filter->GetChild(i - 1));
            }
            continue;
        case AE_NT_COMPARISON:
        case AE_NT_IN_PREDICATE:
        case AE_NT_LIKE_PREDICATE:
        case AE_NT_NULL_PREDICATE:
            break;
        default:
            return true;
        }
        operands.clear();
        for (uint32_t i = 0; i < filter->GetChildCount(); ++i)
        {
            operands.push_back(filter->GetChild(i));
        }
        if (!FilterOptimizerIsOneQuietFamily(operands, AE_NT_NULL_PREDICATE == filter->GetNodeType()) ||
            !FilterOptimizerFitsCompareType(filter))
        {
            return true;
        }
    }
    return false;
}

bool FilterOptimizerFitsCompareType(const AENode* in_filter)
{
    AEBooleanExpr* filter = const_cast<AENode*>(in_filter)->GetAsBooleanExpr();
    const Support::SqlTypeMetadata* compare = filter->GetMetadata();
    if ((nullptr == compare) || !compare->IsExactNumericType())
    {
        return true;
    }
    const int32_t room = compare->GetPrecision() - compare->GetScale();
    for (AETreeWalker walker(const_cast<AENode*>(in_filter)); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (!node->IsValueExpr() || (AE_NT_VALUE_LIST == node->GetNodeType()))
        {
            continue;
        }
        const Support::SqlTypeMetadata* type = node->GetAsValueExpr()->GetMetadata();
        if ((nullptr != type) && (type->IsExactNumericType() || type->IsIntegerType()) &&
            (type->GetPrecision() - type->GetScale() > room))
        {
            return false;
        }
    }
    return true;
}

// The kinds of node a filter may be moved onto or into.
bool FilterOptimizerIsTargetKind(const AENode* in_node)
{
    switch (in_node->GetNodeType())
    {
    case AE_NT_SELECT:
    case AE_NT_JOIN:
    case AE_NT_CROSS_JOIN:
    case AE_NT_TABLE:
    case AE_NT_SUB_QUERY:
        return true;
    default:
        return false;
    }
}

// Whether a filter over in_node may go down into its child in_child. Through a selection, a
// cross join and an inner join it may. Below an outer join a WHERE-like filter may enter only a
// preserved side; the join's own ON condition may enter only its null-supplying side (its
// conjuncts on the preserved side were kept back before). A full outer join has no side to enter.
bool FilterOptimizerMayEnter(AENode* in_node, AENode* in_child, bool in_isOwnCondition)
{
    switch (in_node->GetNodeType())
    {
    case AE_NT_SELECT:
    case AE_NT_CROSS_JOIN:
        return true;
    case AE_NT_JOIN:
    {
        AEJoin* join = static_cast<AEJoin*>(in_node);
        const bool isLeft = (join->GetLeftOperand() == in_child);
        switch (join->GetJoinType())
        {
        case AE_INNER_JOIN:
            return true;
        case AE_LEFT_OUTER_JOIN:
            return in_isOwnCondition ? !isLeft : isLeft;
        case AE_RIGHT_OUTER_JOIN:
            return in_isOwnCondition ? isLeft : !isLeft;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

// The child a filter that reads no relation may go to: the input of a selection, the left
// operand of a cross join or an inner join; an outer join is a barrier.
AENode* FilterOptimizerConstantStep(AENode* in_node)
{
    switch (in_node->GetNodeType())
    {
    case AE_NT_SELECT:
        return static_cast<AESelect*>(in_node)->GetOperand();
    case AE_NT_CROSS_JOIN:
        return static_cast<AECrossJoin*>(in_node)->GetLeftOperand();
    case AE_NT_JOIN:
    {
        AEJoin* join = static_cast<AEJoin*>(in_node);
        return (AE_INNER_JOIN == join->GetJoinType()) ? join->GetLeftOperand() : nullptr;
    }
    default:
        return nullptr;
    }
}

// Whether a relational node may take the place of its child through the tree manipulator's
// operand replacement (a unary operator, a join or set operation, or the query statement).
bool FilterOptimizerCanReplaceIn(const AENode* in_parent)
{
    if (nullptr == in_parent)
    {
        return false;
    }
    switch (in_parent->GetNodeType())
    {
    case AE_NT_AGGREGATE:
    case AE_NT_DISTINCT:
    case AE_NT_PROJECT:
    case AE_NT_SELECT:
    case AE_NT_SORT:
    case AE_NT_TOP_N_SORT:
    case AE_NT_TOP:
    case AE_NT_CROSS_JOIN:
    case AE_NT_JOIN:
    case AE_NT_UNION:
    case AE_NT_EXCEPT:
    case AE_NT_INTERSECT:
    case AE_NT_QUERY:
        return true;
    default:
        return false;
    }
}

// The selection or join whose condition holds the filter as a conjunct; null for a filter
// anywhere else (a WHEN of a CASE, a NULLIF's comparison, below an OR or a NOT already handled).
AENode* FilterOptimizerHolderOf(AEBooleanExpr* in_filter)
{
    AENode* holderNode = in_filter->GetParent();
    while ((nullptr != holderNode) && (AE_NT_AND == holderNode->GetNodeType()))
    {
        holderNode = holderNode->GetParent();
    }
    if ((nullptr == holderNode) ||
        ((AE_NT_SELECT != holderNode->GetNodeType()) && (AE_NT_JOIN != holderNode->GetNodeType())))
    {
        return nullptr;
    }
    return holderNode;
}

// The unmarked filters of one query that are not AND nodes.
size_t FilterOptimizerCountOpen(AENode* in_scopeRoot)
{
    size_t count = 0;
    for (AETreeWalker walker(in_scopeRoot); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if ((node != in_scopeRoot) && FilterOptimizerIsSubQueryNode(node))
        {
            walker.SkipCurSubTree();
            continue;
        }
        if (node->IsBooleanExpr() && !node->GetAsBooleanExpr()->HasBeenOptimized() &&
            (AE_NT_AND != node->GetNodeType()))
        {
            ++count;
        }
    }
    return count;
}

} // namespace

AEFilterOptimizer::AEFilterOptimizer(DSIExtDataEngineContext* in_context, DSIExtPassdownInformation* in_passdownInfo)
    : m_context(in_context),
      m_passdownInfo((nullptr != in_passdownInfo) ? in_passdownInfo : &FilterOptimizerDefaultPassdown()),
      m_scopeRoot(nullptr)
{
}

AEFilterOptimizer::~AEFilterOptimizer() {}

void AEFilterOptimizer::Optimize(AEStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG_IN(kFilterOptimizerPath);
    }
    // Every query of the statement: the statement itself and each sub-query node. A move never
    // frees a sub-query node, so the list stays good while the filters move.
    std::vector<AENode*> scopes;
    for (AETreeWalker walker(in_statement); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if ((node == in_statement) || FilterOptimizerIsSubQueryNode(node))
        {
            scopes.push_back(node);
        }
    }
    // The innermost queries first: a filter's own sub-queries are settled before it moves.
    for (std::vector<AENode*>::reverse_iterator it = scopes.rbegin(); it != scopes.rend(); ++it)
    {
        DoOptimize(*it);
    }
    PostProcessAET(in_statement);
}

void AEFilterOptimizer::SetFilterOptimized(AEBooleanExpr* in_filter)
{
    std::vector<AEBooleanExpr*> pending;
    if (nullptr != in_filter)
    {
        pending.push_back(in_filter);
    }
    while (!pending.empty())
    {
        AEBooleanExpr* filter = pending.back();
        pending.pop_back();
        filter->SetHasBeenOptimized(true);
        const AENodeType type = filter->GetNodeType();
        if ((AE_NT_AND == type) || (AE_NT_OR == type))
        {
            AEBinaryBooleanExpr* binary = filter->GetAsBinaryBooleanExpr();
            if (nullptr != binary->GetRightOperand())
            {
                pending.push_back(binary->GetRightOperand());
            }
            if (nullptr != binary->GetLeftOperand())
            {
                pending.push_back(binary->GetLeftOperand());
            }
        }
        else if ((AE_NT_NOT == type) && (nullptr != filter->GetAsNot()->GetOperand()))
        {
            pending.push_back(filter->GetAsNot()->GetOperand());
        }
    }
}

void AEFilterOptimizer::DoOptimize(AENode* in_scopeRoot)
{
    AENode* const savedScopeRoot = m_scopeRoot;
    m_scopeRoot = in_scopeRoot;

    // Each round settles one filter, or rewrites a NOT over a comparison into a comparison that a
    // later round settles; more rounds than that would mean a filter that never settles.
    const size_t maxRounds = 2 * FilterOptimizerCountOpen(in_scopeRoot) + 1;
    for (size_t round = 0;; ++round)
    {
        // The first open filter in walk order, found afresh each round since the last move may
        // have freed nodes. AND nodes are walked through: their conjuncts move one by one.
        AEBooleanExpr* next = nullptr;
        for (AETreeWalker walker(in_scopeRoot); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if ((node != in_scopeRoot) && FilterOptimizerIsSubQueryNode(node))
            {
                walker.SkipCurSubTree();
                continue;
            }
            if (!node->IsBooleanExpr())
            {
                continue;
            }
            AEBooleanExpr* filter = node->GetAsBooleanExpr();
            const AENodeType type = filter->GetNodeType();
            if (filter->HasBeenOptimized() || (AE_NT_BOOLEAN_TRUE == type) || (AE_NT_AND == type))
            {
                continue;
            }
            if (nullptr == FilterOptimizerHolderOf(filter))
            {
                // A condition inside a value stays where it is: settled without a move, so the
                // walk goes on rather than starting again (a CASE of many WHENs, NULLIF nested
                // in NULLIF, would cost a walk of the whole query each).
                SetFilterOptimized(filter);
                continue;
            }
            next = filter;
            break;
        }
        if (nullptr == next)
        {
            break;
        }
        if (round >= maxRounds)
        {
            throw SELogicErrorException(SE_EK_LOGIC_ERROR, SEPlaceParams("DoOptimize", kFilterOptimizerPath, __LINE__));
        }
        PushDownFilter(next);
    }

    // An AND whose two operands are settled is settled too; the deepest first.
    std::vector<AEBooleanExpr*> ands;
    for (AETreeWalker walker(in_scopeRoot); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if ((node != in_scopeRoot) && FilterOptimizerIsSubQueryNode(node))
        {
            walker.SkipCurSubTree();
            continue;
        }
        if (AE_NT_AND == node->GetNodeType())
        {
            ands.push_back(node->GetAsBooleanExpr());
        }
    }
    for (std::vector<AEBooleanExpr*>::reverse_iterator it = ands.rbegin(); it != ands.rend(); ++it)
    {
        AEBinaryBooleanExpr* conjunction = (*it)->GetAsBinaryBooleanExpr();
        if ((nullptr != conjunction->GetLeftOperand()) && conjunction->GetLeftOperand()->HasBeenOptimized() &&
            (nullptr != conjunction->GetRightOperand()) && conjunction->GetRightOperand()->HasBeenOptimized())
        {
            conjunction->SetHasBeenOptimized(true);
        }
    }
    m_scopeRoot = savedScopeRoot;
}

void AEFilterOptimizer::PushDownFilter(AEBooleanExpr* in_filter)
{
    // A condition over grouped values belongs above the aggregation.
    if (AETreeSearcher::FindNodeTypeInTree(AE_NT_PROXY_COLUMN, in_filter))
    {
        SetFilterOptimized(in_filter);
        return;
    }
    // The filter is a conjunct of the condition of its holder: a selection or a join. A filter
    // anywhere else stays.
    AENode* holderNode = FilterOptimizerHolderOf(in_filter);
    if (nullptr == holderNode)
    {
        SetFilterOptimized(in_filter);
        return;
    }
    AERelationalExpr* holder = holderNode->GetAsRelationalExpr();

    switch (in_filter->GetNodeType())
    {
    case AE_NT_COMPARISON:
    case AE_NT_LIKE_PREDICATE:
    case AE_NT_NULL_PREDICATE:
        PushDownSimpleFilter(in_filter, holder);
        break;
    case AE_NT_IN_PREDICATE:
        PushDownInPredicate(in_filter, holder);
        break;
    case AE_NT_OR:
        PushDownOr(in_filter, holder);
        break;
    case AE_NT_NOT:
        PushDownNot(in_filter, holder);
        break;
    default:
        // EXISTS and quantified comparisons stay, as does anything else.
        in_filter->SetHasBeenOptimized(true);
        break;
    }
}

void AEFilterOptimizer::PushDownInPredicate(AEBooleanExpr* in_filter, AERelationalExpr* in_holder)
{
    AENode* right = in_filter->GetAsInPredicate()->GetRightOperand();
    if ((nullptr != right) && (AE_NT_SUB_QUERY == right->GetNodeType()))
    {
        in_filter->SetHasBeenOptimized(true);
        return;
    }
    PushDownSimpleFilter(in_filter, in_holder);
}

void AEFilterOptimizer::PushDownOr(AEBooleanExpr* in_filter, AERelationalExpr* in_holder)
{
    // A disjunction moves as one filter.
    SetFilterOptimized(in_filter);
    PushDownSimpleFilter(in_filter, in_holder);
}

void AEFilterOptimizer::PushDownNot(AEBooleanExpr* in_filter, AERelationalExpr* in_holder)
{
    AENot* negation = in_filter->GetAsNot();
    AEBooleanExpr* operand = negation->GetOperand();
    const AENodeType operandType = (nullptr != operand) ? operand->GetNodeType() : AE_NT_BOOLEAN_TRUE;
    if (AE_NT_COMPARISON == operandType)
    {
        // The complementary comparison takes the NOT's place and is placed in a later round; the
        // NOT is gone.
        AEDeMorgansProcessor::ProcessNot(m_context, negation);
        return;
    }
    AEDeMorgansProcessor::ProcessNot(m_context, negation);
    if ((AE_NT_EXISTS_PREDICATE == operandType) || (AE_NT_IN_PREDICATE == operandType) ||
        (AE_NT_QUANTIFIED_COMPARISON == operandType))
    {
        return;
    }
    PushDownSimpleFilter(in_filter, in_holder);
}

void AEFilterOptimizer::PushDownSimpleFilter(AEBooleanExpr* in_filter, AERelationalExpr* in_holder)
{
    std::vector<RelationPath> paths;
    const RelationScan scan = ExtractRelExprsFromExpr(in_filter, in_holder, paths);
    if (!CanBePushed(scan, in_holder, paths))
    {
        in_filter->SetHasBeenOptimized(true);
        return;
    }
    DoPushDownFilter(in_filter, in_holder, FindTarget(in_holder, paths, FilterOptimizerMayRaise(in_filter)));
}

bool AEFilterOptimizer::CanBePushed(RelationScan in_scan, AERelationalExpr* in_holder,
                                    const std::vector<RelationPath>& in_paths)
{
    return (SCAN_ELSEWHERE != in_scan) &&
           !(FilterOptimizerIsOuterJoin(in_holder) && ReadsPreservedSide(in_holder, in_paths));
}

AEFilterOptimizer::RelationScan AEFilterOptimizer::ExtractRelExprsFromExpr(AEBooleanExpr* in_filter,
                                                                          AERelationalExpr* in_holder,
                                                                          std::vector<RelationPath>& out_paths) const
{
    out_paths.clear();
    std::vector<AENamedRelationalExpr*> seen;
    for (AETreeWalker walker(in_filter); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_COLUMN != node->GetNodeType())
        {
            continue;
        }
        AENamedRelationalExpr* relation = static_cast<AEColumn*>(node)->GetNamedRelationalExpr();
        if ((nullptr == relation) || (seen.end() != std::find(seen.begin(), seen.end(), relation)))
        {
            continue;
        }
        seen.push_back(relation);
        // Where the relation lies, by its ancestors: below the holder, somewhere else in the
        // filter's own query, inside another query (a sub-query of the filter, whose relations
        // are its own business), or in an enclosing query (an outer reference, a constant here).
        RelationPath upward(1, relation);
        bool isBelowHolder = false;
        for (AENode* up = relation->GetParent(); nullptr != up; up = up->GetParent())
        {
            if (up == in_holder)
            {
                isBelowHolder = true;
                break;
            }
            if (up == m_scopeRoot)
            {
                return SCAN_ELSEWHERE;
            }
            if (FilterOptimizerIsSubQueryNode(up))
            {
                break;
            }
            upward.push_back(up);
        }
        if (isBelowHolder)
        {
            upward.push_back(in_holder);
            std::reverse(upward.begin(), upward.end());
            out_paths.push_back(upward);
        }
    }
    return SCAN_BELOW_HOLDER;
}

AERelationalExpr* AEFilterOptimizer::FindTarget(AERelationalExpr* in_holder,
                                                const std::vector<RelationPath>& in_paths,
                                                bool in_mayRaise) const
{
    const bool isJoinCondition = (AE_NT_JOIN == in_holder->GetNodeType());
    // A filter that may raise goes below no inner or cross join (the join may drop the rows it
    // raises on) and into no inner join's condition (evaluated beside the written one). It may
    // become the condition of a cross join, which meets every pair the written query reaches.
    // A join's own condition may still enter its operands: it is evaluated on their pairs.
    const auto isBarrier = [&](AENode* in_current, AENode* in_next) {
        if (!in_mayRaise)
        {
            return false;
        }
        if (FilterOptimizerIsDroppingJoin(in_current) && !(isJoinCondition && (in_current == in_holder)))
        {
            return true;
        }
        return (AE_NT_JOIN == in_next->GetNodeType()) && !FilterOptimizerIsOuterJoin(in_next);
    };
    AENode* current = in_holder;
    if (in_paths.empty())
    {
        // Constants, parameters and outer references: through selections, inner joins and cross
        // joins only, to the left.
        for (;;)
        {
            if (isJoinCondition && (current == in_holder) && FilterOptimizerIsOuterJoin(current))
            {
                break;
            }
            AENode* next = FilterOptimizerConstantStep(current);
            if ((nullptr == next) || !FilterOptimizerIsTargetKind(next) || isBarrier(current, next))
            {
                break;
            }
            current = next;
        }
        return current->GetAsRelationalExpr();
    }
    // Down the path that every relation shares, as far as the joins on it let the filter go.
    for (size_t depth = 1;; ++depth)
    {
        AENode* next = nullptr;
        bool isShared = true;
        for (const RelationPath& path : in_paths)
        {
            if (depth >= path.size())
            {
                isShared = false;
                break;
            }
            if (nullptr == next)
            {
                next = path[depth];
            }
            else if (next != path[depth])
            {
                isShared = false;
                break;
            }
        }
        if (!isShared || (nullptr == next) ||
            !FilterOptimizerMayEnter(current, next, isJoinCondition && (current == in_holder)) ||
            !FilterOptimizerIsTargetKind(next) || isBarrier(current, next))
        {
            break;
        }
        current = next;
    }
    return current->GetAsRelationalExpr();
}

void AEFilterOptimizer::DoPushDownFilter(AEBooleanExpr* in_filter, AERelationalExpr* in_holder,
                                         AERelationalExpr* in_target)
{
    AENode* targetParent = in_target->GetParent();
    const bool isInnerJoin = (AE_NT_JOIN == in_target->GetNodeType()) && !FilterOptimizerIsOuterJoin(in_target);
    // Nowhere to go, or only to where the filter already is: a selection directly above the
    // target (an inner join below it still takes the filter into its condition).
    if ((in_target == in_holder) ||
        ((AE_NT_SELECT == in_holder->GetNodeType()) && (targetParent == in_holder) && !isInnerJoin))
    {
        in_filter->SetHasBeenOptimized(true);
        return;
    }
    if (FilterOptimizerIsOuterJoin(in_target))
    {
        // The filter may not enter the outer join, nor join its ON condition: it goes into a
        // selection directly above it.
        if (AE_NT_SELECT == targetParent->GetNodeType())
        {
            AETreeManipulator::PushToSelect(AETreeManipulator::ProcessFilter(in_filter),
                                            targetParent->GetAsRelationalExpr());
        }
        else
        {
            AEBinaryRelationalExpr* binary = targetParent->GetAsRelationalExpr()->GetAsBinaryRelationalExpr();
            AETreeManipulator::InsertSelectInBinaryRelExpr(binary, in_target,
                                                           AETreeManipulator::ProcessFilter(in_filter));
        }
    }
    else
    {
        AETreeManipulator::PushDownFilter(m_passdownInfo, in_filter, in_target);
    }
    // Moved, or kept back by the data engine's answers: settled either way.
    in_filter->SetHasBeenOptimized(true);
}

bool AEFilterOptimizer::ReadsPreservedSide(AERelationalExpr* in_holder, const std::vector<RelationPath>& in_paths)
{
    AEJoin* join = in_holder->GetAsJoin();
    for (const RelationPath& path : in_paths)
    {
        if (path.size() < 2)
        {
            continue;
        }
        const bool isLeft = (join->GetLeftOperand() == path[1]);
        switch (join->GetJoinType())
        {
        case AE_LEFT_OUTER_JOIN:
            if (isLeft)
            {
                return true;
            }
            break;
        case AE_RIGHT_OUTER_JOIN:
            if (!isLeft)
            {
                return true;
            }
            break;
        case AE_FULL_OUTER_JOIN:
            return true;
        default:
            break;
        }
    }
    return false;
}

void AEFilterOptimizer::PostProcessAET(AEStatement* in_statement)
{
    for (bool isChanged = true; isChanged;)
    {
        isChanged = false;
        for (AETreeWalker walker(in_statement); walker.HasMore() && !isChanged;)
        {
            AENode* node = walker.GetNext();
            const AENodeType type = node->GetNodeType();
            if (AE_NT_JOIN == type)
            {
                AEJoin* join = static_cast<AEJoin*>(node);
                if ((AE_INNER_JOIN == join->GetJoinType()) && (nullptr != join->GetJoinCond()) &&
                    (AE_NT_BOOLEAN_TRUE == join->GetJoinCond()->GetNodeType()) &&
                    FilterOptimizerCanReplaceIn(join->GetParent()))
                {
                    AETreeManipulator::ConvertJoinToCrossJoin(join);
                    isChanged = true;
                }
            }
            else if (AE_NT_SELECT == type)
            {
                AESelect* select = static_cast<AESelect*>(node);
                AEBooleanExpr* condition = select->GetSelectCond();
                if ((nullptr == condition) || (nullptr == select->GetOperand()))
                {
                    continue;
                }
                if (AE_NT_BOOLEAN_TRUE == condition->GetNodeType())
                {
                    if (AETreeManipulator::CanRemoveSelectNode(select))
                    {
                        AETreeManipulator::RemoveSelectNode(select);
                        isChanged = true;
                    }
                }
                else if ((AE_NT_CROSS_JOIN == select->GetOperand()->GetNodeType()) &&
                         FilterOptimizerCanReplaceIn(select->GetParent()))
                {
                    AETreeManipulator::ConvertCrossJoinToJoin(select->GetOperand(), select);
                    isChanged = true;
                }
            }
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
