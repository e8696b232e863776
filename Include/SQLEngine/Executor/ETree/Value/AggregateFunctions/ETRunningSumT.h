// The running sum of SUM and AVG over argument values of type T, and how its result is written:
// integers add exactly (ETIntegerSum) and give the nearest double; REAL, FLOAT and DOUBLE add
// in double and refuse a sum of finite values that leaves the double range
// ("NumericValueOutOfRange", 22003); exact numerics add exactly; intervals add in their own
// type, those with seconds at the argument's fractional precision (taken into 0 to 9), and a sum
// whose leading field has more digits than the result's leading precision is refused
// ("LeadingPrecisionExceeded", 22015).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETRUNNINGSUMT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETRUNNINGSUMT_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETIntegerSum.h"
#include "SQLEngine/Executor/ETree/Value/ETIntervalFunctorsT.h"
#include "SQLEngine/Executor/ETree/Value/ETIntervalPrecision.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Varav
{
namespace SQLEngine
{

enum ETSumKind
{
    ET_SUM_INTEGER,
    ET_SUM_FLOAT,
    ET_SUM_EXACT,
    ET_SUM_INTERVAL,
    ET_SUM_INTERVAL_SECOND
};

template <class T> struct ETSumKindOf
{
    static const ETSumKind VALUE =
        std::is_integral<T>::value
            ? ET_SUM_INTEGER
            : (std::is_floating_point<T>::value
                   ? ET_SUM_FLOAT
                   : (std::is_same<T, Support::ZOVExactNumericType>::value
                          ? ET_SUM_EXACT
                          : ((std::is_same<T, Support::ZOVSecondInterval>::value ||
                              std::is_same<T, Support::ZOVMinuteSecondInterval>::value ||
                              std::is_same<T, Support::ZOVHourSecondInterval>::value ||
                              std::is_same<T, Support::ZOVDaySecondInterval>::value)
                                 ? ET_SUM_INTERVAL_SECOND
                                 : ET_SUM_INTERVAL)));
};

template <class T, ETSumKind KIND = ETSumKindOf<T>::VALUE> class ETRunningSumT;

// The double result of an integer or approximate sum or average, written into the request.
inline void ETWriteDoubleResult(ETDataRequest& io_request, double in_value)
{
    std::memcpy(io_request.GetSqlData()->GetBuffer(), &in_value, sizeof(in_value));
}

// Integers: exact; the sum and the average each rounded once to the nearest double.
template <class T> class ETRunningSumT<T, ET_SUM_INTEGER>
{
public:
    explicit ETRunningSumT(int16_t) {}

    void Reset() { m_sum.Reset(); }

    void Add(const void* in_value)
    {
        T value;
        std::memcpy(&value, in_value, sizeof(value));
        if (std::is_signed<T>::value)
        {
            m_sum.Add(static_cast<int64_t>(value));
        }
        else
        {
            m_sum.Add(static_cast<uint64_t>(value));
        }
    }

    void WriteSum(ETDataRequest& io_request) const { ETWriteDoubleResult(io_request, m_sum.ToDouble()); }

    void WriteAverage(ETDataRequest& io_request, uint64_t in_count) const
    {
        ETWriteDoubleResult(io_request, m_sum.DivideToDouble(in_count));
    }

private:
    ETIntegerSum m_sum;
};

// REAL, FLOAT and DOUBLE: in double; a sum of finite values must stay finite.
template <class T> class ETRunningSumT<T, ET_SUM_FLOAT>
{
public:
    explicit ETRunningSumT(int16_t) : m_sum(0), m_isFiniteInput(true) {}

    void Reset()
    {
        m_sum = 0;
        m_isFiniteInput = true;
    }

    void Add(const void* in_value)
    {
        T value;
        std::memcpy(&value, in_value, sizeof(value));
        const double widened = static_cast<double>(value);
        if (!std::isfinite(widened))
        {
            m_isFiniteInput = false;
        }
        m_sum += widened;
    }

    void WriteSum(ETDataRequest& io_request) const { ETWriteDoubleResult(io_request, Checked()); }

    void WriteAverage(ETDataRequest& io_request, uint64_t in_count) const
    {
        ETWriteDoubleResult(io_request, Checked() / static_cast<double>(in_count));
    }

private:
    double Checked() const
    {
        if (m_isFiniteInput && !std::isfinite(m_sum))
        {
            ETNumericArithmetic::ThrowOutOfRange("+");
        }
        return m_sum;
    }

    double m_sum;
    bool m_isFiniteInput;
};

// NUMERIC and DECIMAL: exact; the average rounded to the result's scale.
template <class T> class ETRunningSumT<T, ET_SUM_EXACT>
{
public:
    explicit ETRunningSumT(int16_t) {}

    void Reset() { m_sum = Support::ZOVExactNumericType(); }

    void Add(const void* in_value) { m_sum += *static_cast<const Support::ZOVExactNumericType*>(in_value); }

    // The sum is of its argument's type: one with more integer digits is out of range.
    void WriteSum(ETDataRequest& io_request) const
    {
        ETNumericArithmetic::CheckExactFits(m_sum, io_request.GetSqlData()->GetMetadata(), "+");
        *static_cast<Support::ZOVExactNumericType*>(io_request.GetSqlData()->GetBuffer()) = m_sum;
    }

    void WriteAverage(ETDataRequest& io_request, uint64_t in_count) const
    {
        Support::ZOVExactNumericType average = m_sum / in_count;
        average.Round(io_request.GetSqlData()->GetMetadata()->GetScale());
        ETNumericArithmetic::CheckExactFits(average, io_request.GetSqlData()->GetMetadata(), "/");
        *static_cast<Support::ZOVExactNumericType*>(io_request.GetSqlData()->GetBuffer()) = average;
    }

private:
    Support::ZOVExactNumericType m_sum;
};

// The leading-precision test of an interval result written into the request (a result type
// without a leading precision sets no limit).
template <class T> void ETCheckIntervalResultLeading(const T& in_value, ETDataRequest& io_request)
{
    const uint32_t precision = io_request.GetSqlData()->GetMetadata()->GetLengthOrIntervalPrecision();
    if (0 != precision)
    {
        ETIntervalPrecision::CheckLeading(ETIntervalKindTraitsT<T>::Leading(in_value), precision);
    }
}

// Intervals without seconds: the type's own addition and 64-bit division.
template <class T> class ETRunningSumT<T, ET_SUM_INTERVAL>
{
public:
    explicit ETRunningSumT(int16_t) {}

    void Reset() { m_sum = T(); }

    void Add(const void* in_value) { m_sum += *static_cast<const T*>(in_value); }

    void WriteSum(ETDataRequest& io_request) const
    {
        *static_cast<T*>(io_request.GetSqlData()->GetBuffer()) = m_sum;
        ETCheckIntervalResultLeading(m_sum, io_request);
    }

    void WriteAverage(ETDataRequest& io_request, uint64_t in_count) const
    {
        *static_cast<T*>(io_request.GetSqlData()->GetBuffer()) =
            m_sum / static_cast<unsigned long long>(in_count);
    }

private:
    T m_sum;
};

// Intervals with seconds: the fraction carries at the argument's fractional precision.
template <class T> class ETRunningSumT<T, ET_SUM_INTERVAL_SECOND>
{
public:
    explicit ETRunningSumT(int16_t in_precision)
        : m_precision(ETIntervalPrecision::ClampFraction(in_precision))
    {
    }

    void Reset() { m_sum = T(); }

    void Add(const void* in_value) { m_sum = m_sum.Add(*static_cast<const T*>(in_value), m_precision); }

    void WriteSum(ETDataRequest& io_request) const
    {
        *static_cast<T*>(io_request.GetSqlData()->GetBuffer()) = m_sum;
        ETCheckIntervalResultLeading(m_sum, io_request);
    }

    void WriteAverage(ETDataRequest& io_request, uint64_t in_count) const
    {
        *static_cast<T*>(io_request.GetSqlData()->GetBuffer()) =
            m_sum.Divide(static_cast<unsigned long long>(in_count), m_precision);
    }

private:
    T m_sum;
    int16_t m_precision;
};

} // namespace SQLEngine
} // namespace Varav

#endif
