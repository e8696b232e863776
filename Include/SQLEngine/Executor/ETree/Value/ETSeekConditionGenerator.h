// Makes the key condition of an index seek from the current values of its data sources: an
// equality value for each leading index column and, optionally, a fixed condition on the next
// column (not NULL, a prefix). The index node asks for a fresh condition before every seek and
// learns whether it changed, stayed the same, or can match no row. The subclasses add a
// condition on the next column built from values too: an IN list (ETInSCG) or a range
// (ETRangeSCG).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEEKCONDITIONGENERATOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEEKCONDITIONGENERATOR_H

#include "SQLEngine/DSIExt/DSIExtSeekCondition.h"
#include "SQLEngine/Executor/ETree/ETNode.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionDataSource.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class DSIExtColumnCondition;
class ETValueExpr;
class IUseableIndexMetadata;

// What generating a seek condition found.
enum ETSeekConditionUpdate : int32_t
{
    // The condition may differ from the last one: seek again.
    ET_SEEK_CONDITION_CHANGED = 0,
    // The condition is the last one: the rows of the last seek stand.
    ET_SEEK_CONDITION_UNCHANGED = 1,
    // No row can satisfy the condition (a NULL or an unreachable value): skip the seek.
    ET_SEEK_CONDITION_NO_MATCH = 2
};

class ETSeekConditionGenerator : public ETNode
{
public:
    // The index (not owned, outlives the generator); one source per leading index column in
    // column order, taken over (the vector is left empty), a null entry sought as NULL; and
    // the fixed condition on the next column, or none, taken over. A null index, or a shape
    // the index cannot serve, is refused (InvalidArgument).
    ETSeekConditionGenerator(const IUseableIndexMetadata* in_index,
                             Support::AutoVector<ETSeekConditionDataSource>& io_equalitySources,
                             Support::AutoPtr<DSIExtColumnCondition> in_lastCondition);

    ~ETSeekConditionGenerator() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SEEK_CONDITION_GENERATOR; }

    // The value expressions of the sources: equality ones first, then the subclass's.
    uint32_t GetChildCount() const override;
    // An index at or past the count is refused (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override;

    Support::varav_wstring GetLogString() const override;

    // The same on every child value expression, in order.
    void Open();
    void Close();
    void Reset();

    // Brings the seek condition up to the sources' current values.
    ETSeekConditionUpdate GenerateSeekCondition();

    // The condition of the last generation that did not find "no match"; refused
    // (InvalidOperation) otherwise. Its keys point into the sources' buffers and stay valid
    // until the next generation.
    DSIExtSeekCondition* GetGeneratedSeekCondition();

    // The number of leading columns sought by equality.
    uint16_t GetEqualityCount() const { return static_cast<uint16_t>(m_equalitySources.size()); }

    // Whether a generation may hold several conditions, sought one after the other (the index
    // then hands out its rows in the order of the conditions, not of its bookmarks). False here.
    virtual bool MaySeekSeveralConditions() const { return false; }

    // Moves the generated condition on to the next one of the last generation; false when none
    // is left (always, here).
    virtual bool NextSeekCondition() { return false; }

protected:
    // Refreshes the condition on the column after the equality columns; the fixed condition
    // never changes.
    virtual ETSeekConditionUpdate UpdateLastColumnConditionData();

    DSIExtSeekCondition& GetSeekCondition() { return m_seekCondition; }

    // Lists the source's value expression among the children: once, also when several sources
    // read it (the two ends of a range around one value).
    void AddChild(ETSeekConditionDataSource* in_source);

private:
    DSIExtSeekCondition m_seekCondition;
    std::vector<ETValueExpr*> m_children;
    bool m_isGenerated;
    Support::AutoVector<ETSeekConditionDataSource> m_equalitySources;
};

} // namespace SQLEngine
} // namespace Varav

#endif
