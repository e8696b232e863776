#include "SQLEngine/Materializer/ETCorrelatedSelectMaterializer.h"

#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETCorrelatedIndexScan.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedResult.h"
#include "SQLEngine/Executor/ETree/Relational/ETSelect.h"
#include "SQLEngine/Materializer/ETIndexUtils.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/IPushDownContainer.h"
#include "SQLEngine/Materializer/IPushDownFilter.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <set>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETCorrelatedSelectMaterializerImpl
{

typedef std::set<AERelationalExpr*> RelationSet;

// Every relational node of the subtree, the root included, sub-queries of its conditions too.
RelationSet RelationsUnder(AENode* in_root)
{
    RelationSet relations;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (node->IsRelationalExpr())
        {
            relations.insert(node->GetAsRelationalExpr());
        }
    }
    return relations;
}

// The relation a column or proxy column reads, else null.
AERelationalExpr* RelationRead(AENode* in_node)
{
    if (AE_NT_COLUMN == in_node->GetNodeType())
    {
        return in_node->GetAsValueExpr()->GetAsColumn()->GetNamedRelationalExpr();
    }
    if (AE_NT_PROXY_COLUMN == in_node->GetNodeType())
    {
        return in_node->GetAsValueExpr()->GetAsProxyColumn()->GetRelationalExpr();
    }
    return nullptr;
}

// Whether a column of the subtree reads a relation that is not one of in_local: a row of an
// enclosing query.
bool ReadsOutside(AENode* in_subtree, const RelationSet& in_local)
{
    for (AETreeWalker walker(in_subtree); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        const bool isColumn =
            (AE_NT_COLUMN == node->GetNodeType()) || (AE_NT_PROXY_COLUMN == node->GetNodeType());
        if (isColumn && (0 == in_local.count(RelationRead(node))))
        {
            return true;
        }
    }
    return false;
}

// What a key operand reads: columns of the operand only, of enclosing queries only, or neither
// kind of value (a mix, a column of the filter's own sub-queries, a function whose value may
// change from call to call).
enum KeySide
{
    KEY_SIDE_NONE,
    KEY_SIDE_INNER,
    KEY_SIDE_OUTER
};

KeySide SideOf(AEValueExpr* in_value, const RelationSet& in_operand, const RelationSet& in_local)
{
    bool inner = false;
    bool outer = false;
    for (AETreeWalker walker(in_value); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        switch (node->GetNodeType())
        {
        case AE_NT_COLUMN:
        {
            AERelationalExpr* relation = RelationRead(node);
            if (0 != in_operand.count(relation))
            {
                inner = true;
            }
            else if (0 == in_local.count(relation))
            {
                outer = true;
            }
            else
            {
                return KEY_SIDE_NONE;
            }
            break;
        }
        case AE_NT_LITERAL:
        case AE_NT_ADD:
        case AE_NT_SUBTRACT:
        case AE_NT_MULTIPLY:
        case AE_NT_DIVIDE:
        case AE_NT_NEGATE:
        {
            break;
        }
        default:
        {
            return KEY_SIDE_NONE;
        }
        }
    }
    if (inner == outer)
    {
        return KEY_SIDE_NONE;
    }
    return inner ? KEY_SIDE_INNER : KEY_SIDE_OUTER;
}

// Whether the conjunct is an equality of a value of the operand with a value of enclosing
// queries; their operands are then returned.
bool IsKey(AEBooleanExpr* in_conjunct, const RelationSet& in_operand, const RelationSet& in_local,
           AEValueExpr*& out_outer, AEValueExpr*& out_inner)
{
    if (AE_NT_COMPARISON != in_conjunct->GetNodeType())
    {
        return false;
    }
    AEComparison* comparison = in_conjunct->GetAsComparison();
    AEValueList* left = comparison->GetLeftOperand();
    AEValueList* right = comparison->GetRightOperand();
    if ((SE_COMP_EQUAL != comparison->GetComparisonOp()) || (nullptr == left) || (nullptr == right) ||
        (1 != left->GetChildCount()) || (1 != right->GetChildCount()))
    {
        return false;
    }
    AEValueExpr* leftValue = left->GetElement(0);
    AEValueExpr* rightValue = right->GetElement(0);
    const KeySide leftSide = SideOf(leftValue, in_operand, in_local);
    const KeySide rightSide = SideOf(rightValue, in_operand, in_local);
    if ((KEY_SIDE_NONE == leftSide) || (KEY_SIDE_NONE == rightSide) || (leftSide == rightSide))
    {
        return false;
    }
    out_outer = (KEY_SIDE_OUTER == leftSide) ? leftValue : rightValue;
    out_inner = (KEY_SIDE_OUTER == leftSide) ? rightValue : leftValue;
    return true;
}

