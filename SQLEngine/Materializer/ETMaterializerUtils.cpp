/*
 * Supplies the shared steps for turning AE trees into ET nodes: type comparison and conversion,
 * cloning, redirecting column references, moving filters downwards, and building OR trees and
 * value lists. Filter push-down has a fixed order. A condition is split into filters, these are
 * offered to the nodes below through containers, whoever takes one marks it, and the marked
 * conjuncts are then removed from the condition. The removal matches conjuncts by node address, so
 * the condition must stay the same tree from the split to the removal. Containers only borrow
 * filters, so their owners must outlive them.
 */
#include "SQLEngine/Materializer/ETMaterializerUtils.h"

#include "DSI/Client/IColumn.h"
#include "SQLEngine/AEManipulator/AETreeManipulator.h"
#include "SQLEngine/AEManipulator/AETreeSearcher.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETOr.h"
#include "SQLEngine/Executor/ETree/ETConvertFactory.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalConvert.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/ETPushDownFilter.h"
#include "SQLEngine/Materializer/IPushDownSort.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <map>

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// Decides whether a value of one type can stand for the other without a conversion node. The type
// code and the user data type must agree first; after that, only the attributes picked for that
// family of types are compared.
bool ETMaterializerUtils::IsMetadataEqual(const SqlTypeMetadata& in_left, const SqlTypeMetadata& in_right)
{
    if ((in_left.GetSqlType() != in_right.GetSqlType()) ||
        (in_left.GetUserDataType() != in_right.GetUserDataType()))
    {
        return false;
    }
    const bool isCharacter = in_left.IsAnyCharacterType() && in_right.IsAnyCharacterType();
    // For character types with user data type 0 only the encoding counts. Two VARCHAR columns of
    // lengths 10 and 20 in the same encoding are therefore equal, and no conversion is added
    // between them.
    if (isCharacter && (0 == in_left.GetUserDataType()))
    {
        return in_left.GetEncoding() == in_right.GetEncoding();
    }
    // Character types with a nonzero user data type arrive here and are compared by length, like
    // binary types; their encoding is not looked at.
    if (isCharacter || (in_left.IsBinaryType() && in_right.IsBinaryType()))
    {
        return in_left.GetLengthOrIntervalPrecision() == in_right.GetLengthOrIntervalPrecision();
    }
    switch (in_left.GetSqlType())
    {
    // Both digits and scale must agree: DECIMAL(10,2) and DECIMAL(10,3) are different types here.
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return (in_left.GetPrecision() == in_right.GetPrecision()) &&
               (in_left.GetScale() == in_right.GetScale());
    // The type code already fixes the width of an integer, so the sign is the only thing left that
    // can differ.
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return in_left.IsUnsigned() == in_right.IsUnsigned();
    case SQL_TIME:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return in_left.GetPrecision() == in_right.GetPrecision();
    // Intervals that end in seconds carry two precisions, one for the leading field and one for
    // the fraction of a second, and both must agree.
    case SQL_INTERVAL_SECOND:
    case SQL_INTERVAL_DAY_TO_SECOND:
    case SQL_INTERVAL_HOUR_TO_SECOND:
    case SQL_INTERVAL_MINUTE_TO_SECOND:
        return (in_left.GetLengthOrIntervalPrecision() == in_right.GetLengthOrIntervalPrecision()) &&
               (in_left.GetPrecision() == in_right.GetPrecision());
    default:
        break;
    }
    // The remaining intervals have no seconds part, so the leading precision alone decides.
    if (in_left.IsIntervalType())
    {
        return in_left.GetLengthOrIntervalPrecision() == in_right.GetLengthOrIntervalPrecision();
    }
    // Types not handled above have no further attribute compared: the same type code and user data
    // type are enough.
    return true;
}

