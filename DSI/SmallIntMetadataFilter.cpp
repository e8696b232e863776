/*
 * Keeps or drops a metadata row by comparing its SMALLINT column with one fixed value. The caller
 * fills the buffer reached through GetSqlData with the row's value, and Filter then reads that
 * same buffer, so the fill must come first for each row.
 */
#include "DSI/SmallIntMetadataFilter.h"

#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

// m_data is created from m_metadata.Get(), so the class must declare m_metadata before m_data.
SmallIntMetadataFilter::SmallIntMetadataFilter(DSIOutputMetadataColumnTag in_tag, int16_t in_value)
    : DSIMetadataFilter(in_tag), m_value(in_value),
      m_metadata(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_SMALLINT, false,
                                                                                ZOV_BUFFER_OWNED)),
      m_data(SqlDataFactory::GetInstance().CreateNewSqlData(m_metadata.Get()))
{
}

SmallIntMetadataFilter::~SmallIntMetadataFilter()
{
    m_data = nullptr;
}

SqlData* SmallIntMetadataFilter::GetSqlData()
{
    return m_data.Get();
}

bool SmallIntMetadataFilter::Filter()
{
    // NULL is tested first because the buffer has no meaningful number in that case.
    if (m_data->IsNull())
    {
        // A scope filter keeps rows of unknown scope; a NULL never equals a value.
        return TAG_SCOPE == GetTag();
    }
    int16_t row = 0;
    std::memcpy(&row, m_data->GetBuffer(), sizeof(row));
    // Scope is a minimum, other tags need equality: with m_value 1, a row holding 2 passes for
    // TAG_SCOPE and fails for any other tag.
    return (TAG_SCOPE == GetTag()) ? (row >= m_value) : (row == m_value);
}

void SmallIntMetadataFilter::LogFilter(ILogger* in_log)
{
    if ((nullptr == in_log) || (in_log->GetLogLevel() < LOG_TRACE))
    {
        return;
    }
    in_log->LogFunctionEntrance("Varav::DSI", "SmallIntMetadataFilter", "LogFilter");
    in_log->LogTrace("Varav::DSI", "SmallIntMetadataFilter", "LogFilter", "Filter value is %d",
                     static_cast<int>(m_value));
}

void SmallIntMetadataFilter::Accept(DSIMetadataRestrictionGenerator& in_generator) const
{
    in_generator.Visit(this);
}

} // namespace DSI
} // namespace Varav