// The conjuncts below the chain of ANDs, left to right.
std::vector<AEBooleanExpr*> Conjuncts(AEBooleanExpr* in_condition)
{
    std::vector<AEBooleanExpr*> conjuncts;
    std::vector<AEBooleanExpr*> pending(1, in_condition);
    while (!pending.empty())
    {
        AEBooleanExpr* node = pending.back();
        pending.pop_back();
        if (AE_NT_AND == node->GetNodeType())
        {
            AEAnd* conjunction = node->GetAsAnd();
            pending.push_back(conjunction->GetRightOperand());
            pending.push_back(conjunction->GetLeftOperand());
        }
        else
        {
            conjuncts.push_back(node);
        }
    }
    return conjuncts;
}

// Whether the filter is evaluated again for each outer row as a whole: it stands in a
// sub-query, above no join or set operation of it.
bool IsRerunPerOuterRow(AESelect* in_node)
{
    AENode* node = in_node->GetParent();
    for (; nullptr != node; node = node->GetParent())
    {
        const AENodeType type = node->GetNodeType();
        if ((AE_NT_SUB_QUERY == type) || (AE_NT_VALUE_SUB_QUERY == type))
        {
            break;
        }
        switch (type)
        {
        case AE_NT_AGGREGATE:
        case AE_NT_DISTINCT:
        case AE_NT_PROJECT:
        case AE_NT_SELECT:
        case AE_NT_SORT:
        case AE_NT_TOP:
        case AE_NT_TOP_N_SORT:
        {
            break;
        }
        default:
        {
            return false;
        }
        }
    }
    return nullptr != node;
}

// The sub-query the filter is evaluated again for, else null (see IsRerunPerOuterRow).
AENode* EnclosingSubQuery(AESelect* in_node)
{
    for (AENode* node = in_node->GetParent(); nullptr != node; node = node->GetParent())
    {
        const AENodeType type = node->GetNodeType();
        if ((AE_NT_SUB_QUERY == type) || (AE_NT_VALUE_SUB_QUERY == type))
        {
            return node;
        }
    }
    return nullptr;
}

// Whether in_ancestor is in_node or above it.
bool IsUnder(AENode* in_node, AENode* in_ancestor)
{
    for (AENode* node = in_node; nullptr != node; node = node->GetParent())
    {
        if (node == in_ancestor)
        {
            return true;
        }
    }
    return false;
}

// Whether the value of the scalar sub-query around the filter is a function of the key's outer
// values alone: it reads outer rows only in the filter's condition, whose correlated conjuncts
// are all key equalities, and it calls nothing that may answer differently for the same
// arguments (RAND, a data engine's own function).
bool IsAnswerPerKey(AESelect* in_node, bool in_isEveryCorrelatedConjunctKey)
{
    AENode* subQuery = EnclosingSubQuery(in_node);
    if (!in_isEveryCorrelatedConjunctKey || (nullptr == subQuery) ||
        (AE_NT_VALUE_SUB_QUERY != subQuery->GetNodeType()))
    {
        return false;
    }
    const RelationSet local(RelationsUnder(subQuery));
    for (AETreeWalker walker(subQuery); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        switch (node->GetNodeType())
        {
        case AE_NT_COLUMN:
        case AE_NT_PROXY_COLUMN:
        {
            if ((0 == local.count(RelationRead(node))) && !IsUnder(node, in_node))
            {
                return false;
            }
            break;
        }
        case AE_NT_SCALAR_FN:
        {
            const SEScalarFnID id = node->GetAsValueExpr()->GetAsScalarFn()->GetScalarFnID();
            if ((SE_SCALAR_FN_RAND_0 == id) || (SE_SCALAR_FN_RAND_1 == id))
            {
                return false;
            }
            break;
        }
        case AE_NT_CUSTOM_SCALAR_FN:
        case AE_NT_CUSTOM_AGGREGATE_FN:
        case AE_NT_PROCEDURE:
        {
            return false;
        }
        default:
        {
            break;
        }
        }
    }
    return true;
}