namespace ETMaterializerUtilsLocal
{

// A conjunct rewritten for the inside of a sub-query. A node inside that takes the copy over
// marks the enclosing filter, so the enclosing node drops its own, unrewritten conjunct.
class PushDownFilterWrapper : public IPushDownFilter
{
public:
    PushDownFilterWrapper(IPushDownFilter* in_wrapped, AutoPtr<AEBooleanExpr> in_filter)
        : m_wrapped(in_wrapped), m_filter(std::move(in_filter))
    {
    }

    AEBooleanExpr* GetFilter() override { return m_filter.Get(); }
    void SetIsPushedDown() override { m_wrapped->SetIsPushedDown(); }
    bool WasPushedDown() override { return m_wrapped->WasPushedDown(); }

private:
    // Borrowed, not owned: the enclosing filter must outlive this wrapper, since both marking and
    // asking go through it.
    IPushDownFilter* m_wrapped;
    AutoPtr<AEBooleanExpr> m_filter;
};

// A deep copy whose columns and proxy columns refer to the copy's own relations; references to
// relations outside the copied sub-tree stay as they are.
AutoPtr<AENode> CloneSubtree(AENode* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
    }
    AutoPtr<AENode> copy(in_node->Clone());
    // Maps an original relation to its copy. Null origins are not entered, so a column or proxy
    // without a relation finds nothing in the second walk.
    std::map<AERelationalExpr*, AERelationalExpr*> copies;
    // This walk must finish before references are changed, because a column can be met earlier
    // than the relation it refers to.
    for (AETreeWalker walker(copy.Get()); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (node->IsRelationalExpr())
        {
            AERelationalExpr* relation = node->GetAsRelationalExpr();
            if (nullptr != relation->GetOrigin())
            {
                // The first copy met stands for its origin.
                copies.insert(std::make_pair(relation->GetOrigin(), relation));
            }
        }
    }
    // With no copied relation, no reference can point inside the copy, and the second walk is not
    // needed.
    if (copies.empty())
    {
        return copy;
    }
    for (AETreeWalker walker(copy.Get()); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_COLUMN == node->GetNodeType())
        {
            AEColumn* column = node->GetAsValueExpr()->GetAsColumn();
            std::map<AERelationalExpr*, AERelationalExpr*>::const_iterator found =
                copies.find(column->GetNamedRelationalExpr());
            // A column can refer only to a named relation, so the reference is left alone when the
            // copy found is not one.
            if ((copies.end() != found) && found->second->IsNamed())
            {
                column->SetNamedRelationalExpr(found->second->GetAsNamedRelationalExpr());
            }
        }
        else if (AE_NT_PROXY_COLUMN == node->GetNodeType())
        {
            AEProxyColumn* proxy = node->GetAsValueExpr()->GetAsProxyColumn();
            std::map<AERelationalExpr*, AERelationalExpr*>::const_iterator found =
                copies.find(proxy->GetRelationalExpr());
            if (copies.end() != found)
            {
                proxy->SetRelationalExpr(found->second);
            }
        }
    }
    return copy;
}

// The condition without the taken conjuncts, as new nodes; null when nothing remains.
AutoPtr<AEBooleanExpr> RemoveTaken(AEBooleanExpr* in_condition, const std::set<AEBooleanExpr*>& in_taken)
{
    if (nullptr == in_condition)
    {
        return AutoPtr<AEBooleanExpr>();
    }
    // The recursion goes as deep as the AND nodes are nested, which depends on the query, so the
    // remaining stack is checked at each level.
    SECheckStackLeft();
    if (AE_NT_AND == in_condition->GetNodeType())
    {
        AEAnd* conjunction = in_condition->GetAsAnd();
        AutoPtr<AEBooleanExpr> left = RemoveTaken(conjunction->GetLeftOperand(), in_taken);
        AutoPtr<AEBooleanExpr> right = RemoveTaken(conjunction->GetRightOperand(), in_taken);
        // An AND that loses one side is replaced by the other side. With b taken from (a AND b)
        // AND c, the inner AND shrinks to a and the outer one becomes a AND c.
        if (left.IsNull())
        {
            return right;
        }
        if (right.IsNull())
        {
            return left;
        }
        return AutoPtr<AEBooleanExpr>(new AEAnd(std::move(left), std::move(right)));
    }
    // The match is by address, so an equal conjunct elsewhere in the condition stays. Anything
    // that is not an AND, such as an OR, is kept or dropped as a whole.
    if (0 != in_taken.count(in_condition))
    {
        return AutoPtr<AEBooleanExpr>();
    }
    // What remains is cloned, so the result owns its nodes and the input condition is left as it
    // was.
    return ETMaterializerUtils::CloneBooleanExpr(in_condition);
}

