#include "SQLEngine/Materializer/ETIndexUtils.h"

#include "DSI/MemoryManager.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedResult.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Materializer/ETJoinMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexedTemporaryTable.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETIndexUtilsImpl
{

const char* const SOURCE_PATH = "Materializer/ETIndexUtils";

// Characters of the indexed table are stored two bytes wide.
const uint8_t TABLE_BYTES_PER_CHAR = 2;

typedef std::vector<AERelationalExpr*> RelationList;

// The relations of an operand that its columns can name: every table, join and sub-query of its
// subtree, the operand included, in pre-order.
void LocateTableExpressions(AERelationalExpr* in_operand, RelationList& out_relations)
{
    AETreeWalker walker(in_operand);
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        switch (node->GetNodeType())
        {
            case AE_NT_CROSS_JOIN:
            case AE_NT_JOIN:
            case AE_NT_SUB_QUERY:
            case AE_NT_TABLE:
            {
                out_relations.push_back(node->GetAsRelationalExpr());
                break;
            }
            default:
            {
                break;
            }
        }
    }
}

// Whether the relation is one of the list (by identity). The column's own number identifies it,
// so no name lookup is needed (an unnamed column of a derived table would have none).
bool FindColumn(const RelationList& in_relations, AERelationalExpr* in_relation)
{
    if (nullptr == in_relation)
    {
        return false;
    }
    for (AERelationalExpr* relation : in_relations)
    {
        if (relation == in_relation)
        {
            return true;
        }
    }
    return false;
}

// Which side an operand reads.
enum OperandSide
{
    SIDE_NONE,
    SIDE_OUTER,
    SIDE_INNER,
    SIDE_BOTH
};

// The side that the columns of the operand's subtree read; columns of other query levels are
// passed over.
OperandSide SideOf(AEValueExpr* in_value, const RelationList& in_outer, const RelationList& in_inner)
{
    bool outerSeen = false;
    bool innerSeen = false;
    AETreeWalker walker(in_value);
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        if (AE_NT_COLUMN != node->GetNodeType())
        {
            continue;
        }
        AERelationalExpr* relation = node->GetAsValueExpr()->GetAsColumn()->GetNamedRelationalExpr();
        if (FindColumn(in_outer, relation))
        {
            outerSeen = true;
        }
        else if (FindColumn(in_inner, relation))
        {
            innerSeen = true;
        }
    }
    if (outerSeen && innerSeen)
    {
        return SIDE_BOTH;
    }
    if (outerSeen)
    {
        return SIDE_OUTER;
    }
    return innerSeen ? SIDE_INNER : SIDE_NONE;
}

// What one comparison contributes.
enum ComparisonOutcome
{
    // A probe value and a key value: taken.
    COMPARISON_KEY,
    // Both operands read the same side: not a key, it stays in the join condition only.
    COMPARISON_RESIDUAL,
    // The comparison keeps the condition from driving an index.
    COMPARISON_REFUSED
};

