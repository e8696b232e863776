/*
 * Serves an output parameter's value as a source that is read whole and once. Offset and length
 * are ignored, and a second read throws until the more-data flag is raised again.
 */
#include "ODBC/OutputParamAdaptor.h"

#include "ODBC/ODBCInternalException.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace ODBC
{

OutputParamAdaptor::OutputParamAdaptor(Support::SqlData* in_data, uint16_t in_parameter)
    : OutputDataSourceAdaptor(in_data, (nullptr == in_data) ? nullptr : in_data->GetMetadata(), in_parameter)
{
}

Support::SqlData* OutputParamAdaptor::GetData(int32_t, int32_t)
{
    if (!m_hasMoreData)
    {
        throw ODBCInternalException(Support::varav_wstring("NoMoreDataToGet"));
    }
    m_hasMoreData = false;
    return m_data;
}

void OutputParamAdaptor::ResetSqlData(Support::SqlData* in_data)
{
    m_data = in_data;
    // Follows the value, so that type decisions never rest on the previous value's metadata.
    m_metadata = (nullptr == in_data) ? nullptr : in_data->GetMetadata();
}

} // namespace ODBC
} // namespace Varav