// The first column of the tree (pre-order) that names the relation, or null.
AEColumn* FindColumnOf(AENode* in_root, AERelationalExpr* in_relation)
{
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_COLUMN == node->GetNodeType())
        {
            AEColumn* column = node->GetAsValueExpr()->GetAsColumn();
            if (static_cast<AERelationalExpr*>(column->GetNamedRelationalExpr()) == in_relation)
            {
                return column;
            }
        }
    }
    return nullptr;
}

} // namespace ETMaterializerUtilsLocal

bool ETMaterializerUtils::IsEmptyStringNull(ETMaterializer* in_materializer)
{
    DSIExtDataEngineContext* context = in_materializer->GetExecutorContext()->GetDataEngineContext();
    // Without a data engine context the answer is false, and empty strings are compared as
    // ordinary values.
    return (nullptr != context) && context->IsEmptyStringNull();
}

// On return io_node is either the node passed in, when the types already agree, or a convert node
// built over it.
void ETMaterializerUtils::AddConversionNode(AEValueExpr* in_value, SqlTypeMetadata& in_target,
                                            SharedPtr<ETValueExpr>& io_node, IWarningListener* in_listener)
{
    if ((nullptr == in_value) || io_node.IsNull())
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
    }
    SqlTypeMetadata* valueType = in_value->GetMetadata();
    if (IsMetadataEqual(in_target, *valueType))
    {
        return;
    }
    // The convert node is given the type that the value has now; in_target only decides whether a
    // node is needed.
    AutoPtr<ETConvert> convert = ETConvertFactory::MakeNewConvertNode(valueType, io_node, in_listener);
    io_node = SharedPtr<ETValueExpr>(convert.Detach());
}

// Checks the first column only, so the relation must have at least one column. Further columns are
// passed on without conversion.
void ETMaterializerUtils::AddConversionNode(SqlTypeMetadata& in_target, AERelationalExpr* in_relation,
                                            AutoPtr<ETRelationalExpr>& io_node, IWarningListener* in_listener)
{
    if ((nullptr == in_relation) || io_node.IsNull())
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
    }
    SqlTypeMetadata* columnType = in_relation->GetColumn(0)->GetMetadata();
    if (IsMetadataEqual(*columnType, in_target))
    {
        return;
    }
    // There is one entry for each column of the relation. An entry left null stands for a column
    // that needs no conversion.
    std::vector<SqlTypeMetadata*> types(in_relation->GetColumnCount(), nullptr);
    types[0] = columnType;
    io_node = AutoPtr<ETRelationalExpr>(new ETRelationalConvert(types, std::move(io_node), in_listener));
}

// Column-by-column form: a null target leaves its column alone. For columns (SMALLINT, VARCHAR)
// and targets (INTEGER, null), the list handed to the convert node is (SMALLINT, null).
void ETMaterializerUtils::AddConversionNode(const std::vector<SqlTypeMetadata*>& in_targets,
                                            AERelationalExpr* in_relation, AutoPtr<ETRelationalExpr>& io_node,
                                            IWarningListener* in_listener)
{
    if ((nullptr == in_relation) || io_node.IsNull())
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
    }
    const uint16_t count = in_relation->GetColumnCount();
    // Surplus targets are ignored, but too few are refused, because the loop below reads one
    // target for each column.
    if (in_targets.size() < count)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
    }
    std::vector<SqlTypeMetadata*> types(count, nullptr);
    bool anyConverted = false;
    for (uint16_t column = 0; column < count; ++column)
    {
        SqlTypeMetadata* columnType = in_relation->GetColumn(column)->GetMetadata();
        if ((nullptr != in_targets[column]) && !IsMetadataEqual(*columnType, *in_targets[column]))
        {
            types[column] = columnType;
            anyConverted = true;
        }
    }
    // One convert node serves all the columns. When none differs, io_node stays as it is and no
    // extra layer is added to the execution tree.
    if (anyConverted)
    {
        io_node = AutoPtr<ETRelationalExpr>(new ETRelationalConvert(types, std::move(io_node), in_listener));
    }
}

