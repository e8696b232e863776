/*
 * Holds the values of an IN list for one column. Each value passes through a key buffer made for
 * the column's type, and m_keyData keeps the segment that the buffer gives back, so index i in one
 * vector belongs to index i in the other.
 */
#include "SQLEngine/DSIExt/DSIExtColumnInSetCondition.h"

#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtColumnInSetCondition::DSIExtColumnInSetCondition(const SqlTypeMetadata& in_columnType)
    : DSIExtColumnCondition(DSIEXT_COLUMN_IN_SET), m_columnType(&in_columnType)
{
}

// The copy takes its values with owning buffers so that it does not lean on the source's buffers.
// An empty list is skipped because SetKeyData refuses one. The column type is shared by pointer
// and must outlive both conditions.
AutoPtr<DSIExtColumnCondition> DSIExtColumnInSetCondition::Clone() const
{
    AutoPtr<DSIExtColumnInSetCondition> copy(new DSIExtColumnInSetCondition(*m_columnType));
    if (!m_keyData.empty())
    {
        copy->SetKeyData(m_keyData, true);
    }
    return AutoPtr<DSIExtColumnCondition>(copy.Detach());
}

void DSIExtColumnInSetCondition::SetKeyData(const std::vector<DSIExtKeySegment>& in_values, bool in_isOwning)
{
    if (in_values.empty())
    {
        SETHROW_INVALID_ARG();
    }
    m_keyBuffers.DeleteResize(in_values.size());
    m_keyData.clear();
    m_keyData.reserve(in_values.size());
    for (size_t i = 0; i < in_values.size(); ++i)
    {
        if (in_values[i].IsNull())
        {
            SETHROW_INVALID_ARG();
        }
        DSIExtKeyBuffer* buffer = m_keyBuffers[i];
        if ((nullptr == buffer) || (in_isOwning && !buffer->IsOwning()))
        {
            // The new buffer is made before the old one is deleted, so a failed creation leaves
            // the slot valid.
            AutoPtr<DSIExtKeyBuffer> made = DSIExtKeyBuffer::CreateBuffer(*m_columnType, in_isOwning);
            delete m_keyBuffers[i];
            m_keyBuffers[i] = made.Detach();
            buffer = m_keyBuffers[i];
        }
        buffer->SetValue(in_values[i]);
        m_keyData.push_back(buffer->GetValue());
    }
}

} // namespace SQLEngine
} // namespace Varav
