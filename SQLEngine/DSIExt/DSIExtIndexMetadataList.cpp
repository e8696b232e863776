/*
 * Keeps an owned, ordered list of index descriptions that can be reached by position or by name.
 * Name lookups go through Find, which reports a miss as the list size, so its callers compare the
 * result with the size before indexing. A bad position throws, while an unknown name gives a null
 * result.
 */
#include "SQLEngine/DSIExt/DSIExtIndexMetadataList.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtIndexMetadataList::DSIExtIndexMetadataList(bool in_isCaseSensitive)
    : m_isCaseSensitive(in_isCaseSensitive)
{
}

DSIExtIndexMetadataList::DSIExtIndexMetadataList(AutoVector<IIndexMetadata>& io_entries,
                                                 bool in_isCaseSensitive)
    : m_isCaseSensitive(in_isCaseSensitive)
{
    // These entries do not pass through the null and duplicate-name checks of AddIndexMetadata, so
    // the caller must supply a list that already meets them.
    m_entries.swap(io_entries);
}

IIndexMetadata* DSIExtIndexMetadataList::GetIndexMetadata(uint32_t in_position) const
{
    if (in_position >= m_entries.size())
    {
        SETHROW_INVALID_ARG();
    }
    return m_entries[in_position];
}

IIndexMetadata* DSIExtIndexMetadataList::GetIndexMetadata(const varav_wstring& in_name) const
{
    const size_t position = Find(in_name);
    return (position < m_entries.size()) ? m_entries[position] : nullptr;
}

uint32_t DSIExtIndexMetadataList::GetIndexCount() const
{
    return static_cast<uint32_t>(m_entries.size());
}

void DSIExtIndexMetadataList::AddIndexMetadata(AutoPtr<IIndexMetadata> in_entry)
{
    // The null test has to come first, because the name is read through in_entry.
    if (in_entry.IsNull() || (Find(in_entry->GetName()) < m_entries.size()))
    {
        SETHROW_INVALID_ARG();
    }
    // Growing the vector first means a failed allocation throws while in_entry still owns the
    // object.
    m_entries.reserve(m_entries.size() + 1);
    m_entries.TakeOwnership(in_entry);
}

// Later entries move down by one, so saved positions go stale: after removing position 1 of three,
// the old position 2 is 1.
AutoPtr<IIndexMetadata> DSIExtIndexMetadataList::RemoveIndexMetadata(uint32_t in_position)
{
    if (in_position >= m_entries.size())
    {
        SETHROW_INVALID_ARG();
    }
    AutoPtr<IIndexMetadata> entry(m_entries[in_position]);
    m_entries.erase(m_entries.begin() + in_position);
    return entry;
}

AutoPtr<IIndexMetadata> DSIExtIndexMetadataList::RemoveIndexMetadata(const varav_wstring& in_name)
{
    const size_t position = Find(in_name);
    if (position >= m_entries.size())
    {
        return AutoPtr<IIndexMetadata>();
    }
    return RemoveIndexMetadata(static_cast<uint32_t>(position));
}

size_t DSIExtIndexMetadataList::Find(const varav_wstring& in_name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        if (in_name.IsEqual(m_entries[i]->GetName(), m_isCaseSensitive))
        {
            return i;
        }
    }
    return m_entries.size();
}

} // namespace SQLEngine
} // namespace Varav