// Redirects every proxy column in the subtree, whichever relation it referred to before. Callers
// must therefore pass a subtree whose proxies all belong to in_relation.
void ETMaterializerUtils::UpdateProxyColRefs(AENode* in_subtree, AERelationalExpr* in_relation, AEQueryScope*)
{
    if (nullptr == in_subtree)
    {
        return;
    }
    for (AETreeWalker walker(in_subtree); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if ((0 == node->GetChildCount()) && (AE_NT_PROXY_COLUMN == node->GetNodeType()))
        {
            node->GetAsValueExpr()->GetAsProxyColumn()->SetRelationalExpr(in_relation);
        }
    }
}

// Works like the overload above, but sets the execution node that the proxies read and leaves
// their AE relation unchanged.
void ETMaterializerUtils::UpdateProxyColRefs(AENode* in_subtree, ETRelationalExpr* in_node, AEQueryScope*)
{
    if (nullptr == in_subtree)
    {
        return;
    }
    for (AETreeWalker walker(in_subtree); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if ((0 == node->GetChildCount()) && (AE_NT_PROXY_COLUMN == node->GetNodeType()))
        {
            node->GetAsValueExpr()->GetAsProxyColumn()->SetExecutionRelationalExpr(in_node);
        }
    }
}

// Finds the relation whose execution node is in_target and adds to io_offset the number of columns
// that lie to its left. The caller must start io_offset at a known value, normally 0, since it is
// only added to; it stays unchanged when the result is false.
bool ETMaterializerUtils::GetColumnOffset(AENode* in_node, ETRelationalExpr* in_target, uint16_t& io_offset)
{
    if ((nullptr == in_node) || !in_node->IsRelationalExpr())
    {
        return false;
    }
    SECheckStackLeft();
    AERelationalExpr* relation = in_node->GetAsRelationalExpr();
    if ((nullptr != in_target) && (relation->GetMaterializedExpr() == in_target))
    {
        return true;
    }
    switch (relation->GetNodeType())
    {
    case AE_NT_SELECT:
        // A selection drops rows but keeps its operand's columns in place, so it adds nothing to
        // the offset.
        return GetColumnOffset(relation->GetAsSelect()->GetOperand(), in_target, io_offset);
    case AE_NT_CROSS_JOIN:
    case AE_NT_JOIN:
    {
        AEBinaryRelationalExpr* join = static_cast<AEBinaryRelationalExpr*>(relation);
        if (GetColumnOffset(join->GetLeftOperand(), in_target, io_offset))
        {
            return true;
        }
        if (GetColumnOffset(join->GetRightOperand(), in_target, io_offset))
        {
            // Columns of the right operand follow those of the left. For A JOIN (B JOIN C) with
            // three columns in A and two in B, a search for C adds 2 at the inner join and 3 at
            // the outer one, giving 5.
            io_offset = static_cast<uint16_t>(io_offset + join->GetLeftOperand()->GetColumnCount());
            return true;
        }
        return false;
    }
    // The search does not go below other kinds of node, so a relation beneath one of them has no
    // offset here.
    default:
        return false;
    }
}

