/*
 * Turns the value of a seek condition into a key of the index's type and reports how the key
 * relates to the value: exact, rounded up or down, outside the key type's range, or not
 * comparable. The constructor fixes the key type, the buffers and the converters; UpdateData then
 * reads, converts and classifies each new value. For numbers not compared in the key's own type,
 * CheckExactness converts value and key to their common type and lets their order there decide the
 * status. The buffers are reused from one value to the next, so their null flags are reset before
 * each conversion.
 */
#include "SQLEngine/Executor/ETree/Value/ETConvertingSeekConditionDataSource.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/IColumn.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/Indexes/AEIndexUtilities.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <limits>
#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

#define ETCONVERTINGSEEKCONDITIONDATASOURCE_SOURCE "ETree/Value/ETConvertingSeekConditionDataSource"

namespace Varav
{
namespace SQLEngine
{

namespace ETConvertingSeekConditionDataSourceDetail
{

bool IsEmptyForNull(const SqlTypeMetadata* in_keyType, bool in_isEmptyStringNull)
{
    // Runs in the constructor's initializer list, before the body rejects a null in_keyType, so it
    // has to accept a null pointer itself.
    return in_isEmptyStringNull && (nullptr != in_keyType) && in_keyType->IsAnyCharacterType();
}

bool IsNumber(const SqlTypeMetadata& in_type)
{
    return in_type.IsIntegerType() || in_type.IsExactNumericType() || in_type.IsApproximateNumericType();
}

// Whether a comparison of the value with a key converts the value into the key's own type (a text
// compared with a number, any number compared with a REAL): the converted value is then the one
// compared, however the conversion rounded it, and a value the key's type cannot hold is the
// comparison's error too.
bool IsComparedAsKey(const SqlTypeMetadata& in_valueType, const SqlTypeMetadata& in_keyType)
{
    if (!IsNumber(in_keyType) || !(IsNumber(in_valueType) || in_valueType.IsAnyCharacterType()))
    {
        return false;
    }
    AutoPtr<SqlTypeMetadata> compare =
        AEMetadataUtils::CoerceComparisonType(in_valueType, in_keyType, false, false);
    // Signedness counts as well as the type: a common type that differs from the key's in either
    // means the key itself would be converted for the comparison.
    if ((compare->GetSqlType() != in_keyType.GetSqlType()) ||
        (compare->IsUnsigned() != in_keyType.IsUnsigned()))
    {
        return false;
    }
    // An exact numeric type is the same only with equal precision and scale: a DECIMAL(10,2) key
    // whose common type comes out as DECIMAL(12,4) is not compared as it stands. Other number
    // types need no such test.
    return !in_keyType.IsExactNumericType() || ((compare->GetPrecision() == in_keyType.GetPrecision()) &&
                                                (compare->GetScale() == in_keyType.GetScale()));
}

uint32_t BytesInCodeUnit(const SqlTypeMetadata& in_type)
{
    return static_cast<uint32_t>(EncodingInfo::GetNumBytesInCodeUnit(in_type.GetEncoding()));
}

} // namespace ETConvertingSeekConditionDataSourceDetail

namespace Detail
{

SqlTypeMetadata* ExtractMetadata(IColumn* in_column)
{
    if (nullptr == in_column)
    {
        SETHROW_INVALID_ARG_IN(ETCONVERTINGSEEKCONDITIONDATASOURCE_SOURCE);
    }
    return in_column->GetMetadata();
}

} // namespace Detail

ETConvertingSeekConditionDataSource::ETConvertingSeekConditionDataSource(SharedPtr<ETValueExpr> in_valueExpr,
                                                                         IColumn* in_column,
                                                                         SqlTypeMetadata* in_keyType,
                                                                         IWarningListener* in_listener,
                                                                         bool in_isEmptyStringNull)
    : ETSeekConditionDataSource(
          std::move(in_valueExpr), Detail::ExtractMetadata(in_column),
          ETConvertingSeekConditionDataSourceDetail::IsEmptyForNull(in_keyType, in_isEmptyStringNull)),
      m_listener(in_listener)
{
    namespace D = ETConvertingSeekConditionDataSourceDetail;
    if ((nullptr == in_listener) || (nullptr == in_keyType))
    {
        SETHROW_INVALID_ARG_IN(ETCONVERTINGSEEKCONDITIONDATASOURCE_SOURCE);
    }
    SqlData& value = *GetValueRequest().GetSqlData();
    SqlTypeMetadata& valueType = *value.GetMetadata();
    if (!AEIndexUtilities::IsSupportedConversionForIndexing(valueType, *in_keyType))
    {
        SETHROW_INVALID_ARG_IN(ETCONVERTINGSEEKCONDITIONDATASOURCE_SOURCE);
    }
    // The length set below goes into this copy of the type and leaves in_keyType unchanged.
    m_keyType = *in_keyType;
    m_keyType.SetBufferOwnership(ZOV_BUFFER_OWNED);

    // A converted value must fit whole: a character key is as long as the value's text, a
    // binary key as the value's bytes, whatever the index column declares. The buffer grows with
    // each value converted: the value's type may allow any length (text bound without a size is
    // of the long type), which no buffer is made for.
    const DSIColumnMetadata* columnMetadata = in_column->GetColumnMetadata();
    const uint32_t columnLength = (nullptr == columnMetadata) ? 0 : columnMetadata->m_columnLength;
    if (m_keyType.IsAnyCharacterType())
    {
        m_keyType.SetLengthOrIntervalPrecision(valueType.GetDisplaySize(columnLength));
    }
    else if (m_keyType.IsBinaryType())
    {
        uint64_t length = valueType.GetOctetLength();
        if (valueType.IsWideCharacterType())
        {
            // The column length counts code units here, the key length bytes: 10 units of a 2-byte
            // encoding give 20.
            length = static_cast<uint64_t>(columnLength) * D::BytesInCodeUnit(valueType);
        }
        else if (valueType.IsCharacterType() || valueType.IsBinaryType())
        {
            length = columnLength;
        }
        // The length is worked out in 64 bits and capped: 3,000,000,000 units of 2 bytes make
        // 6,000,000,000, which becomes 4,294,967,295 instead of wrapping.
        m_keyType.SetLengthOrIntervalPrecision(
            static_cast<uint32_t>(std::min<uint64_t>(length, std::numeric_limits<uint32_t>::max())));
    }
    // m_keyType must have its final length by now, since the value is created from it and the
    // converter from that value.
    m_convertedValue = SqlDataFactory::GetInstance().CreateNewSqlData(&m_keyType);
    m_converter =
        SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(value, *m_convertedValue, m_listener);
    m_isComparedAsKey = D::IsComparedAsKey(valueType, m_keyType);
    // A value compared in the key's own type needs no second check: m_comparator stays null, and
    // UpdateData then skips CheckExactness. The same happens when PrepareExactnessCheck returns
    // early because one side is not a number.
    if (!m_isComparedAsKey)
    {
        PrepareExactnessCheck(valueType);
    }
}

ETConvertingSeekConditionDataSource::~ETConvertingSeekConditionDataSource() {}

void ETConvertingSeekConditionDataSource::PrepareExactnessCheck(SqlTypeMetadata& in_valueType)
{
    namespace D = ETConvertingSeekConditionDataSourceDetail;
    if (!D::IsNumber(in_valueType) || !D::IsNumber(m_keyType))
    {
        return;
    }
    // A filter compares the column with the value in their common type: the key is exact when
    // it equals the value there, whatever the conversion into the key type reported.
    m_compareType = AEMetadataUtils::CoerceComparisonType(in_valueType, m_keyType, false, false);
    m_compareType->SetBufferOwnership(ZOV_BUFFER_OWNED);
    m_compareValue = SqlDataFactory::GetInstance().CreateNewSqlData(m_compareType.Get());
    m_compareKey = SqlDataFactory::GetInstance().CreateNewSqlData(m_compareType.Get());
    m_valueToCompare = SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(
        *GetValueRequest().GetSqlData(), *m_compareValue, m_listener);
    // The key is converted from m_convertedValue, not from the original value, so the comparison
    // sees what the first conversion did to it, such as 2.5 becoming 2.
    m_keyToCompare = SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*m_convertedValue,
                                                                                   *m_compareKey, m_listener);
    m_comparator = ETKeySet::CreateCellComparator(*m_compareType, nullptr, nullptr);
}

// Expects m_convertedValue to hold the key UpdateData has just made for the current value. The
// order of key and value in m_compareType gives the status.
ETSeekConditionDataConversionStatus
ETConvertingSeekConditionDataSource::CheckExactness(ETSeekConditionDataConversionStatus in_status)
{
    SqlData& value = *GetValueRequest().GetSqlData();
    m_compareValue->SetNull(false);
    m_compareKey->SetNull(false);
    AutoPtr<ConversionResult> valueResult = m_valueToCompare->Convert(value, *m_compareValue);
    AutoPtr<ConversionResult> keyResult = m_keyToCompare->Convert(*m_convertedValue, *m_compareKey);
    // If either conversion reports anything or yields NULL, the order would prove nothing, so the
    // status from the first conversion is kept.
    if (!valueResult.IsNull() || !keyResult.IsNull() || m_compareValue->IsNull() || m_compareKey->IsNull())
    {
        return in_status;
    }
    // The key is the left operand, so the sign tells which way it moved: key 2 against value 2.5
    // gives a negative order and ET_SCD_ROUNDED_DOWN, key 3 a positive one and ET_SCD_ROUNDED_UP.
    const int32_t order = m_comparator->Compare(
        static_cast<const unsigned char*>(m_compareKey->GetBuffer()), m_compareKey->GetLength(),
        static_cast<const unsigned char*>(m_compareValue->GetBuffer()), m_compareValue->GetLength());
    if (order < 0)
    {
        return ET_SCD_ROUNDED_DOWN;
    }
    return (0 < order) ? ET_SCD_ROUNDED_UP : ET_SCD_EXACT;
}

// Returns true when the value was read again and false when the stored status was repeated; true
// does not mean that the key differs from the one before.
bool ETConvertingSeekConditionDataSource::UpdateData(ETSeekConditionDataConversionStatus& out_status)
{
    if (!IsInvalidated())
    {
        out_status = GetStatus();
        return false;
    }
    ReadValue();
    SqlData& value = *GetValueRequest().GetSqlData();
    ETSeekConditionDataConversionStatus status = ET_SCD_EXACT;
    if (IsNotANumber(value))
    {
        status = ET_SCD_NOT_COMPARABLE;
        ClearData();
    }
    else
    {
        m_convertedValue->SetNull(false);
        AutoPtr<ConversionResult> result = m_converter->Convert(value, *m_convertedValue);
        RemoveNullTerminator(*m_convertedValue);
        if (result.IsNull())
        {
            SetData(*m_convertedValue);
        }
        else
        {
            switch (result->GetConversionState())
            {
            case CONV_NUMERIC_OUT_OF_RANGE:
            case CONV_INTERVAL_FIELD_OVERFLOW:
                // With m_isComparedAsKey set, the comparison would meet the same overflow, so it
                // is thrown as an error instead of being reported as a range status.
                if (m_isComparedAsKey)
                {
                    ConversionUtilities::CheckConversionResult(*m_listener, std::move(result), 0, 0);
                    SETHROW_INVALID_OPR_IN("UpdateData", ETCONVERTINGSEEKCONDITIONDATASOURCE_SOURCE);
                }
                // Here an overflow still says something about the seek, so only the side is
                // reported and no key is kept: 40000 for a signed 16-bit key lies above the range.
                if (CONV_OVERFLOW_TOO_SMALL == result->GetOverflowSpecifier())
                {
                    status = ET_SCD_BELOW_RANGE;
                }
                else if (CONV_OVERFLOW_TOO_LARGE == result->GetOverflowSpecifier())
                {
                    status = ET_SCD_ABOVE_RANGE;
                }
                else
                {
                    ConversionUtilities::CheckConversionResult(*m_listener, std::move(result), 0, 0);
                    SETHROW_INVALID_OPR_IN("UpdateData", ETCONVERTINGSEEKCONDITIONDATASOURCE_SOURCE);
                }
                ClearData();
                break;
            case CONV_FRACTIONAL_TRUNCATION:
                // Rounding is no error here: the generator moves the bound to the rounded key, or
                // the rounded key is the value the comparison compares.
                if (m_isComparedAsKey)
                {
                    status = ET_SCD_EXACT;
                }
                else if (CONV_FRACTION_ROUNDED_UP == result->GetFractionalTruncationSpecifier())
                {
                    status = ET_SCD_ROUNDED_UP;
                }
                else if (CONV_FRACTION_ROUNDED_DOWN == result->GetFractionalTruncationSpecifier())
                {
                    status = ET_SCD_ROUNDED_DOWN;
                }
                else
                {
                    SETHROW_INVALID_OPR_IN("UpdateData", ETCONVERTINGSEEKCONDITIONDATASOURCE_SOURCE);
                }
                SetData(*m_convertedValue);
                break;
            // Any other state ends in an exception, so a key the converter changed in another way,
            // such as a shortened text, does not reach SetData.
            default:
                ConversionUtilities::CheckConversionResult(*m_listener, std::move(result), 0, 0);
                SETHROW_INVALID_OPR_IN("UpdateData", ETCONVERTINGSEEKCONDITIONDATASOURCE_SOURCE);
            }
        }
        // An out-of-range value left no key to compare, and a NULL has no order. Otherwise this
        // result replaces the converter's: a reported truncation can still end as ET_SCD_EXACT,
        // and a conversion with nothing to report can end as rounded.
        if (!m_comparator.IsNull() && !value.IsNull() && (ET_SCD_BELOW_RANGE != status) &&
            (ET_SCD_ABOVE_RANGE != status))
        {
            status = CheckExactness(status);
        }
    }
    SetStatus(status);
    // An exception above skips both this line and SetStatus, so a failed conversion does not pass
    // for a finished update.
    SetInvalidated(false);
    out_status = status;
    return true;
}

} // namespace SQLEngine
} // namespace Varav

#undef ETCONVERTINGSEEKCONDITIONDATASOURCE_SOURCE
