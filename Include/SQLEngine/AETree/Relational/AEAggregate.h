// The grouping node: groups the rows of its input and computes aggregates. Its output columns
// are the values of its aggregation list; its grouping list holds the GROUP BY expressions.
// Children: the input, the aggregation list, then the grouping list when there is one.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEAGGREGATE_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEAGGREGATE_H

#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <map>

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;

class AEAggregate final : public AEUnaryRelationalExpr
{
public:
    // Takes the input, the grouping list (may be null) and the aggregation list (not null) over
    // and copies the map from grouping positions to the select-list columns they were written
    // as. A parameter marker standing as a value of the aggregation list fails with
    // "DynParamNotAllowed" naming GROUP BY, a list of more than 65535 values with
    // "MaxColumnsInSelectExceeded". Whatever fails, everything taken is released.
    AEAggregate(Support::AutoPtr<AERelationalExpr> in_input, Support::AutoPtr<AEValueList> in_groupingList,
                const std::map<unsigned int, unsigned int>& in_ordinalReferences,
                Support::AutoPtr<AEValueList> in_aggregationList, AEQueryScope* in_queryScope);

    AEAggregate(const AEAggregate& in_other);

    ~AEAggregate() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEAggregate(*this); }
    AENodeType GetNodeType() const override { return AE_NT_AGGREGATE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEAggregate"); }

    uint32_t GetChildCount() const override { return HasGroupingList() ? 3 : 2; }
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    AEAggregate* GetAsAggregate() override { return this; }
    const AEAggregate* GetAsAggregate() const override { return this; }

    // The input's columns that the value of the column and the grouping list read are needed (the
    // value's number is not a column number of the input). A column no longer needed leaves the
    // input as it is: other values may read the same data. A number past the end throws
    // SEInvalidArgumentException.
    void SetDataNeeded(uint16_t in_column, bool in_isNeeded) override;

    // The number of values of the aggregation list.
    uint16_t GetColumnCount() const override;

    // The aggregation list's value at the position (SEInvalidArgumentException past the end).
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    AEValueList* GetAggregationList() { return m_aggregationList.Get(); }
    const AEValueList* GetAggregationList() const { return m_aggregationList.Get(); }
    AEValueList* GetGroupingList() { return m_groupingList.Get(); }
    const AEValueList* GetGroupingList() const { return m_groupingList.Get(); }

    // A grouping list with at least one value.
    bool HasGroupingList() const
    {
        return !m_groupingList.IsNull() && (0 != m_groupingList->GetChildCount());
    }

    const std::map<unsigned int, unsigned int>& GetGroupingListOrdinalReferenceMap() const
    {
        return m_ordinalReferences;
    }

    AEQueryScope* GetQueryScope() const { return m_queryScope; }

private:
    AEAggregate& operator=(const AEAggregate&) = delete;

    Support::AutoPtr<AEValueList> m_groupingList;
    std::map<unsigned int, unsigned int> m_ordinalReferences;
    Support::AutoPtr<AEValueList> m_aggregationList;
    AEQueryScope* m_queryScope;
};

} // namespace SQLEngine
} // namespace Varav

#endif