// Used when in_newNode takes over for everything below in_relation: columns in in_subtree that
// read a node from down there are pointed at in_newNode and renumbered to match its wider row. The
// part under in_skip is left untouched.
void ETMaterializerUtils::UpdateColumnReferences(AENode* in_subtree, AENode* in_skip,
                                                 AERelationalExpr* in_relation, ETRelationalExpr* in_newNode)
{
    if ((nullptr == in_subtree) || (nullptr == in_relation))
    {
        return;
    }
    for (AETreeWalker walker(in_subtree); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (node == in_skip)
        {
            walker.SkipCurSubTree();
            continue;
        }
        if ((0 != node->GetChildCount()) || (AE_NT_COLUMN != node->GetNodeType()))
        {
            continue;
        }
        AEColumn* column = node->GetAsValueExpr()->GetAsColumn();
        // An execution node set on the column itself goes before the one of the relation it names.
        ETRelationalExpr* reads = column->GetMaterializedRelationalExpr();
        if ((nullptr == reads) && (nullptr != column->GetNamedRelationalExpr()))
        {
            reads = column->GetNamedRelationalExpr()->GetMaterializedExpr();
        }
        // Nothing has been materialized for this column yet, so there is no reference to redirect.
        if (nullptr == reads)
        {
            continue;
        }
        // Is the relation it reads below in_relation (in_relation itself left out)?
        bool isBelow = false;
        AETreeWalker below(in_relation);
        // The walk yields its root first; this call discards it, so columns that read in_relation
        // itself are not redirected.
        below.GetNext();
        while (below.HasMore() && !isBelow)
        {
            AENode* candidate = below.GetNext();
            isBelow = candidate->IsRelationalExpr() &&
                      (candidate->GetAsRelationalExpr()->GetMaterializedExpr() == reads);
        }
        if (!isBelow)
        {
            continue;
        }
        column->SetMaterializedRelationalExpr(in_newNode);
        uint16_t offset = 0;
        // The search uses the node that the column read before the change above. Column 1 of a
        // right operand beside a three-column left operand becomes column 4. When no offset is
        // found, the number stays the same.
        if (GetColumnOffset(in_relation, reads, offset))
        {
            column->SetColumnNum(static_cast<uint16_t>(column->GetColumnNum() + offset));
        }
    }
}

// A null expression is refused inside CloneSubtree. The cast does not make a second copy: the
// cloned node is detached and handed on under its narrower type.
AutoPtr<AEValueExpr> ETMaterializerUtils::CloneValueExpr(AEValueExpr* in_expr)
{
    AutoPtr<AENode> copy = ETMaterializerUtilsLocal::CloneSubtree(in_expr);
    return AutoPtr<AEValueExpr>(copy.Detach()->GetAsValueExpr());
}

AutoPtr<AEBooleanExpr> ETMaterializerUtils::CloneBooleanExpr(AEBooleanExpr* in_expr)
{
    AutoPtr<AENode> copy = ETMaterializerUtilsLocal::CloneSubtree(in_expr);
    return AutoPtr<AEBooleanExpr>(copy.Detach()->GetAsBooleanExpr());
}

void ETMaterializerUtils::SplitFilterForPushDown(AEBooleanExpr* in_condition,
                                                 AutoVector<IPushDownFilter>& out_filters)
{
    if (nullptr == in_condition)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
    }
    // Left to right without recursion: the right operand waits while the left one is split.
    std::vector<AEBooleanExpr*> pending(1, in_condition);
    while (!pending.empty())
    {
        AEBooleanExpr* node = pending.back();
        pending.pop_back();
        if (AE_NT_AND == node->GetNodeType())
        {
            AEAnd* conjunction = node->GetAsAnd();
            // The right side goes in first because the last entry is taken out first. For (a AND
            // b) AND c the filters come out as a, b, c.
            pending.push_back(conjunction->GetRightOperand());
            pending.push_back(conjunction->GetLeftOperand());
        }
        else
        {
            // The filter is given the node of the original condition, not a clone, which is what
            // lets the later removal find it by address. The output vector owns the filter
            // objects.
            out_filters.TakeOwnership(new ETPushDownFilter(node));
        }
    }
}

