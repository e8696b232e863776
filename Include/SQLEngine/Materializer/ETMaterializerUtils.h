// Operations the materializers share: type equality and conversion wrapping, re-pointing of
// column references, cloning of algebra sub-trees, splitting conditions into push-down filters
// and rebuilding what was not taken, handing filters on through projections and sub-queries,
// IN lists as OR-ed equalities, and argument lists converted to their expected types.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETMATERIALIZERUTILS_H
#define VARAV_SQLENGINE_MATERIALIZER_ETMATERIALIZERUTILS_H

#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}

namespace Support
{
class IWarningListener;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class AEBooleanExpr;
class AENode;
class AEProject;
class AEQueryScope;
class AERelationalExpr;
class AESubQuery;
class AEValueExpr;
class AEValueList;
class ETBooleanExpr;
class ETMaterializer;
class ETPushDownContainer;
class ETRelationalExpr;
class ETValueExpr;
class ETValueList;
class IPushDownContainer;
class IPushDownFilter;
class IPushDownSort;

class ETMaterializerUtils
{
public:
    // Whether a value of one type can stand for a value of the other without a conversion:
    // the same SQL type and user data type and then
    // - two character or wide-character types without a user data type: the same encoding
    //   (their lengths do not matter);
    // - binary, character and wide-character types otherwise: the same length;
    // - NUMERIC and DECIMAL: the same precision and scale;
    // - the integer types: the same signedness;
    // - TIME and TIMESTAMP: the same fractional-seconds precision;
    // - intervals: the same leading precision and, with a seconds field, the same
    //   fractional-seconds precision;
    // - every other type (BIT, the approximate numerics, DATE, GUID, ...): nothing more.
    static bool IsMetadataEqual(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right);

    // Whether the data engine (if there is one) takes an empty string for NULL.
    static bool IsEmptyStringNull(ETMaterializer* in_materializer);

    // Replaces io_node by a conversion of the value (delivered in in_value's type) when that type
    // is not equal to in_target; otherwise the node stays.
    static void AddConversionNode(AEValueExpr* in_value, Support::SqlTypeMetadata& in_target,
                                  Support::SharedPtr<ETValueExpr>& io_node, Support::IWarningListener* in_listener);

    // The same for column 0 of a relation.
    static void AddConversionNode(Support::SqlTypeMetadata& in_target, AERelationalExpr* in_relation,
                                  Support::AutoPtr<ETRelationalExpr>& io_node, Support::IWarningListener* in_listener);

    // The same for every column of a relation; in_targets has at least as many entries as the
    // relation has columns. Only the columns whose type differs are converted.
    static void AddConversionNode(const std::vector<Support::SqlTypeMetadata*>& in_targets,
                                  AERelationalExpr* in_relation, Support::AutoPtr<ETRelationalExpr>& io_node,
                                  Support::IWarningListener* in_listener);

    // Binds every proxy column of the sub-tree to the algebra relation, or to the execution node.
    static void UpdateProxyColRefs(AENode* in_subtree, AERelationalExpr* in_relation, AEQueryScope* in_scope);
    static void UpdateProxyColRefs(AENode* in_subtree, ETRelationalExpr* in_node, AEQueryScope* in_scope);

    // The position of in_target's first column in in_node's output, through selections and
    // joins; io_offset starts at 0. False when the target is not found.
    static bool GetColumnOffset(AENode* in_node, ETRelationalExpr* in_target, uint16_t& io_offset);

    // Points the column references of in_subtree (leaving in_skip out) that read a relation
    // below in_relation at in_newNode, shifting their column numbers by that relation's offset.
    static void UpdateColumnReferences(AENode* in_subtree, AENode* in_skip, AERelationalExpr* in_relation,
                                       ETRelationalExpr* in_newNode);

    // Deep copies whose columns refer to the copy's own relations.
    static Support::AutoPtr<AEValueExpr> CloneValueExpr(AEValueExpr* in_expr);
    static Support::AutoPtr<AEBooleanExpr> CloneBooleanExpr(AEBooleanExpr* in_expr);

    // One new filter per top-level AND conjunct, left to right, appended to out_filters.
    static void SplitFilterForPushDown(AEBooleanExpr* in_condition, Support::AutoVector<IPushDownFilter>& out_filters);

    // The condition without the taken conjuncts, as new nodes; null when nothing remains (or the
    // condition is null).
    static Support::AutoPtr<AEBooleanExpr> RemovePushedDownFilters(AEBooleanExpr* in_condition,
                                                                   const std::set<AEBooleanExpr*>& in_taken);
    // The same with the conjuncts whose filters in the container report WasPushedDown.
    static Support::AutoPtr<AEBooleanExpr> RemovePushedDownFilters(AEBooleanExpr* in_condition,
                                                                   const IPushDownContainer& in_container);

    // Hands the received filters on through a projection (the sort stays behind).
    static void PushDownThroughProject(AEProject* in_project, IPushDownContainer* in_received,
                                       ETPushDownContainer& io_local, Support::AutoPtr<IPushDownSort>& out_sort);

    // Hands the received filters on into a sub-query, rewritten over its projection list; the
    // wrappers made for that go to out_filters, which owns them.
    static void PushDownThroughSubquery(ETMaterializer* in_materializer, AESubQuery* in_subQuery,
                                        IPushDownContainer* in_received, ETPushDownContainer& io_local,
                                        Support::AutoVector<IPushDownFilter>& out_filters);

    // An IN list as equality comparisons of the tested value with each element joined by OR,
    // in element order and with the same short circuit; null for an empty list. The OR nodes
    // form a balanced tree, so a list of any length is evaluated and released with a stack
    // depth of its logarithm.
    static Support::AutoPtr<ETBooleanExpr> ChainOrComparisons(ETMaterializer* in_materializer, AENode* in_list,
                                                              Support::SharedPtr<ETValueExpr> in_tested,
                                                              Support::SqlTypeMetadata* in_commonType,
                                                              DSI::DSIColumnMetadata& in_columnMetadata);

    // The list's elements materialized and converted to the expected types (by position; a
    // procedure call that does not bind the return value skips its type).
    static Support::AutoPtr<ETValueList> MaterializeConvertedValueList(
        ETMaterializer* in_materializer, AEValueList* in_list,
        const std::vector<Support::SqlTypeMetadata*>& in_expectedTypes);

    ETMaterializerUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