// Analyses one comparison: an operand that reads the outer side only against one that reads the
// inner side only gives a probe value and a key value; the operator (mirrored when the inner
// value stands where the outer one should) fixes the seek type of an ordering comparison.
ComparisonOutcome ProcessComparison(AEComparison* in_comparison,
                                    bool in_reversedSides,
                                    const RelationList& in_outer,
                                    const RelationList& in_inner,
                                    ETIndexUtils::IndexComponents& io_components,
                                    DSIExtSeekType& io_seekType)
{
    AEValueList* left = in_comparison->GetLeftOperand();
    AEValueList* right = in_comparison->GetRightOperand();
    // Row values are not compared by the engine: only single values can be keys.
    if ((nullptr == left) || (nullptr == right) || (1 != left->GetChildCount()) || (1 != right->GetChildCount()))
    {
        return COMPARISON_REFUSED;
    }
    AEValueExpr* leftValue = left->GetElement(0);
    AEValueExpr* rightValue = right->GetElement(0);
    const OperandSide leftSide = SideOf(leftValue, in_outer, in_inner);
    const OperandSide rightSide = SideOf(rightValue, in_outer, in_inner);
    // An operand that reads both sides, or none (a constant), cannot be a probe or a key.
    if ((SIDE_BOTH == leftSide) || (SIDE_BOTH == rightSide) || (SIDE_NONE == leftSide) || (SIDE_NONE == rightSide))
    {
        return COMPARISON_REFUSED;
    }
    if (leftSide == rightSide)
    {
        return COMPARISON_RESIDUAL;
    }

    SEComparisonType op = in_comparison->GetComparisonOp();
    if (SE_COMP_NOT_EQUAL == op)
    {
        return COMPARISON_REFUSED;
    }
    AEValueExpr* outerValue = (SIDE_OUTER == leftSide) ? leftValue : rightValue;
    AEValueExpr* innerValue = (SIDE_OUTER == leftSide) ? rightValue : leftValue;
    if (SE_COMP_EQUAL == op)
    {
        io_components.m_outerEqualities.push_back(outerValue);
        io_components.m_innerEqualities.push_back(innerValue);
        return COMPARISON_KEY;
    }

    // Read as "outer op inner" when the sides are not reversed and as "inner op outer" when
    // they are; mirror the operator when the operands stand the other way round.
    const bool leftIsOuter = (SIDE_OUTER == leftSide);
    if (leftIsOuter == in_reversedSides)
    {
        ETJoinMaterializer::FlipOperator(op);
    }
    if (!ETJoinMaterializer::SetSeekType(op, in_reversedSides, io_seekType))
    {
        return COMPARISON_REFUSED;
    }
    io_components.m_outerRanges.push_back(outerValue);
    io_components.m_innerRanges.push_back(innerValue);
    return COMPARISON_KEY;
}

// Walks the condition: comparisons below a chain of ANDs are analysed; a NOT and everything
// below it stays in the join condition without taking part (a comparison under NOT is not a
// key); any other condition keeps the join from using an index. At most one ordering
// comparison can drive a seek.
bool ProcessJoinCondition(AEBooleanExpr* in_condition,
                          bool in_reversedSides,
                          const RelationList& in_outer,
                          const RelationList& in_inner,
                          ETIndexUtils::IndexComponents& io_components,
                          DSIExtSeekType& io_seekType)
{
    AETreeWalker walker(in_condition);
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        const AENodeType type = node->GetNodeType();
        if (AE_NT_AND == type)
        {
            continue;
        }
        if (AE_NT_NOT == type)
        {
            walker.SkipCurSubTree();
            continue;
        }
        if (AE_NT_COMPARISON == type)
        {
            if (COMPARISON_REFUSED == ProcessComparison(node->GetAsBooleanExpr()->GetAsComparison(),
                                                        in_reversedSides, in_outer, in_inner, io_components,
                                                        io_seekType))
            {
                io_components.Clear();
                return false;
            }
            continue;
        }
        if (type <= AE_NT_QUANTIFIED_COMPARISON)
        {
            io_components.Clear();
            return false;
        }
        // Value expressions, value lists, columns and relational nodes: passed over.
    }
    if ((1 < io_components.m_outerRanges.size()) || (1 < io_components.m_innerRanges.size()))
    {
        io_components.Clear();
        return false;
    }
    return true;
}

// Whether rows of the join can be padded with NULLs: it is an outer join, or it lies in the
// NULL-supplying operand of an enclosing outer join. The indexed result then reads NULL while it
// stands on no row.
bool IsNullSupplied(AEJoin* in_join)
{
    const AEJoinType joinType = in_join->GetJoinType();
    if ((AE_LEFT_OUTER_JOIN == joinType) || (AE_RIGHT_OUTER_JOIN == joinType))
    {
        return true;
    }
    AENode* child = in_join;
    for (AENode* parent = in_join->GetParent(); nullptr != parent; child = parent, parent = parent->GetParent())
    {
        if (AE_NT_JOIN != parent->GetNodeType())
        {
            continue;
        }
        AEJoin* outer = parent->GetAsRelationalExpr()->GetAsJoin();
        switch (outer->GetJoinType())
        {
            case AE_LEFT_OUTER_JOIN:
            {
                if (outer->GetRightOperand() == child)
                {
                    return true;
                }
                break;
            }
            case AE_RIGHT_OUTER_JOIN:
            {
                if (outer->GetLeftOperand() == child)
                {
                    return true;
                }
                break;
            }
            case AE_FULL_OUTER_JOIN:
            {
                return true;
            }
            default:
            {
                break;
            }
        }
    }
    return false;
}

} // namespace ETIndexUtilsImpl