AutoPtr<AEBooleanExpr> ETMaterializerUtils::RemovePushedDownFilters(AEBooleanExpr* in_condition,
                                                                    const std::set<AEBooleanExpr*>& in_taken)
{
    return ETMaterializerUtilsLocal::RemoveTaken(in_condition, in_taken);
}

// Gathers the conjuncts of the marked filters and removes them. The container must hold the
// filters split from in_condition itself: a wrapper made for a sub-query returns a rewritten copy,
// whose address does not occur in this condition.
AutoPtr<AEBooleanExpr> ETMaterializerUtils::RemovePushedDownFilters(AEBooleanExpr* in_condition,
                                                                    const IPushDownContainer& in_container)
{
    std::set<AEBooleanExpr*> taken;
    for (IPushDownFilter* filter : in_container.GetFilters())
    {
        if (filter->WasPushedDown())
        {
            taken.insert(filter->GetFilter());
        }
    }
    return ETMaterializerUtilsLocal::RemoveTaken(in_condition, taken);
}

// The same filter objects are passed on, so a mark set further down is seen by the sender as well.
// Nothing received means nothing to forward.
void ETMaterializerUtils::PushDownThroughProject(AEProject*, IPushDownContainer* in_received,
                                                 ETPushDownContainer& io_local, AutoPtr<IPushDownSort>&)
{
    if (nullptr == in_received)
    {
        return;
    }
    // The sort stays behind: the projection changes the column numbers it names.
    for (IPushDownFilter* filter : in_received->GetFilters())
    {
        io_local.AddFilter(filter);
    }
}

// Offers the received filters to the inside of a derived table, rewriting those that name its
// columns. The new wrappers belong to out_filters while io_local keeps plain pointers to them, so
// out_filters must live as long as io_local is in use.
void ETMaterializerUtils::PushDownThroughSubquery(ETMaterializer* in_materializer, AESubQuery* in_subQuery,
                                                  IPushDownContainer* in_received,
                                                  ETPushDownContainer& io_local,
                                                  AutoVector<IPushDownFilter>& out_filters)
{
    if (nullptr == in_received)
    {
        return;
    }
    if ((nullptr == in_materializer) || (nullptr == in_subQuery))
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
    }
    AERelationalExpr* node = in_subQuery->GetOperand();
    while ((AE_NT_SORT == node->GetNodeType()) || (AE_NT_DISTINCT == node->GetNodeType()) ||
           (AE_NT_TOP_N_SORT == node->GetNodeType()) || (AE_NT_TOP == node->GetNodeType()))
    {
        node = static_cast<AEUnaryRelationalExpr*>(node)->GetOperand();
    }
    const AENodeType stop = node->GetNodeType();
    if ((AE_NT_EXCEPT == stop) || (AE_NT_INTERSECT == stop))
    {
        // No execution operator runs these set operations: refused as a feature, as they are
        // where no filter reaches them.
        throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
    }
    // Only a projection renames columns that a filter can be rewritten through; below anything
    // else (a union, a table, the one row of a VALUES list) the filters stay above the derived
    // table, which is read whole.
    if (AE_NT_PROJECT == stop)
    {
        AEValueList* projection = node->GetAsProject()->GetProjectionList();
        AEStatement* statement = in_materializer->GetExecutorContext()->GetCurrentlyMaterializingStatement();
        for (IPushDownFilter* filter : in_received->GetFilters())
        {
            // A filter that does not mention this derived table needs no rewriting and goes on as
            // the same object.
            if (!AETreeSearcher::IsRelationReferencedInSubTree(in_subQuery, filter->GetFilter()))
            {
                io_local.AddFilter(filter);
                continue;
            }
            // The rewriting is done on a copy, because the original must stay valid for the
            // enclosing node in case nobody below takes the filter.
            AutoPtr<AEBooleanExpr> copy = CloneBooleanExpr(filter->GetFilter());
            // Each replacement changes the tree under the walker, so the search starts again from
            // the root until no column names the derived table. Over SELECT a + 1 AS x, the filter
            // x > 5 becomes a + 1 > 5.
            for (AEColumn* column = ETMaterializerUtilsLocal::FindColumnOf(copy.Get(), in_subQuery);
                 nullptr != column; column = ETMaterializerUtilsLocal::FindColumnOf(copy.Get(), in_subQuery))
            {
                // The column number counts from zero and is used directly as the position in the
                // projection list.
                AEValueExpr* projected = projection->GetElement(column->GetColumnNum());
                // Each reference gets its own clone, since a filter such as x > 5 OR x < 2 needs
                // the same projected expression in two places.
                SharedPtr<AEValueExpr> replacement(CloneValueExpr(projected).Detach());
                SharedPtr<AEValueExpr> replaced = AETreeManipulator::ReplaceValueExpr(column, replacement);
                // Execution nodes may still point at the column: the statement keeps it alive.
                if (nullptr != statement)
                {
                    statement->CacheValueExpr(replaced);
                }
            }
            AutoPtr<IPushDownFilter> wrapper(
                new ETMaterializerUtilsLocal::PushDownFilterWrapper(filter, std::move(copy)));
            io_local.AddFilter(wrapper.Get());
            // Ownership moves only after the filter has been added, so the wrapper is freed if
            // AddFilter throws.
            out_filters.TakeOwnership(wrapper.Detach());
        }
    }
    if (nullptr != in_received->GetSort())
    {
        // The sort object is handed on as it is. SetSort refuses a second one, so io_local must
        // arrive here without a sort.
        io_local.SetSort(in_received->GetSort());
    }
}

