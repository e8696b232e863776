// One seek on a usable index: an equality value for each leading index column, in index-column
// order, and optionally a condition on the column after them. The values change before every
// seek; the shape is fixed when the condition is made.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSEEKCONDITION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSEEKCONDITION_H

#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"
#include "SQLEngine/DSIExt/DSIExtKeyBuffer.h"
#include "Support/AutoVector.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class IUseableIndexMetadata;

class DSIExtSeekCondition
{
public:
    // The index must outlive the condition. Refused (InvalidArgument) when the index cannot
    // serve the shape: no column at all, more columns than the index has, a partial key on an
    // index without partial seeks, or a condition the index does not take at that column.
    DSIExtSeekCondition(const IUseableIndexMetadata& in_index, uint16_t in_equalityCount,
                        Support::AutoPtr<DSIExtColumnCondition> in_lastCondition);

    // Owns copies of all bytes.
    DSIExtSeekCondition(const DSIExtSeekCondition& in_other);

    Support::AutoPtr<DSIExtSeekCondition> Clone() const;

    const std::vector<DSIExtKeySegment>& GetEqualitySegments() const { return m_equalitySegments; }

    // A position not below the equality count is refused (InvalidOperation).
    void SetSegment(uint16_t in_position, const DSIExtKeySegment& in_value, bool in_isOwning);

    bool HasLastColumnCondition() const { return !m_lastCondition.IsNull(); }

    // Still owned; refused (InvalidOperation) when there is none.
    const DSIExtColumnCondition& GetLastColumnCondition() const;
    DSIExtColumnCondition& GetLastColumnCondition();

    // Hands the condition over and leaves none; refused when there is none.
    Support::AutoPtr<DSIExtColumnCondition> TakeLastColumnCondition();

    // Refuses an empty pointer (InvalidArgument) and a second condition (InvalidOperation).
    void SetLastColumnCondition(Support::AutoPtr<DSIExtColumnCondition> in_condition);

    const IUseableIndexMetadata& GetIndex() const { return *m_index; }

    DSIExtSeekCondition& operator=(const DSIExtSeekCondition&) = delete;

private:
    const IUseableIndexMetadata* m_index;
    std::vector<DSIExtKeySegment> m_equalitySegments;
    Support::AutoPtr<DSIExtColumnCondition> m_lastCondition;
    Support::AutoVector<DSIExtKeyBuffer> m_keyBuffers;
};

} // namespace SQLEngine
} // namespace Varav

#endif