void ETIndexUtils::IndexComponents::Clear()
{
    m_outerEqualities.clear();
    m_innerEqualities.clear();
    m_outerRanges.clear();
    m_innerRanges.clear();
}

AutoPtr<ETIndexedTemporaryTable> ETIndexUtils::CreateTable(DSI::IColumns* in_columns,
                                                           ETRelationalExpr* in_source,
                                                           uint32_t in_blockSize,
                                                           uint32_t in_residentBlocks,
                                                           bool in_cacheAllLongData)
{
    AutoPtr<DSI::TemporaryTableInfo> info(new ETTemporaryTableInfo(in_columns, in_source, in_cacheAllLongData));
    const uint64_t limit = DSI::MemoryManager::GetInstance()->ChooseRowBlockCount(in_residentBlocks);
    AutoPtr<ETMSSwapAssistant> assistant(new ETMSSwapAssistant(limit));
    // The table owns the assistant from its construction on.
    return AutoPtr<ETIndexedTemporaryTable>(new ETIndexedTemporaryTable(
        std::move(info), in_source, ETIndexUtilsImpl::TABLE_BYTES_PER_CHAR, in_blockSize, assistant.Detach()));
}

bool ETIndexUtils::CreateIndexMetadata(AERelationalExpr* in_outer,
                                       AERelationalExpr* in_inner,
                                       AEBooleanExpr* in_condition,
                                       bool in_reversedSides,
                                       std::vector<AEValueExpr*>& out_outerValues,
                                       std::vector<AEValueExpr*>& out_innerValues,
                                       DSIExtSeekType& io_seekType)
{
    if ((nullptr == in_outer) || (nullptr == in_inner) || (nullptr == in_condition))
    {
        return false;
    }
    ETIndexUtilsImpl::RelationList outerRelations;
    ETIndexUtilsImpl::RelationList innerRelations;
    ETIndexUtilsImpl::LocateTableExpressions(in_outer, outerRelations);
    ETIndexUtilsImpl::LocateTableExpressions(in_inner, innerRelations);
    if (outerRelations.empty() || innerRelations.empty())
    {
        return false;
    }
    io_seekType = DSIEXT_SEEK_EQUAL;
    IndexComponents components;
    if (!ETIndexUtilsImpl::ProcessJoinCondition(in_condition, in_reversedSides, outerRelations, innerRelations, components,
                              io_seekType))
    {
        return false;
    }
    // A condition without any key (only NOTs or comparisons within one side) gains nothing from
    // an index.
    if (components.m_outerEqualities.empty() && components.m_outerRanges.empty())
    {
        return false;
    }
    out_outerValues = components.m_outerEqualities;
    out_outerValues.insert(out_outerValues.end(), components.m_outerRanges.begin(), components.m_outerRanges.end());
    out_innerValues = components.m_innerEqualities;
    out_innerValues.insert(out_innerValues.end(), components.m_innerRanges.begin(), components.m_innerRanges.end());
    return true;
}

