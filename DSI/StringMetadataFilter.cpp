/*
 * Holds the pieces shared by filters on text columns: a typed buffer for the row's value, its
 * decoding to a wide string, and trace logging of the filter text. The buffer from GetSqlData has
 * to be filled before GetRowText is called for that row.
 */
#include "DSI/StringMetadataFilter.h"

#include "DSI/DSIEncodedText.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlucode.h>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

// The encoding is taken from the metadata just created, so narrow and wide columns share one
// decoding path. Both m_data and m_encoding read m_metadata, which must therefore be declared
// ahead of them.
StringMetadataFilter::StringMetadataFilter(DSIOutputMetadataColumnTag in_tag, bool in_isWide)
    : DSIMetadataFilter(in_tag), m_metadata(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                                     in_isWide ? SQL_WVARCHAR : SQL_VARCHAR, false, ZOV_BUFFER_OWNED)),
      m_data(SqlDataFactory::GetInstance().CreateNewSqlData(m_metadata.Get())),
      m_encoding(m_metadata->GetEncoding())
{
}

StringMetadataFilter::~StringMetadataFilter()
{
    // The value refers to its metadata: it goes first.
    m_data = nullptr;
}

SqlData* StringMetadataFilter::GetSqlData()
{
    return m_data.Get();
}

varav_wstring StringMetadataFilter::GetRowText()
{
    if (m_data->IsNull())
    {
        return varav_wstring();
    }
    varav_wstring text = DSIEncodedText::Decode(m_data->GetBuffer(), m_data->GetLength(), m_encoding);
    // A value that is present but decodes to a null string becomes an empty one, keeping it
    // distinct from the SQL NULL result above.
    if (text.IsNull())
    {
        text = varav_wstring(L"");
    }
    return text;
}

void StringMetadataFilter::LogFilterText(ILogger* in_log, const char* in_className,
                                         const std::string& in_text)
{
    if ((nullptr == in_log) || (in_log->GetLogLevel() < LOG_TRACE))
    {
        return;
    }
    in_log->LogFunctionEntrance("Varav::DSI", in_className, "LogFilter");
    // The text holds the application's argument, "%" included: never a format.
    in_log->LogTrace("Varav::DSI", in_className, "LogFilter", "%s", in_text.c_str());
}

} // namespace DSI
} // namespace Varav
