/*
 * Holds one parameter's value in a data object created for the type in its descriptor record, and
 * hands out the null state and bytes. A record without a type stops construction, so the accessors
 * use the data object without testing it.
 */
#include "ODBC/DataParamSource.h"

#include "DSI/BadStateException.h"
#include "ODBC/ImplParamDescriptorRecord.h"
#include "ODBC/ODBCComponent.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// A value needs a type: a parameter never described has none.
SqlTypeMetadata& TypeOf(ImplParamDescriptorRecord& in_record)
{
    if (nullptr == in_record.GetMetadata())
    {
        throw ErrorException(DIAG_INCONSISTENT_DESC_INFO, ODBC_COMPONENT_ID, L"IllegalDescConciseType");
    }
    return *in_record.GetMetadata();
}

} // namespace

DataParamSource::DataParamSource(ImplParamDescriptorRecord& in_record)
    : ImplParamSource(in_record), m_data(SqlDataFactory::GetInstance().CreateNewSqlData(&TypeOf(in_record)))
{
}

DataParamSource::~DataParamSource() {}

void DataParamSource::RefuseWrite()
{
    throw DSI::BadStateException(ODBC_COMPONENT_ID, L"CannotSetParmSrcAttrDuringPushData", -1, -1);
}

bool DataParamSource::IsNull()
{
    return m_data->IsNull();
}

const void* DataParamSource::ValueBytes(uint32_t& io_length)
{
    // For a null value io_length stays as the caller set it; it is written just when a buffer is
    // returned.
    if (m_data->IsNull())
    {
        return nullptr;
    }
    io_length = m_data->GetLength();
    return m_data->GetBuffer();
}

} // namespace ODBC
} // namespace Varav