// Data-engine property 1, as the index joins read it: only exactly "Y" turns them on.
bool AreIndexesOn(ETMaterializer* in_materializer)
{
    AttributeData* value = in_materializer->GetExecutorContext()->GetDataEngineContext()->GetProperty(
        DSIEXT_DE_USE_JOIN_INDEXES);
    return (nullptr != value) && (ATTR_WSTRING == value->GetType()) &&
           (varav_wstring(L"Y") == value->GetWStringValue());
}

// Whether the rows an index reads stay as they are while a statement of the kind runs: a query
// changes nothing; a DELETE or UPDATE whose sub-queries read its target reads its condition and
// values for every row before it changes one (and a sub-query over other tables reads rows it
// never changes), and it closes them, dropping the index, before the next parameter set. An
// INSERT may read its source while it adds to the target.
bool IsIndexKeptByStatement(AENodeType in_type)
{
    return (AE_NT_QUERY == in_type) || (AE_NT_SEARCHED_DELETE == in_type) ||
           (AE_NT_SEARCHED_UPDATE == in_type);
}

} // namespace ETCorrelatedSelectMaterializerImpl

using namespace ETCorrelatedSelectMaterializerImpl;

AutoPtr<ETRelationalExpr> ETCorrelatedSelectMaterializer::Materialize(ETMaterializer* in_materializer,
                                                                      AESelect* in_node,
                                                                      const IPushDownContainer& in_container,
                                                                      AEBooleanExpr* in_remaining,
                                                                      AutoPtr<ETRelationalExpr>& io_input)
{
    if ((nullptr == in_materializer) || (nullptr == in_node) || (nullptr == in_remaining) ||
        io_input.IsNull() || !IsRerunPerOuterRow(in_node) || !AreIndexesOn(in_materializer))
    {
        return AutoPtr<ETRelationalExpr>();
    }
    AEStatement* statement = in_materializer->GetExecutorContext()->GetCurrentlyMaterializingStatement();
    AERelationalExpr* operand = in_node->GetOperand();
    if ((nullptr == statement) || !IsIndexKeptByStatement(statement->GetNodeType()) || (nullptr == operand))
    {
        return AutoPtr<ETRelationalExpr>();
    }

    // The index holds for every outer row only when nothing below the filter reads one: neither
    // the operand nor a condition pushed into it.
    const RelationSet local(RelationsUnder(in_node));
    const RelationSet operandRelations(RelationsUnder(operand));
    if (ReadsOutside(operand, local))
    {
        return AutoPtr<ETRelationalExpr>();
    }
    for (AERelationalExpr* relation : in_container.GetSubTreeDependencies())
    {
        // A seek below that listens to an outer row (an index seek keyed by its values).
        if (0 == local.count(relation))
        {
            return AutoPtr<ETRelationalExpr>();
        }
    }
    for (IPushDownFilter* filter : in_container.GetFilters())
    {
        if (filter->WasPushedDown() && ReadsOutside(filter->GetFilter(), local))
        {
            return AutoPtr<ETRelationalExpr>();
        }
    }

    std::set<AEBooleanExpr*> innerOnly;
    std::set<AEBooleanExpr*> correlated;
    bool hasKey = false;
    bool isEveryCorrelatedConjunctKey = true;
    for (AEBooleanExpr* conjunct : Conjuncts(in_remaining))
    {
        if (!ReadsOutside(conjunct, local))
        {
            innerOnly.insert(conjunct);
            continue;
        }
        correlated.insert(conjunct);
        AEValueExpr* outerValue = nullptr;
        AEValueExpr* innerValue = nullptr;
        const bool isKey = IsKey(conjunct, operandRelations, local, outerValue, innerValue);
        hasKey = hasKey || isKey;
        isEveryCorrelatedConjunctKey = isEveryCorrelatedConjunctKey && isKey;
    }
    if (!hasKey)
    {
        return AutoPtr<ETRelationalExpr>();
    }

    // Below the index: the operand filtered by the conditions that read it alone, once.
    AutoPtr<ETRelationalExpr> rows(std::move(io_input));
    if (!innerOnly.empty())
    {
        AutoPtr<AEBooleanExpr> innerCondition(
            ETMaterializerUtils::RemovePushedDownFilters(in_remaining, correlated));
        AutoPtr<ETBooleanExpr> condition(in_materializer->MaterializeBooleanExpr(innerCondition.Get()));
        statement->CacheBooleanExpr(std::move(innerCondition));
        rows = new ETSelect(std::move(rows), std::move(condition));
    }
    DSIExtCustomBehaviorProvider* provider =
        in_materializer->GetExecutorContext()->GetDataEngineContext()->GetCustomBehaviorProvider();
    AutoPtr<ETIndexedResult> indexed(new ETIndexedResult(std::move(rows), operand, provider, false));
    ETIndexedResult* index = indexed.Get();
    AutoPtr<ETCorrelatedIndexScan> scan(
        new ETCorrelatedIndexScan(AutoPtr<ETRelationalExpr>(indexed.Detach())));

    // What reads the operand above the filter reads the rows the scan gives.
    operand->SetMaterializedExpr(scan.Get());
    AENode* root = in_node;
    while (nullptr != root->GetParent())
    {
        root = root->GetParent();
    }
    ETMaterializerUtils::UpdateColumnReferences(root, operand, operand, scan.Get());

    // Above the scan: the correlated conditions, whose equalities give the key.
    AutoPtr<AEBooleanExpr> correlatedCondition(
        ETMaterializerUtils::RemovePushedDownFilters(in_remaining, innerOnly));
    ETMaterializerUtils::UpdateColumnReferences(correlatedCondition.Get(), nullptr, operand, scan.Get());
    std::vector<AEValueExpr*> outerValues;
    std::vector<AEValueExpr*> innerValues;
    for (AEBooleanExpr* conjunct : Conjuncts(correlatedCondition.Get()))
    {
        AEValueExpr* outerValue = nullptr;
        AEValueExpr* innerValue = nullptr;
        if (IsKey(conjunct, operandRelations, local, outerValue, innerValue))
        {
            outerValues.push_back(outerValue);
            innerValues.push_back(innerValue);
        }
    }
    if (outerValues.empty())
    {
        SETHROW_INVALID_OPR_IN("Materialize", "Materializer/ETCorrelatedSelectMaterializer");
    }
    AutoPtr<ETBooleanExpr> condition(in_materializer->MaterializeBooleanExpr(correlatedCondition.Get()));

    std::vector<ETValueExpr*> outerExprs;
    std::vector<SqlTypeMetadata*> outerTypes;
    std::vector<DSI::DSIColumnMetadata*> outerColumns;
    ETIndexUtils::GetValueExprsAndMetadata(outerValues, outerExprs, outerTypes, outerColumns);
    ETIndexUtils::SetIndex(index, innerValues);
    // Every outer row seeks the whole key for equality: a hash index answers each at the same
    // cost whatever the number of inner rows (where the key's types allow one).
    index->SetEqualitySeeksOnly();
    std::vector<ETValueExpr*> innerExprs;
    std::vector<SqlTypeMetadata*> innerTypes;
    std::vector<DSI::DSIColumnMetadata*> innerColumns;
    ETIndexUtils::GetValueExprsAndMetadata(innerValues, innerExprs, innerTypes, innerColumns);
    statement->CacheBooleanExpr(std::move(correlatedCondition));
    scan->SetProbe(outerExprs, outerTypes, innerExprs, outerColumns, provider);
    bool isAnswerPerKey = IsAnswerPerKey(in_node, isEveryCorrelatedConjunctKey);
    for (SqlTypeMetadata* type : outerTypes)
    {
        // A long value takes part in the probe cut to what a cache keeps.
        isAnswerPerKey = isAnswerPerKey && !type->IsLOBType();
    }
    if (isAnswerPerKey)
    {
        scan->SetAnswerPerKey();
    }
    return AutoPtr<ETRelationalExpr>(
        new ETSelect(AutoPtr<ETRelationalExpr>(scan.Detach()), std::move(condition)));
}

} // namespace SQLEngine
} // namespace Varav