AutoPtr<ETRelationalExpr> ETIndexUtils::CreateIndex(AEJoin* in_join,
                                                    AEBooleanExpr* in_condition,
                                                    AutoPtr<ETRelationalExpr> in_innerNode,
                                                    AERelationalExpr* in_outer,
                                                    AERelationalExpr* in_inner,
                                                    DSIExtCustomBehaviorProvider* in_provider,
                                                    std::vector<AEValueExpr*>& out_outerValues,
                                                    std::vector<AEValueExpr*>& out_innerValues,
                                                    DSIExtSeekType& io_seekType,
                                                    bool& out_indexed)
{
    if ((nullptr == in_join) || in_innerNode.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETIndexUtilsImpl::SOURCE_PATH);
    }
    const AEJoinType joinType = in_join->GetJoinType();
    const bool reversedSides = (AE_RIGHT_OUTER_JOIN == joinType);
    std::vector<AEValueExpr*> outerValues;
    std::vector<AEValueExpr*> innerValues;
    if (!CreateIndexMetadata(in_outer, in_inner, in_condition, reversedSides, outerValues, innerValues,
                             io_seekType))
    {
        return in_innerNode;
    }

    const bool isOuterJoin = ETIndexUtilsImpl::IsNullSupplied(in_join);
    AutoPtr<ETRelationalExpr> result(new ETIndexedResult(std::move(in_innerNode), in_inner, in_provider, isOuterJoin));
    in_inner->SetMaterializedExpr(result.Get());

    AENode* root = in_join;
    while (nullptr != root->GetParent())
    {
        root = root->GetParent();
    }
    ETMaterializerUtils::UpdateColumnReferences(root, in_join, in_inner, result.Get());
    ETMaterializerUtils::UpdateColumnReferences(in_condition, nullptr, in_inner, result.Get());

    out_outerValues.swap(outerValues);
    out_innerValues.swap(innerValues);
    out_indexed = true;
    return result;
}

void ETIndexUtils::SetIndex(ETIndexedResult* in_result, const std::vector<AEValueExpr*>& in_innerValues)
{
    if (nullptr == in_result)
    {
        SETHROW_INVALID_ARG_IN(ETIndexUtilsImpl::SOURCE_PATH);
    }
    std::vector<ETValueExpr*> exprs;
    std::vector<SqlTypeMetadata*> types;
    std::vector<DSI::DSIColumnMetadata*> columns;
    GetValueExprsAndMetadata(in_innerValues, exprs, types, columns);
    in_result->SetIndex(exprs, types, columns);
}

void ETIndexUtils::GetValueExprsAndMetadata(const std::vector<AEValueExpr*>& in_values,
                                            std::vector<ETValueExpr*>& out_exprs,
                                            std::vector<SqlTypeMetadata*>& out_types,
                                            std::vector<DSI::DSIColumnMetadata*>& out_columns)
{
    out_exprs.reserve(out_exprs.size() + in_values.size());
    out_types.reserve(out_types.size() + in_values.size());
    out_columns.reserve(out_columns.size() + in_values.size());
    for (AEValueExpr* value : in_values)
    {
        AENode* list = (nullptr == value) ? nullptr : value->GetParent();
        AENode* parent = (nullptr == list) ? nullptr : list->GetParent();
        if ((nullptr == parent) || !parent->IsBooleanExpr())
        {
            SETHROW_INVALID_OPR_IN("GetValueExprsAndMetadata", ETIndexUtilsImpl::SOURCE_PATH);
        }
        AEBooleanExpr* comparison = parent->GetAsBooleanExpr();
        out_types.push_back(comparison->GetMetadata());
        out_columns.push_back(comparison->GetColumnMetadata());

        // The operand the value stands in; a conversion there delivers it in the comparison's
        // type, which both the probe and the key must use.
        ETValueExpr* node = nullptr;
        ETBooleanExpr* materialized = comparison->GetMaterializedExpr();
        for (uint32_t i = 0; i < parent->GetChildCount(); ++i)
        {
            AENode* operand = parent->GetChild(i);
            if ((nullptr == operand) || (0 == operand->GetChildCount()) || (operand->GetChild(0) != value))
            {
                continue;
            }
            if ((nullptr != materialized) && (i < materialized->GetChildCount()))
            {
                ETNode* child = materialized->GetChild(i);
                if ((nullptr != child) && (ET_NT_CONVERT == child->GetNodeType()))
                {
                    node = dynamic_cast<ETValueExpr*>(child);
                }
            }
            break;
        }
        if (nullptr == node)
        {
            node = value->GetMaterializedExpr();
        }
        if (nullptr == node)
        {
            SETHROW_INVALID_OPR_IN("GetValueExprsAndMetadata", ETIndexUtilsImpl::SOURCE_PATH);
        }
        out_exprs.push_back(node);
    }
}

} // namespace SQLEngine
} // namespace Varav
