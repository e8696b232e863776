#include "SQLEngine/Executor/ETree/Value/ETWideningSeekConditionDataSource.h"

#include "DSI/Client/IColumn.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

#define ETWIDENINGSEEKCONDITIONDATASOURCE_SOURCE "ETree/Value/ETWideningSeekConditionDataSource"

namespace Varav
{
namespace SQLEngine
{

namespace ETWideningSeekConditionDataSourceDetail
{

// Candidates tried before an end falls away. Each steps at least twice as far as the one before,
// so that these cross any distance between a value and the keys near it; the first two or three
// find the end of every value the comparison's type holds within the key type's range.
const int MAX_CANDIDATES = 80;

SqlTypeMetadata* ValueType(IColumn* in_column)
{
    if (nullptr == in_column)
    {
        SETHROW_INVALID_ARG_IN(ETWIDENINGSEEKCONDITIONDATASOURCE_SOURCE);
    }
    return in_column->GetMetadata();
}

bool IsNumber(const SqlTypeMetadata& in_type)
{
    return in_type.IsIntegerType() || in_type.IsExactNumericType() || in_type.IsApproximateNumericType();
}

// Whether a conversion gave a value: none reported, or only a fraction it cut.
bool IsConverted(const AutoPtr<ConversionResult>& in_result)
{
    return in_result.IsNull() || (CONV_FRACTIONAL_TRUNCATION == in_result->GetConversionState());
}

// Writes the lowest or highest value of the integer type T into the key buffer.
template <class T> void WriteLimit(SqlData& io_key, bool in_isHighest)
{
    const T value = in_isHighest ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    std::memcpy(io_key.GetBuffer(), &value, sizeof(value));
}

// Writes the lowest (in_isHighest false) or highest value of an integer type into the key buffer;
// false for a type it does not know.
bool WriteIntegerExtreme(SqlData& io_key, const SqlTypeMetadata& in_type, bool in_isHighest)
{
    const bool isUnsigned = in_type.IsUnsigned();
    switch (in_type.GetSqlType())
    {
    case SQL_TINYINT:
        isUnsigned ? WriteLimit<uint8_t>(io_key, in_isHighest) : WriteLimit<int8_t>(io_key, in_isHighest);
        return true;
    case SQL_SMALLINT:
        isUnsigned ? WriteLimit<uint16_t>(io_key, in_isHighest) : WriteLimit<int16_t>(io_key, in_isHighest);
        return true;
    case SQL_INTEGER:
        isUnsigned ? WriteLimit<uint32_t>(io_key, in_isHighest) : WriteLimit<int32_t>(io_key, in_isHighest);
        return true;
    case SQL_BIGINT:
        isUnsigned ? WriteLimit<uint64_t>(io_key, in_isHighest) : WriteLimit<int64_t>(io_key, in_isHighest);
        return true;
    default:
        return false;
    }
}

// The next value of the floating type T after in_value, further out (down for a lower end) by at
// least in_gap, which then doubles.
template <class T> double StepOut(double in_value, bool in_isDown, double& io_gap)
{
    const T from = static_cast<T>(in_value);
    const T direction = in_isDown ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    const double step = in_isDown ? (in_value - io_gap) : (in_value + io_gap);
    // Beyond the type's largest value lies its infinity (a float holds no such double).
    T next = (std::fabs(step) > static_cast<double>(std::numeric_limits<T>::max()))
                 ? ((step < 0) ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity())
                 : static_cast<T>(step);
    if (in_isDown ? !(next < from) : !(next > from))
    {
        next = std::nextafter(from, direction);
    }
    io_gap = 2 * std::max(io_gap, std::fabs(static_cast<double>(next) - in_value));
    return static_cast<double>(next);
}

} // namespace ETWideningSeekConditionDataSourceDetail

ETWideningSeekConditionDataSource::ETWideningSeekConditionDataSource(
    SharedPtr<ETValueExpr> in_valueExpr, IColumn* in_column, SqlTypeMetadata* in_keyType,
    SqlTypeMetadata* in_compareType, bool in_isLower, bool in_isInclusive, IWarningListener* in_listener)
    : ETSeekConditionDataSource(std::move(in_valueExpr),
                                ETWideningSeekConditionDataSourceDetail::ValueType(in_column), false),
      m_isLower(in_isLower), m_isInclusive(in_isInclusive), m_keyStep(0), m_hasComparedExtremes(false),
      m_lowestCompared(0), m_highestCompared(0), m_listener(in_listener)
{
    namespace D = ETWideningSeekConditionDataSourceDetail;
    if ((nullptr == in_keyType) || (nullptr == in_compareType) || (nullptr == in_listener) ||
        !D::IsNumber(*in_keyType) || !in_compareType->IsApproximateNumericType())
    {
        SETHROW_INVALID_ARG_IN(ETWIDENINGSEEKCONDITIONDATASOURCE_SOURCE);
    }
    m_keyType = *in_keyType;
    m_keyType.SetBufferOwnership(ZOV_BUFFER_OWNED);
    m_compareType = *in_compareType;
    m_compareType.SetBufferOwnership(ZOV_BUFFER_OWNED);

    SqlDataFactory& data = SqlDataFactory::GetInstance();
    SqlConverterFactory& converters = SqlConverterFactory::GetInstance();
    m_compared = data.CreateNewSqlData(&m_compareType);
    m_candidate = data.CreateNewSqlData(&m_compareType);
    m_key = data.CreateNewSqlData(&m_keyType);
    m_keyCompared = data.CreateNewSqlData(&m_compareType);
    m_extremes[0] = data.CreateNewSqlData(&m_keyType);
    m_extremes[1] = data.CreateNewSqlData(&m_keyType);
    m_valueToCompare =
        converters.CreateNewSqlToSqlConverter(*GetValueRequest().GetSqlData(), *m_compared, m_listener);
    m_candidateToKey = converters.CreateNewSqlToSqlConverter(*m_candidate, *m_key, m_listener);
    m_keyToCompare = converters.CreateNewSqlToSqlConverter(*m_key, *m_keyCompared, m_listener);
    if (m_keyType.IsIntegerType())
    {
        m_keyStep = 1;
    }
    else if (m_keyType.IsExactNumericType())
    {
        m_keyStep = std::pow(10.0, -static_cast<double>(m_keyType.GetScale()));
    }
    PrepareExtremes();
}

ETWideningSeekConditionDataSource::~ETWideningSeekConditionDataSource() {}

void ETWideningSeekConditionDataSource::PrepareExtremes()
{
    namespace D = ETWideningSeekConditionDataSourceDetail;
    double compared[2] = {0, 0};
    bool isCompared = true;
    for (int i = 0; i < 2; ++i)
    {
        const bool isHighest = (1 == i);
        SqlData& key = *m_extremes[i];
        key.SetNull(false);
        if (m_keyType.IsExactNumericType())
        {
            // All nines: as many whole digits as the precision leaves beside the scale.
            const int32_t scale = std::max<int32_t>(0, m_keyType.GetScale());
            const int32_t whole =
                std::max<int32_t>(0, static_cast<int32_t>(m_keyType.GetPrecision()) - scale);
            std::string text = isHighest ? "" : "-";
            text += (0 == whole) ? std::string("0") : std::string(static_cast<size_t>(whole), '9');
            if (0 < scale)
            {
                text += "." + std::string(static_cast<size_t>(scale), '9');
            }
            *static_cast<ZOVExactNumericType*>(key.GetBuffer()) = ZOVExactNumericType(text.c_str(), true);
        }
        else if (m_keyType.IsIntegerType())
        {
            if (!D::WriteIntegerExtreme(key, m_keyType, isHighest))
            {
                SETHROW_INVALID_ARG_IN(ETWIDENINGSEEKCONDITIONDATASOURCE_SOURCE);
            }
        }
        else
        {
            // An approximate key lies between the infinities.
            const double infinity = isHighest ? std::numeric_limits<double>::infinity()
                                              : -std::numeric_limits<double>::infinity();
            if (SQL_REAL == m_keyType.GetSqlType())
            {
                const float value = static_cast<float>(infinity);
                std::memcpy(key.GetBuffer(), &value, sizeof(value));
            }
            else
            {
                std::memcpy(key.GetBuffer(), &infinity, sizeof(infinity));
            }
        }
        isCompared = isCompared && CompareKey(key, compared[i]);
    }
    m_hasComparedExtremes = isCompared;
    m_lowestCompared = compared[0];
    m_highestCompared = compared[1];
}

double ETWideningSeekConditionDataSource::ReadCompared(const SqlData& in_data) const
{
    const void* buffer = const_cast<SqlData&>(in_data).GetBuffer();
    // The buffer holds a float for REAL and a double for FLOAT and DOUBLE.
    if (SQL_REAL == m_compareType.GetSqlType())
    {
        float value = 0;
        std::memcpy(&value, buffer, sizeof(value));
        return value;
    }
    double value = 0;
    std::memcpy(&value, buffer, sizeof(value));
    return value;
}

void ETWideningSeekConditionDataSource::WriteCompared(SqlData& io_data, double in_value) const
{
    io_data.SetNull(false);
    if (SQL_REAL == m_compareType.GetSqlType())
    {
        const float value = static_cast<float>(in_value);
        std::memcpy(io_data.GetBuffer(), &value, sizeof(value));
        return;
    }
    std::memcpy(io_data.GetBuffer(), &in_value, sizeof(in_value));
}

bool ETWideningSeekConditionDataSource::IsAccepted(double in_compared) const
{
    const double value = ReadCompared(*m_compared);
    if (m_isLower)
    {
        return m_isInclusive ? (in_compared >= value) : (in_compared > value);
    }
    return m_isInclusive ? (in_compared <= value) : (in_compared < value);
}

bool ETWideningSeekConditionDataSource::CompareKey(SqlData& in_key, double& out_compared)
{
    m_keyCompared->SetNull(false);
    if (!ETWideningSeekConditionDataSourceDetail::IsConverted(
            m_keyToCompare->Convert(in_key, *m_keyCompared)) ||
        m_keyCompared->IsNull())
    {
        return false;
    }
    out_compared = ReadCompared(*m_keyCompared);
    return !std::isnan(out_compared);
}

ETWideningSeekConditionDataSource::Placement
ETWideningSeekConditionDataSource::PlaceCandidate(double in_candidate)
{
    WriteCompared(*m_candidate, in_candidate);
    m_key->SetNull(false);
    AutoPtr<ConversionResult> result = m_candidateToKey->Convert(*m_candidate, *m_key);
    if (ETWideningSeekConditionDataSourceDetail::IsConverted(result))
    {
        return m_key->IsNull() ? PLACED_NOWHERE : PLACED_KEY;
    }
    if (CONV_NUMERIC_OUT_OF_RANGE == result->GetConversionState())
    {
        const TypeConversionOverflowSpecifier outside =
            m_isLower ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;
        if (outside == result->GetOverflowSpecifier())
        {
            return PLACED_OUTSIDE;
        }
    }
    return PLACED_NOWHERE;
}

double ETWideningSeekConditionDataSource::StepOut(double in_candidate, double& io_gap) const
{
    namespace D = ETWideningSeekConditionDataSourceDetail;
    return (SQL_REAL == m_compareType.GetSqlType()) ? D::StepOut<float>(in_candidate, m_isLower, io_gap)
                                                    : D::StepOut<double>(in_candidate, m_isLower, io_gap);
}

bool ETWideningSeekConditionDataSource::UpdateData(ETSeekConditionDataConversionStatus& out_status)
{
    namespace D = ETWideningSeekConditionDataSourceDetail;
    if (!IsInvalidated())
    {
        out_status = GetStatus();
        return false;
    }
    ReadValue();
    SqlData& value = *GetValueRequest().GetSqlData();
    // A key of the range's end: found beyond the accepted keys, the end excludes it (lower ends
    // take a key rounded down, upper ends one rounded up, as the range reads those statuses); the
    // lowest or highest key of the type, when no key lies beyond the accepted ones, the end takes.
    const ETSeekConditionDataConversionStatus found = m_isLower ? ET_SCD_ROUNDED_DOWN : ET_SCD_ROUNDED_UP;
    const ETSeekConditionDataConversionStatus whole = m_isLower ? ET_SCD_ROUNDED_UP : ET_SCD_ROUNDED_DOWN;
    // No key is accepted: a lower end above the type's range, an upper one below it.
    const ETSeekConditionDataConversionStatus empty = m_isLower ? ET_SCD_ABOVE_RANGE : ET_SCD_BELOW_RANGE;
    ETSeekConditionDataConversionStatus status = whole;
    m_compared->SetNull(false);
    if (value.IsNull())
    {
        // NULL equals nothing: a null key.
        status = ET_SCD_EXACT;
        SetData(value);
    }
    else if (!D::IsConverted(m_valueToCompare->Convert(value, *m_compared)) || m_compared->IsNull())
    {
        // A value the comparison's type cannot hold: the comparison, not the seek, answers for it
        // (or raises its error), over every key.
        status = whole;
    }
    else if (std::isnan(ReadCompared(*m_compared)))
    {
        status = ET_SCD_NOT_COMPARABLE;
    }
    else if (m_hasComparedExtremes && !IsAccepted(m_isLower ? m_highestCompared : m_lowestCompared))
    {
        // Not even the key furthest inside is accepted.
        status = empty;
    }
    else
    {
        double candidate = ReadCompared(*m_compared);
        double gap = m_keyStep;
        for (int i = 0; i < D::MAX_CANDIDATES; ++i)
        {
            const Placement placement = PlaceCandidate(candidate);
            if (PLACED_OUTSIDE == placement)
            {
                break;
            }
            double compared = 0;
            if ((PLACED_KEY == placement) && CompareKey(*m_key, compared) && !IsAccepted(compared))
            {
                // Every key beyond this one converts to a value as far out or further, which the
                // comparison does not accept either.
                status = found;
                break;
            }
            candidate = StepOut(candidate, gap);
            if (std::isinf(candidate))
            {
                break;
            }
        }
    }
    if (whole == status)
    {
        SetData(*m_extremes[m_isLower ? 0 : 1]);
    }
    else if (found == status)
    {
        SetData(*m_key);
    }
    else if (ET_SCD_EXACT != status)
    {
        ClearData();
    }
    SetStatus(status);
    SetInvalidated(false);
    out_status = status;
    return true;
}

} // namespace SQLEngine
} // namespace Varav

#undef ETWIDENINGSEEKCONDITIONDATASOURCE_SOURCE
