#include "SQLEngine/Executor/ETree/ETDataRequest.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// A copy of the type's facts with owned buffers.
AutoPtr<SqlTypeMetadata> CopyRequestType(const SqlTypeMetadata& in_type)
{
    AutoPtr<SqlTypeMetadata> copy(new SqlTypeMetadata(in_type));
    copy->SetBufferOwnership(ZOV_BUFFER_OWNED);
    return copy;
}

} // namespace

ETDataRequest::ETDataRequest()
    : m_metadata(nullptr), m_value(nullptr), m_offset(0), m_maxSize(-1), m_ownsValue(false),
      m_ownsMetadata(false)
{
}

ETDataRequest::ETDataRequest(SqlData* in_value, int32_t in_offset, int32_t in_maxSize)
    : m_metadata((nullptr == in_value) ? nullptr : in_value->GetMetadata()), m_value(in_value),
      m_offset(in_offset), m_maxSize(in_maxSize), m_ownsValue(false), m_ownsMetadata(false)
{
}

ETDataRequest::ETDataRequest(const ETDataRequest& in_other) : ETDataRequest()
{
    *this = in_other;
}

ETDataRequest& ETDataRequest::operator=(const ETDataRequest& in_other)
{
    if (this == &in_other)
    {
        return *this;
    }
    if (in_other.m_ownsValue && (nullptr != in_other.m_metadata))
    {
        AutoPtr<SqlTypeMetadata> type;
        SqlTypeMetadata* metadata = in_other.m_metadata;
        if (in_other.m_ownsMetadata)
        {
            type = CopyRequestType(*in_other.m_metadata);
            metadata = type.Get();
        }
        AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(metadata);
        Release();
        m_metadata = type.IsNull() ? metadata : type.Detach();
        m_value = value.Detach();
    }
    else
    {
        Release();
        m_metadata = in_other.m_metadata;
        m_value = in_other.m_value;
    }
    m_offset = in_other.m_offset;
    m_maxSize = in_other.m_maxSize;
    m_ownsValue = in_other.m_ownsValue;
    m_ownsMetadata = in_other.m_ownsMetadata;
    return *this;
}

ETDataRequest::~ETDataRequest()
{
    Release();
}

void ETDataRequest::Release()
{
    // The value before the type it was made for.
    if (m_ownsValue)
    {
        delete m_value;
    }
    if (m_ownsMetadata)
    {
        delete m_metadata;
    }
    m_value = nullptr;
    m_metadata = nullptr;
    m_ownsValue = false;
    m_ownsMetadata = false;
}

void ETDataRequest::CreateSqlData(SqlTypeMetadata* in_metadata, bool in_copy)
{
    if (nullptr == in_metadata)
    {
        SETHROW_INVALID_ARG();
    }
    AutoPtr<SqlTypeMetadata> type;
    SqlTypeMetadata* metadata = in_metadata;
    if (in_copy)
    {
        type = CopyRequestType(*in_metadata);
        metadata = type.Get();
    }
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(metadata);
    Release();
    m_ownsMetadata = !type.IsNull();
    m_metadata = type.IsNull() ? metadata : type.Detach();
    m_value = value.Detach();
    m_ownsValue = true;
    m_offset = 0;
    m_maxSize = 0;
}

} // namespace SQLEngine
} // namespace Varav
