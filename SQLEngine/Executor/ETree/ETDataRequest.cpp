/*
 * Describes where a retrieved value should go: a data buffer, its type, and an offset and maximum
 * size for the piece wanted. A request either borrows a caller's buffer or owns one made by
 * CreateSqlData, and two flags record separately whether value and type are its own. Release frees
 * according to those flags. Code that replaces the contents builds the new objects first, so a
 * failure leaves the old request intact. SatisfyWith writes bytes or text into the buffer within
 * the stated limits.
 */
#include "SQLEngine/Executor/ETree/ETDataRequest.h"

#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <utility>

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
    // The copy needs buffers of its own, so that it does not depend on those of the source type.
    copy->SetBufferOwnership(ZOV_BUFFER_OWNED);
    return copy;
}

} // namespace

ETDataRequest::ETDataRequest()
    : m_metadata(nullptr), m_value(nullptr), m_offset(0), m_maxSize(-1), m_ownsValue(false),
      m_ownsMetadata(false), m_isDefault(false)
{
}

ETDataRequest::ETDataRequest(SqlData* in_value, int32_t in_offset, int32_t in_maxSize)
    : m_metadata((nullptr == in_value) ? nullptr : in_value->GetMetadata()), m_value(in_value),
      m_offset(in_offset), m_maxSize(in_maxSize), m_ownsValue(false), m_ownsMetadata(false),
      m_isDefault(false)
{
}

// Borrows the value whole: offset 0 and maximum size -1. The delegated constructor tolerates null,
// so the check can wait until here.
ETDataRequest::ETDataRequest(SqlData* in_value) : ETDataRequest(in_value, 0, -1)
{
    if (nullptr == in_value)
    {
        SETHROW_INVALID_ARG();
    }
}

// Delegating first sets the pointers to null and the flags to false, which Release relies on
// inside CreateSqlData.
ETDataRequest::ETDataRequest(int16_t in_sqlType, bool in_isUnsigned) : ETDataRequest()
{
    CreateSqlData(in_sqlType, in_isUnsigned);
}

// With in_ownsMetadata true the request owns a copy of the type; the caller's object is not taken
// over and remains the caller's to free.
ETDataRequest::ETDataRequest(SqlTypeMetadata* in_metadata, bool in_ownsMetadata) : ETDataRequest()
{
    CreateSqlData(in_metadata, in_ownsMetadata);
}

ETDataRequest::ETDataRequest(const ETDataRequest& in_other) : ETDataRequest()
{
    *this = in_other;
}

// Copies the shape of an owning request, not its contents: the target gets a new buffer of the
// same type. A borrowing request is copied as pointers, so both then refer to the same value.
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
        // A type the source merely borrows is borrowed here too, and must outlive both requests.
        if (in_other.m_ownsMetadata)
        {
            type = CopyRequestType(*in_other.m_metadata);
            metadata = type.Get();
        }
        AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(metadata);
        // Nothing is freed until both allocations have succeeded.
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
    // A fresh buffer holds no value, default or other.
    m_isDefault = in_other.m_ownsValue ? false : in_other.m_isDefault;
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
    // Clearing pointers and flags makes a second Release harmless, such as the destructor's after
    // an explicit one.
    m_value = nullptr;
    m_metadata = nullptr;
    m_ownsValue = false;
    m_ownsMetadata = false;
}

// With in_copy false the type stays borrowed and must outlive this request. Either way the maximum
// size ends at 0, so a caller wanting another limit sets it afterwards.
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
    // Read before Detach empties the pointer; afterwards the copy would look as if it had never
    // been made.
    m_ownsMetadata = !type.IsNull();
    m_metadata = type.IsNull() ? metadata : type.Detach();
    m_value = value.Detach();
    m_ownsValue = true;
    m_offset = 0;
    m_maxSize = 0;
    m_isDefault = false;
}

void ETDataRequest::CreateSqlData(int16_t in_sqlType, bool in_isUnsigned)
{
    AutoPtr<SqlTypeMetadata> type =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(type.Get());
    Release();
    m_metadata = type.Detach();
    m_value = value.Detach();
    m_ownsMetadata = true;
    m_ownsValue = true;
    m_offset = 0;
    m_maxSize = 0;
    m_isDefault = false;
}

// A null value throws while building the wrapper, before this request changes. After the swap the
// wrapper holds the old contents and frees whatever was owned as it goes out of scope.
void ETDataRequest::SetSqlData(SqlData* in_value)
{
    ETDataRequest wrap(in_value);
    Swap(wrap);
}

void ETDataRequest::Swap(ETDataRequest& io_other)
{
    std::swap(m_metadata, io_other.m_metadata);
    std::swap(m_value, io_other.m_value);
    std::swap(m_offset, io_other.m_offset);
    std::swap(m_maxSize, io_other.m_maxSize);
    std::swap(m_ownsValue, io_other.m_ownsValue);
    std::swap(m_ownsMetadata, io_other.m_ownsMetadata);
    std::swap(m_isDefault, io_other.m_isDefault);
}

bool ETDataRequest::SatisfyWith(const void* in_bytes, uint32_t in_length)
{
    return DSI::DSITypeUtilities::OutputVarBinaryData(in_bytes, in_length, m_value, m_offset, m_maxSize);
}

bool ETDataRequest::SatisfyWith(const varav_wstring& in_text)
{
    return DSI::DSITypeUtilities::OutputWVarCharStringData(in_text, m_value, m_offset, m_maxSize);
}

} // namespace SQLEngine
} // namespace Varav