// Builds the test of one value against a list, as in x IN (1, 2, 3), from equality comparisons
// joined by OR. The tested value is shared by all the comparisons and is not converted here; only
// the list elements are brought to the common type.
AutoPtr<ETBooleanExpr> ETMaterializerUtils::ChainOrComparisons(ETMaterializer* in_materializer,
                                                               AENode* in_list,
                                                               SharedPtr<ETValueExpr> in_tested,
                                                               SqlTypeMetadata* in_commonType,
                                                               DSI::DSIColumnMetadata& in_columnMetadata)
{
    if ((nullptr == in_materializer) || (nullptr == in_list))
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
    }
    DSIExtExecutorContext* context = in_materializer->GetExecutorContext();
    const bool isEmptyStringNull = IsEmptyStringNull(in_materializer);

    const uint32_t count = in_list->GetChildCount();
    AutoVector<ETBooleanExpr> level;
    level.reserve(count);
    for (uint32_t index = 0; index < count; ++index)
    {
        AEValueExpr* element = in_list->GetChild(index)->GetAsValueExpr();
        SharedPtr<ETValueExpr> node(in_materializer->MaterializeValueExpr(element));
        if (node.IsNull())
        {
            SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
        }
        AddConversionNode(element, *in_commonType, node, context->GetWarningListener());
        AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
            SE_COMP_EQUAL, in_commonType, in_columnMetadata, in_tested, node,
            in_materializer->GetFunctorFactory(), isEmptyStringNull);
        level.TakeOwnership(comparison);
    }
    if (level.empty())
    {
        // An empty list gives null, not a node that is false, so the caller must handle that case.
        return AutoPtr<ETBooleanExpr>();
    }
    // Neighbours are joined level by level: the OR tree is balanced, so evaluating and releasing
    // it needs a stack depth of the logarithm of the list's length, while the comparisons keep
    // their order from left to right and each OR still tries its left side first.
    while (level.size() > 1)
    {
        // From here the nodes are plain pointers without an owner, and the handler below must free
        // them if building an OR fails.
        std::vector<ETBooleanExpr*> nodes = level.ReleaseAll();
        AutoVector<ETBooleanExpr> next;
        // Rounded up to leave a place for an odd node: five nodes need (5 + 1) / 2 = 3 places.
        next.reserve((nodes.size() + 1) / 2);
        size_t index = 0;
        try
        {
            for (; index + 1 < nodes.size(); index += 2)
            {
                AutoPtr<ETBooleanExpr> left(nodes[index]);
                AutoPtr<ETBooleanExpr> right(nodes[index + 1]);
                // The slots are cleared once the local owners hold the nodes. Otherwise a throw
                // while the OR is created would delete both nodes twice, here and in the handler.
                nodes[index] = nullptr;
                nodes[index + 1] = nullptr;
                next.TakeOwnership(new ETOr(std::move(left), std::move(right)));
            }
        }
        catch (...)
        {
            for (ETBooleanExpr* node : nodes)
            {
                delete node;
            }
            throw;
        }
        if (index < nodes.size())
        {
            // An odd node at the end moves up unchanged and stays last. Five comparisons become
            // three nodes, then two, then one.
            next.TakeOwnership(nodes[index]);
        }
        level = std::move(next);
    }
    return AutoPtr<ETBooleanExpr>(level.ReleaseOwnership(0));
}

