/*
 * Holds the key of an index seek: a run of equality values for the leading index columns, then at
 * most one other condition on the column after them. The constructor fixes how many equalities
 * there are and checks the shape against the index; SetSegment then fills the values in by
 * position. Every value lives in a key buffer, and the segment beside it is what that buffer
 * returned, so the two arrays have to change together. The last condition can be taken out and put
 * back, and a clone copies buffers and condition.
 */
#include "SQLEngine/DSIExt/DSIExtSeekCondition.h"

#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtSeekCondition::DSIExtSeekCondition(const IUseableIndexMetadata& in_index, uint16_t in_equalityCount,
                                         AutoPtr<DSIExtColumnCondition> in_lastCondition)
    : m_index(&in_index), m_equalitySegments(in_equalityCount), m_lastCondition(std::move(in_lastCondition))
{
    m_keyBuffers.DeleteResize(in_equalityCount);
    const size_t indexColumns = in_index.GetIndexColumns().size();
    const size_t total = static_cast<size_t>(in_equalityCount) + (m_lastCondition.IsNull() ? 0 : 1);
    // With an index of 3 columns, 3 equalities pass, and so do 2 with a last condition; 3 with a
    // last condition make 4 and are refused, as is a seek with neither.
    if ((0 == total) || (total > indexColumns))
    {
        SETHROW_INVALID_ARG();
    }
    // An index that can't seek on part of its key needs an equality for every column. The check
    // above then leaves no room for a last condition.
    if (!in_index.SupportsPartialKeySeek() && (in_equalityCount != indexColumns))
    {
        SETHROW_INVALID_ARG();
    }
    // The equality count doubles as the zero-based position of the last condition's column: after
    // 2 equalities it is column 2.
    if (!m_lastCondition.IsNull() &&
        !in_index.SupportsColumnCondition(m_lastCondition->GetConditionType(), in_equalityCount))
    {
        SETHROW_INVALID_ARG();
    }
}

DSIExtSeekCondition::DSIExtSeekCondition(const DSIExtSeekCondition& in_other)
    : m_index(in_other.m_index), m_equalitySegments(in_other.m_equalitySegments.size())
{
    if (!in_other.m_lastCondition.IsNull())
    {
        m_lastCondition = in_other.m_lastCondition->Clone();
    }
    m_keyBuffers.DeleteResize(in_other.m_keyBuffers.size());
    for (size_t i = 0; i < in_other.m_keyBuffers.size(); ++i)
    {
        if (nullptr != in_other.m_keyBuffers[i])
        {
            // The segment is read back from the cloned buffer, not copied from the source, so it
            // belongs to this object's buffer. A position never set keeps its null buffer and
            // default segment.
            m_keyBuffers[i] = in_other.m_keyBuffers[i]->Clone().Detach();
            m_equalitySegments[i] = m_keyBuffers[i]->GetValue();
        }
    }
}

AutoPtr<DSIExtSeekCondition> DSIExtSeekCondition::Clone() const
{
    return AutoPtr<DSIExtSeekCondition>(new DSIExtSeekCondition(*this));
}

void DSIExtSeekCondition::SetSegment(uint16_t in_position, const DSIExtKeySegment& in_value, bool in_isOwning)
{
    if (in_position >= m_equalitySegments.size())
    {
        SETHROW_INVALID_OPR("SetSegment");
    }
    DSIExtKeyBuffer* buffer = m_keyBuffers[in_position];
    // An owning buffer also serves later non-owning calls; a non-owning one is replaced once an
    // owning value is asked for.
    if ((nullptr == buffer) || (in_isOwning && !buffer->IsOwning()))
    {
        DSIExtIndexColumn* column = m_index->GetIndexColumns()[in_position];
        // Made before the old buffer is deleted: if creation throws, the slot still holds what it
        // held.
        AutoPtr<DSIExtKeyBuffer> made = DSIExtKeyBuffer::CreateBuffer(*column->GetMetadata(), in_isOwning);
        delete m_keyBuffers[in_position];
        m_keyBuffers[in_position] = made.Detach();
        buffer = m_keyBuffers[in_position];
    }
    buffer->SetValue(in_value);
    m_equalitySegments[in_position] = buffer->GetValue();
}

const DSIExtColumnCondition& DSIExtSeekCondition::GetLastColumnCondition() const
{
    if (m_lastCondition.IsNull())
    {
        SETHROW_INVALID_OPR("GetLastColumnCondition");
    }
    return *m_lastCondition;
}

DSIExtColumnCondition& DSIExtSeekCondition::GetLastColumnCondition()
{
    if (m_lastCondition.IsNull())
    {
        SETHROW_INVALID_OPR("GetLastColumnCondition");
    }
    return *m_lastCondition;
}

// Leaves the slot empty, so the getters throw until SetLastColumnCondition fills it again.
AutoPtr<DSIExtColumnCondition> DSIExtSeekCondition::TakeLastColumnCondition()
{
    if (m_lastCondition.IsNull())
    {
        SETHROW_INVALID_OPR("TakeLastColumnCondition");
    }
    return AutoPtr<DSIExtColumnCondition>(m_lastCondition.Detach());
}

void DSIExtSeekCondition::SetLastColumnCondition(AutoPtr<DSIExtColumnCondition> in_condition)
{
    if (in_condition.IsNull())
    {
        SETHROW_INVALID_ARG();
    }
    // A condition is never silently replaced: the present one must be taken out first.
    if (!m_lastCondition.IsNull())
    {
        SETHROW_INVALID_OPR("SetLastColumnCondition");
    }
    m_lastCondition = std::move(in_condition);
}

} // namespace SQLEngine
} // namespace Varav
