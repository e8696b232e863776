#include "Support/TypedDataWrapper/SqlCDataPool.h"

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

namespace Varav
{
namespace Support
{

SqlCDataPool* SqlCDataPool::s_poolInstance = nullptr;

SqlCDataPool::SqlCDataPool() : m_lock(new CriticalSection()) {}

SqlCDataPool::~SqlCDataPool() {}

AutoPtr<SqlCData> SqlCDataPool::Get(int16_t in_cType)
{
    AutoPtr<SqlCData> data;
    {
        CriticalSectionGuard guard(*m_lock);
        if (!m_free.empty())
        {
            data.Attach(m_free.back());
            m_free.pop_back();
        }
    }

    if (data.IsNull())
    {
        return AutoPtr<SqlCData>(new SqlCData(in_cType));
    }

    // Re-typing outside the lock keeps the lock to one vector operation; on failure the holder
    // deletes the view.
    data->SetSqlCType(in_cType);
    // The previous user's input length would otherwise read as input of the next conversion.
    data->SetLength(0);
    return data;
}

void SqlCDataPool::Release(AutoPtr<SqlCData>& io_data)
{
    if (io_data.IsNull())
    {
        return;
    }
    CriticalSectionGuard guard(*m_lock);
    m_free.reserve(m_free.size() + 1);
    m_free.TakeOwnership(io_data);
}

size_t SqlCDataPool::GetFreeCount()
{
    CriticalSectionGuard guard(*m_lock);
    return m_free.size();
}

} // namespace Support
} // namespace Varav
