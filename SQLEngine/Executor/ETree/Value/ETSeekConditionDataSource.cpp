/*
 * Turns the value of an expression into the key segment of an index seek. ReadValue evaluates the
 * expression into the SqlData of m_valueRequest and drops a trailing terminator, SetData points
 * m_key at that buffer, and GetData hands the key out. The key borrows the bytes instead of
 * copying them, so it has to be set again after the value is read again. m_status decides whether
 * GetData may give out a key at all.
 */
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionDataSource.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cmath>
#include <cstring>
#include <sql.h>
#include <utility>

using namespace Varav::Support;

#define ETSEEKCONDITIONDATASOURCE_SOURCE "ETree/Value/ETSeekConditionDataSource"

namespace Varav
{
namespace SQLEngine
{

namespace ETSeekConditionDataSourceDetail
{

// What an empty key points at: a NULL value sought as the empty string.
const uint8_t s_emptyKey = 0;

} // namespace ETSeekConditionDataSourceDetail

ETSeekConditionDataSource::ETSeekConditionDataSource(SharedPtr<ETValueExpr> in_valueExpr,
                                                     SqlTypeMetadata* in_metadata, bool in_isEmptyForNull)
    : m_valueExpr(std::move(in_valueExpr)), m_status(ET_SCD_EXACT), m_isEmptyForNull(in_isEmptyForNull)
{
    if (m_valueExpr.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETSEEKCONDITIONDATASOURCE_SOURCE);
    }
    if (nullptr == in_metadata)
    {
        SETHROW_INVALID_ARG_IN(ETSEEKCONDITIONDATASOURCE_SOURCE);
    }
    // The key points into the value's buffer, which the value must own.
    if (ZOV_BUFFER_OWNED != in_metadata->GetBufferOwnership())
    {
        SETHROW_INVALID_OPR_IN("ETSeekConditionDataSource", ETSEEKCONDITIONDATASOURCE_SOURCE);
    }
    m_valueRequest.CreateSqlData(in_metadata, true);
    // A negative maximum sets no limit, so the value arrives whole and the key is not built from a
    // cut-off prefix.
    m_valueRequest.SetMaxSize(-1);
}

ETSeekConditionDataSource::~ETSeekConditionDataSource() {}

// Returns a reference to m_key, so a later SetData or ClearData shows through it. A NULL value
// does not throw here: its key may have a null data pointer, which callers check beforehand.
const DSIExtKeySegment& ETSeekConditionDataSource::GetData() const
{
    if ((ET_SCD_BELOW_RANGE == m_status) || (ET_SCD_ABOVE_RANGE == m_status) ||
        (ET_SCD_NOT_COMPARABLE == m_status))
    {
        SETHROW_INVALID_OPR_IN("GetData", ETSEEKCONDITIONDATASOURCE_SOURCE);
    }
    return m_key;
}

// Drops at most one code unit from the end, and only from character values. UTF-16 bytes 61 00 00
// 00 have length 4 and unit 2; the last two bytes are zero, so the length becomes 2.
void ETSeekConditionDataSource::RemoveNullTerminator(SqlData& io_value)
{
    const SqlTypeMetadata* type = io_value.GetMetadata();
    if (io_value.IsNull() || (nullptr == type) || !type->IsAnyCharacterType())
    {
        return;
    }
    const uint32_t unit = static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(type->GetEncoding()));
    const uint32_t length = io_value.GetLength();
    if (length < unit)
    {
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(io_value.GetBuffer());
    // The whole unit must be zero: in little-endian UTF-16 the letter 'a' ends in a zero byte too,
    // and testing that byte alone would cut it off.
    for (uint32_t i = length - unit; i < length; ++i)
    {
        if (0 != bytes[i])
        {
            return;
        }
    }
    io_value.SetLength(length - unit);
}

bool ETSeekConditionDataSource::IsNotANumber(const SqlData& in_value)
{
    const SqlTypeMetadata* type = in_value.GetMetadata();
    if (in_value.IsNull() || (nullptr == type) || !type->IsApproximateNumericType())
    {
        return false;
    }
    // The buffer holds a float for REAL and a double for FLOAT and DOUBLE.
    const void* buffer = const_cast<SqlData&>(in_value).GetBuffer();
    if (SQL_REAL == type->GetSqlType())
    {
        float value = 0;
        // Copying the bytes avoids reading an untyped buffer through a float pointer, which would
        // need suitable alignment.
        std::memcpy(&value, buffer, sizeof(value));
        return std::isnan(value);
    }
    double value = 0;
    std::memcpy(&value, buffer, sizeof(value));
    return std::isnan(value);
}

// NULL and the empty string both have length 0, so only the data pointer tells them apart: null
// for NULL, unless m_isEmptyForNull makes NULL an empty key.
void ETSeekConditionDataSource::SetData(SqlData& in_value)
{
    if (in_value.IsNull())
    {
        m_key.m_data = m_isEmptyForNull ? &ETSeekConditionDataSourceDetail::s_emptyKey : nullptr;
        m_key.m_length = 0;
        return;
    }
    // An empty value still has a key: a buffer address, never null.
    const void* buffer = in_value.GetBuffer();
    m_key.m_data = (nullptr == buffer) ? &ETSeekConditionDataSourceDetail::s_emptyKey
                                       : static_cast<const uint8_t*>(buffer);
    m_key.m_length = in_value.GetLength();
}

void ETSeekConditionDataSource::ClearData()
{
    m_key.m_data = nullptr;
    m_key.m_length = 0;
}

void ETSeekConditionDataSource::ReadValue()
{
    SqlData* value = m_valueRequest.GetSqlData();
    // Cleared first because an expression may write only its data: a NULL left by the preceding
    // evaluation would otherwise hide the new value.
    value->SetNull(false);
    m_valueExpr->RetrieveData(m_valueRequest);
    RemoveNullTerminator(*value);
}

} // namespace SQLEngine
} // namespace Varav

#undef ETSEEKCONDITIONDATASOURCE_SOURCE