// Materializes each element in order and converts it to the expected type at its position. For
// lists that are not procedure arguments, element and type pair up by index.
AutoPtr<ETValueList>
ETMaterializerUtils::MaterializeConvertedValueList(ETMaterializer* in_materializer, AEValueList* in_list,
                                                   const std::vector<SqlTypeMetadata*>& in_expectedTypes)
{
    if ((nullptr == in_materializer) || (nullptr == in_list))
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializerUtils");
    }
    const uint32_t count = in_list->GetChildCount();
    // The expected types of a procedure with a return value begin with the return value's. A
    // call without a return-value marker ({call p(...)}) supplies no value for it, whatever its
    // first argument is (a marker, a literal or any expression): its arguments start at the
    // second type. A call with a marker for a procedure without a return value has one argument
    // more than types: the marker takes none, and the others start at the first type.
    int64_t shift = 0;
    AENode* parent = in_list->GetParent();
    // Without types or arguments there is nothing to line up, so the procedure is not asked.
    if ((nullptr != parent) && (AE_NT_PROCEDURE == parent->GetNodeType()) && !in_expectedTypes.empty() &&
        (0 != count))
    {
        AEProcedure* procedure = parent->GetAsRelationalExpr()->GetAsProcedure();
        const bool procedureReturns = procedure->GetProcedure()->HasReturnValue();
        const bool callReturns = procedure->HasReturnValue();
        if (procedureReturns && !callReturns)
        {
            // With types (return, p1, p2), arguments 0 and 1 are matched with types 1 and 2.
            shift = 1;
        }
        else if (!procedureReturns && callReturns)
        {
            // Argument 0 is the marker and gets position -1, which matches no type; argument 1 is
            // matched with type 0.
            shift = -1;
        }
    }
    IWarningListener* listener = in_materializer->GetExecutorContext()->GetWarningListener();
    AutoPtr<ETValueList> list(new ETValueList());
    for (uint32_t index = 0; index < count; ++index)
    {
        AEValueExpr* element = in_list->GetElement(index);
        SharedPtr<ETValueExpr> node(in_materializer->MaterializeValueExpr(element));
        if (node.IsNull())
        {
            SETHROW_INVALID_ARG_IN("./Include/ETree/ETNodeListT");
        }
        // Signed arithmetic is needed: with a shift of -1 the first position is below zero and
        // must not wrap to a large index.
        const int64_t position = static_cast<int64_t>(index) + shift;
        // An argument beyond the known types, or one whose type is null, is added to the list
        // without conversion; it is not an error.
        if ((0 <= position) && (position < static_cast<int64_t>(in_expectedTypes.size())) &&
            (nullptr != in_expectedTypes[static_cast<size_t>(position)]))
        {
            AddConversionNode(element, *in_expectedTypes[static_cast<size_t>(position)], node, listener);
        }
        list->AddNode(node);
    }
    return list;
}

} // namespace SQLEngine
} // namespace Varav
