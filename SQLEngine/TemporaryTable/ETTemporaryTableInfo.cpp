#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/MemoryManager.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/TemporaryTable/ETLongDataCacheTable.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

// The bytes of a bookmark into the source rows; 0 when the source cannot bookmark.
uint32_t SourceBookmarkSizeOfInfo(ETRelationalExpr* in_source)
{
    return (nullptr == in_source) ? 0 : in_source->GetBookmarkSize();
}

} // namespace

ETTemporaryTableInfo::ETTemporaryTableInfo(DSI::IColumns* in_columns, ETRelationalExpr* in_source,
                                           bool in_cacheAllLongData)
    : DSI::TemporaryTableInfo(in_columns), m_source(in_source)
{
    const uint16_t count = in_columns->GetColumnCount();
    m_longDataFlags.assign(count, 0);
    for (uint16_t i = 0; i < count; ++i)
    {
        if (!in_columns->GetColumn(i)->GetMetadata()->IsLOBType())
        {
            continue;
        }
        m_longDataFlags[i] = 1;
        if (!m_bookmarkValue.IsNull())
        {
            continue;
        }
        // Whole values are read again from the source by bookmark when it can bookmark and
        // nobody asked for a cache; otherwise the cache keeps them.
        m_bookmarkSize = static_cast<uint16_t>(SourceBookmarkSizeOfInfo(m_source));
        if (in_cacheAllLongData || (0 == m_bookmarkSize) || (nullptr == m_source))
        {
            MakeLongDataCache();
        }
        MakeBookmarkColumn();
    }
    if (!m_bookmarkValue.IsNull())
    {
        m_bookmarkColumn = count;
    }
}

ETTemporaryTableInfo::~ETTemporaryTableInfo()
{
    // The bookmark value refers to the bookmark column's type.
    m_bookmarkValue.Clear();
}

bool ETTemporaryTableInfo::HasLongData() const
{
    for (uint8_t flag : m_longDataFlags)
    {
        if (0 != flag)
        {
            return true;
        }
    }
    return false;
}

void ETTemporaryTableInfo::UseLongDataCache()
{
    if (!HasLongData() || !m_longDataSource.IsNull())
    {
        return;
    }
    MakeLongDataCache();
    MakeBookmarkColumn();
    m_bookmarkColumn = m_columns->GetColumnCount();
}

void ETTemporaryTableInfo::MakeLongDataCache()
{
    AutoPtr<DSI::LongDataCacheInfo> cacheInfo = DSI::LongDataCacheTable::Prepare(*m_columns);
    const std::map<uint16_t, uint16_t> columnMap = cacheInfo->m_columnMap;
    AutoPtr<DSI::TemporaryTableInfo> cacheTableInfo(new DSI::TemporaryTableInfo(cacheInfo->m_columns.Get()));
    AutoPtr<DSI::ISwapAssistant> assistant(
        new ETMSSwapAssistant(DSI::MemoryManager::GetInstance()->ChooseRowBlockCount(CACHE_RESIDENT_BLOCKS)));
    AutoPtr<ETLongDataCacheTable> cache(
        new ETLongDataCacheTable(std::move(cacheInfo), std::move(cacheTableInfo), m_source,
                                 CACHE_BYTES_PER_CHAR, CACHE_BLOCK_SIZE, assistant.Detach()));
    cache->SetColumnMap(columnMap);
    m_longDataSource = std::move(cache);
    m_bookmarkSize = static_cast<uint16_t>(m_longDataSource->GetBookmarkSize());
}

void ETTemporaryTableInfo::MakeBookmarkColumn()
{
    AutoPtr<SqlTypeMetadata> type =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BINARY);
    type->SetLengthOrIntervalPrecision(m_bookmarkSize);
    AutoPtr<DSI::DSIColumnMetadata> description(new DSI::DSIColumnMetadata());
    description->m_columnLength = m_bookmarkSize;
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(type.Get());
    value->SetLength(m_bookmarkSize);
    // The column owns the type the value refers to; the value goes first on destruction.
    m_bookmarkValue.Clear();
    m_extraColumn = new DSI::DSIResultSetColumn(std::move(type), std::move(description));
    m_bookmarkValue = std::move(value);
}

} // namespace SQLEngine
} // namespace Varav
