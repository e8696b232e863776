/*
 * Describes a range over one column by two ends, each with an endpoint type and, when bounded, a
 * buffer for its value. At least one end has to be bounded, a rule that the constructor and both
 * type setters enforce. Segments can be read or written only on a bounded end, so the type must be
 * set before the value.
 */
#include "SQLEngine/DSIExt/DSIExtColumnRangeCondition.h"

#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtColumnRangeCondition::DSIExtColumnRangeCondition(const SqlTypeMetadata& in_columnType,
                                                       DSIExtRangeEndpointType in_minimumType,
                                                       DSIExtRangeEndpointType in_maximumType)
    : DSIExtColumnCondition(DSIEXT_COLUMN_RANGE), m_columnType(&in_columnType), m_minimumType(in_minimumType),
      m_maximumType(in_maximumType)
{
    if ((DSIEXT_ENDPOINT_UNBOUNDED == in_minimumType) && (DSIEXT_ENDPOINT_UNBOUNDED == in_maximumType))
    {
        SETHROW_INVALID_ARG();
    }
    // Buffers start as non-owning; SetSegment swaps in an owning one when a caller asks for that.
    if (DSIEXT_ENDPOINT_UNBOUNDED != in_minimumType)
    {
        m_minimumBuffer = DSIExtKeyBuffer::CreateBuffer(in_columnType, false);
    }
    if (DSIEXT_ENDPOINT_UNBOUNDED != in_maximumType)
    {
        m_maximumBuffer = DSIExtKeyBuffer::CreateBuffer(in_columnType, false);
    }
}

// The buffers are cloned so that each range can change its values alone, while the column type
// stays a shared pointer that must outlive both. A buffer left over on an end that is now
// unbounded is not copied.
DSIExtColumnRangeCondition::DSIExtColumnRangeCondition(const DSIExtColumnRangeCondition& in_other)
    : DSIExtColumnCondition(in_other), m_columnType(in_other.m_columnType),
      m_minimumType(in_other.m_minimumType), m_maximumType(in_other.m_maximumType)
{
    if ((DSIEXT_ENDPOINT_UNBOUNDED != m_minimumType) && !in_other.m_minimumBuffer.IsNull())
    {
        m_minimumBuffer = in_other.m_minimumBuffer->Clone();
    }
    if ((DSIEXT_ENDPOINT_UNBOUNDED != m_maximumType) && !in_other.m_maximumBuffer.IsNull())
    {
        m_maximumBuffer = in_other.m_maximumBuffer->Clone();
    }
}

AutoPtr<DSIExtColumnCondition> DSIExtColumnRangeCondition::Clone() const
{
    return AutoPtr<DSIExtColumnCondition>(new DSIExtColumnRangeCondition(*this));
}

// To turn a range bounded only below into one bounded only above, call SetMaximumType first; in
// the other order both ends would be unbounded for a moment and this call throws.
void DSIExtColumnRangeCondition::SetMinimumType(DSIExtRangeEndpointType in_type)
{
    if ((DSIEXT_ENDPOINT_UNBOUNDED == in_type) && (DSIEXT_ENDPOINT_UNBOUNDED == m_maximumType))
    {
        SETHROW_INVALID_ARG();
    }
    // Only the type changes. The buffer stays, so an end made unbounded and then bounded again
    // still gives its earlier value.
    m_minimumType = in_type;
}

void DSIExtColumnRangeCondition::SetMaximumType(DSIExtRangeEndpointType in_type)
{
    if ((DSIEXT_ENDPOINT_UNBOUNDED == in_type) && (DSIEXT_ENDPOINT_UNBOUNDED == m_minimumType))
    {
        SETHROW_INVALID_ARG();
    }
    m_maximumType = in_type;
}

DSIExtKeySegment DSIExtColumnRangeCondition::GetMinimumSegment() const
{
    // An unbounded end has no value at all, which differs from a bounded end whose segment is
    // NULL, so it is reported as an invalid operation.
    if (DSIEXT_ENDPOINT_UNBOUNDED == m_minimumType)
    {
        SETHROW_INVALID_OPR("GetMinimumSegment");
    }
    // An end made bounded after construction holds NULL until it is set.
    return m_minimumBuffer.IsNull() ? DSIExtKeySegment() : m_minimumBuffer->GetValue();
}

DSIExtKeySegment DSIExtColumnRangeCondition::GetMaximumSegment() const
{
    if (DSIEXT_ENDPOINT_UNBOUNDED == m_maximumType)
    {
        SETHROW_INVALID_OPR("GetMaximumSegment");
    }
    // An end made bounded after construction holds NULL until it is set.
    return m_maximumBuffer.IsNull() ? DSIExtKeySegment() : m_maximumBuffer->GetValue();
}

void DSIExtColumnRangeCondition::SetMinimumSegment(const DSIExtKeySegment& in_value, bool in_isOwning)
{
    if (DSIEXT_ENDPOINT_UNBOUNDED == m_minimumType)
    {
        SETHROW_INVALID_OPR("SetMinimumSegment");
    }
    SetSegment(m_minimumBuffer, in_value, in_isOwning);
}

void DSIExtColumnRangeCondition::SetMaximumSegment(const DSIExtKeySegment& in_value, bool in_isOwning)
{
    if (DSIEXT_ENDPOINT_UNBOUNDED == m_maximumType)
    {
        SETHROW_INVALID_OPR("SetMaximumSegment");
    }
    SetSegment(m_maximumBuffer, in_value, in_isOwning);
}

// The buffer is replaced only when it is missing or when an owning one is asked for and the
// current one is not. An owning buffer is kept for a non-owning request. Creating one reads
// m_columnType, so the type passed to the constructor must still exist here.
void DSIExtColumnRangeCondition::SetSegment(AutoPtr<DSIExtKeyBuffer>& io_buffer,
                                            const DSIExtKeySegment& in_value, bool in_isOwning)
{
    if (io_buffer.IsNull() || (in_isOwning && !io_buffer->IsOwning()))
    {
        io_buffer = DSIExtKeyBuffer::CreateBuffer(*m_columnType, in_isOwning);
    }
    io_buffer->SetValue(in_value);
}

} // namespace SQLEngine
} // namespace Varav
