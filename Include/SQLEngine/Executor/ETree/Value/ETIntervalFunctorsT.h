// The interval arithmetic functors: intervals added to and subtracted from intervals of their
// kind, multiplied and divided by numbers, and negated. Each family is written once, over the
// interval kind I and the number type N; what differs between kinds (the fields, whether there
// is a fraction of a second) comes from ETIntervalKindTraitsT. Every result is delivered at the
// result's fractional precision and tested against the result's leading precision.
//
// Only ETIntervalArithmeticDispatch.cpp builds nodes over these functors.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINTERVALFUNCTORST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINTERVALFUNCTORST_H

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "SQLEngine/Executor/ETree/Value/ETArithmeticFunctorT.h"
#include "SQLEngine/Executor/ETree/Value/ETIntervalPrecision.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"
#include "Support/NumberConverter.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

// What the interval functors need to know of a kind: its table kind, whether it ends in seconds
// with a fraction, its leading field, its whole count in its smallest unit (64 bits) and the
// number of those units in one leading unit. The kinds with seconds also build a value from a
// count of whole seconds.
template <class I>
struct ETIntervalKindTraitsT;

template <>
struct ETIntervalKindTraitsT<Support::ZOVSingleFieldInterval>
{
    typedef Support::ZOVSingleFieldInterval I;
    static const ETValueTypeTable::Kind KIND = ETValueTypeTable::KIND_SINGLE_FIELD_INTERVAL;
    static const bool HAS_SECONDS = false;
    static constexpr uint64_t UNITS_PER_LEADING = 1;
    static uint32_t Leading(const I& in_value) { return in_value.value; }
    static uint64_t Total(const I& in_value) { return in_value.value; }
};

template <>
struct ETIntervalKindTraitsT<Support::ZOVYearMonthInterval>
{
    typedef Support::ZOVYearMonthInterval I;
    static const ETValueTypeTable::Kind KIND = ETValueTypeTable::KIND_YEAR_MONTH_INTERVAL;
    static const bool HAS_SECONDS = false;
    static constexpr uint64_t UNITS_PER_LEADING = 12;
    static uint32_t Leading(const I& in_value) { return in_value.year; }
    static uint64_t Total(const I& in_value) { return in_value.year * UNITS_PER_LEADING + in_value.month; }
};

template <>
struct ETIntervalKindTraitsT<Support::ZOVDayHourInterval>
{
    typedef Support::ZOVDayHourInterval I;
    static const ETValueTypeTable::Kind KIND = ETValueTypeTable::KIND_DAY_HOUR_INTERVAL;
    static const bool HAS_SECONDS = false;
    static constexpr uint64_t UNITS_PER_LEADING = 24;
    static uint32_t Leading(const I& in_value) { return in_value.day; }
    static uint64_t Total(const I& in_value) { return in_value.day * UNITS_PER_LEADING + in_value.hour; }
};

template <>
struct ETIntervalKindTraitsT<Support::ZOVDayMinuteInterval>
{
    typedef Support::ZOVDayMinuteInterval I;
    static const ETValueTypeTable::Kind KIND = ETValueTypeTable::KIND_DAY_MINUTE_INTERVAL;
    static const bool HAS_SECONDS = false;
    static constexpr uint64_t UNITS_PER_LEADING = 1440;
    static uint32_t Leading(const I& in_value) { return in_value.day; }
    static uint64_t Total(const I& in_value)
    {
        return in_value.day * UNITS_PER_LEADING + in_value.hour * uint64_t(60) + in_value.minute;
    }
};

template <>
struct ETIntervalKindTraitsT<Support::ZOVHourMinuteInterval>
{
    typedef Support::ZOVHourMinuteInterval I;
    static const ETValueTypeTable::Kind KIND = ETValueTypeTable::KIND_HOUR_MINUTE_INTERVAL;
    static const bool HAS_SECONDS = false;
    static constexpr uint64_t UNITS_PER_LEADING = 60;
    static uint32_t Leading(const I& in_value) { return in_value.hour; }
    static uint64_t Total(const I& in_value) { return in_value.hour * UNITS_PER_LEADING + in_value.minute; }
};

template <>
struct ETIntervalKindTraitsT<Support::ZOVDaySecondInterval>
{
    typedef Support::ZOVDaySecondInterval I;
    static const ETValueTypeTable::Kind KIND = ETValueTypeTable::KIND_DAY_SECOND_INTERVAL;
    static const bool HAS_SECONDS = true;
    static constexpr uint64_t UNITS_PER_LEADING = 86400;
    static uint32_t Leading(const I& in_value) { return in_value.day; }
    static uint64_t Total(const I& in_value)
    {
        return in_value.day * UNITS_PER_LEADING + in_value.hour * uint64_t(3600) +
               in_value.minute * uint64_t(60) + in_value.second;
    }
    static I FromSeconds(uint64_t in_seconds, bool in_isNegative)
    {
        return I(static_cast<uint32_t>(in_seconds / UNITS_PER_LEADING),
                 static_cast<uint32_t>(in_seconds / 3600 % 24), static_cast<uint32_t>(in_seconds / 60 % 60),
                 static_cast<uint32_t>(in_seconds % 60), 0, in_isNegative);
    }
};

template <>
struct ETIntervalKindTraitsT<Support::ZOVHourSecondInterval>
{
    typedef Support::ZOVHourSecondInterval I;
    static const ETValueTypeTable::Kind KIND = ETValueTypeTable::KIND_HOUR_SECOND_INTERVAL;
    static const bool HAS_SECONDS = true;
    static constexpr uint64_t UNITS_PER_LEADING = 3600;
    static uint32_t Leading(const I& in_value) { return in_value.hour; }
    static uint64_t Total(const I& in_value)
    {
        return in_value.hour * UNITS_PER_LEADING + in_value.minute * uint64_t(60) + in_value.second;
    }
    static I FromSeconds(uint64_t in_seconds, bool in_isNegative)
    {
        return I(static_cast<uint32_t>(in_seconds / UNITS_PER_LEADING),
                 static_cast<uint32_t>(in_seconds / 60 % 60), static_cast<uint32_t>(in_seconds % 60), 0,
                 in_isNegative);
    }
};

template <>
struct ETIntervalKindTraitsT<Support::ZOVMinuteSecondInterval>
{
    typedef Support::ZOVMinuteSecondInterval I;
    static const ETValueTypeTable::Kind KIND = ETValueTypeTable::KIND_MINUTE_SECOND_INTERVAL;
    static const bool HAS_SECONDS = true;
    static constexpr uint64_t UNITS_PER_LEADING = 60;
    static uint32_t Leading(const I& in_value) { return in_value.minute; }
    static uint64_t Total(const I& in_value) { return in_value.minute * UNITS_PER_LEADING + in_value.second; }
    static I FromSeconds(uint64_t in_seconds, bool in_isNegative)
    {
        return I(static_cast<uint32_t>(in_seconds / UNITS_PER_LEADING),
                 static_cast<uint32_t>(in_seconds % 60), 0, in_isNegative);
    }
};

template <>
struct ETIntervalKindTraitsT<Support::ZOVSecondInterval>
{
    typedef Support::ZOVSecondInterval I;
    static const ETValueTypeTable::Kind KIND = ETValueTypeTable::KIND_SECOND_INTERVAL;
    static const bool HAS_SECONDS = true;
    static constexpr uint64_t UNITS_PER_LEADING = 1;
    static uint32_t Leading(const I& in_value) { return in_value.second; }
    static uint64_t Total(const I& in_value) { return in_value.second; }
    static I FromSeconds(uint64_t in_seconds, bool in_isNegative)
    {
        return I(static_cast<uint32_t>(in_seconds), 0, in_isNegative);
    }
};

// True for the nine interval value types.
template <class T, class = void>
struct ETIsIntervalT : std::false_type
{
};

template <class T>
struct ETIsIntervalT<T, decltype(void(ETIntervalKindTraitsT<T>::KIND))> : std::true_type
{
};

// The precision handling and the checks every interval functor applies to its result.
template <class I>
class ETIntervalResultT
{
public:
    typedef ETIntervalKindTraitsT<I> Traits;

    // The fractional-seconds precision of a value's type, 0 to 9.
    static int16_t FractionalPrecision(const Support::SqlData* in_data)
    {
        return ETIntervalPrecision::ClampFraction(in_data->GetMetadata()->GetPrecision());
    }

    // The value with its fraction moved from one precision to another (cut toward zero when
    // digits are dropped).
    static I Rescale(const I& in_value, int16_t in_from, int16_t in_to)
    {
        I value = in_value;
        if constexpr (Traits::HAS_SECONDS)
        {
            value.fraction =
                static_cast<uint32_t>(ETIntervalPrecision::RescaleFraction(value.fraction, in_from, in_to));
        }
        return value;
    }

    // Writes in_value, computed at in_precision, into the result: whole seconds held in the
    // fraction are carried, the fraction is moved to the result's precision, a zero is made
    // positive, and the leading field is tested against the result's leading precision (the
    // result buffer already holds the value when that test fails).
    static void Deliver(I in_value, int16_t in_precision, ETDataRequest& io_result)
    {
        Support::SqlData* result = io_result.GetSqlData();
        if constexpr (Traits::HAS_SECONDS)
        {
            const uint32_t unit = ETIntervalPrecision::PowerOfTen(in_precision);
            if (in_value.fraction >= unit)
            {
                const uint32_t carry = in_value.fraction / unit;
                in_value.fraction %= unit;
                in_value = in_value.Add(Traits::FromSeconds(carry, in_value.isNegative), in_precision);
            }
            in_value = Rescale(in_value, in_precision, FractionalPrecision(result));
            if ((0 == Traits::Total(in_value)) && (0 == in_value.fraction))
            {
                in_value.isNegative = false;
            }
        }
        else if (0 == Traits::Total(in_value))
        {
            in_value.isNegative = false;
        }
        *static_cast<I*>(result->GetBuffer()) = in_value;
        ETIntervalPrecision::CheckLeading(Traits::Leading(in_value),
                                          result->GetMetadata()->GetLengthOrIntervalPrecision());
    }

    [[noreturn]] static void ThrowLeadingPrecisionExceeded(const Support::varav_wstring& in_leading)
    {
        ETNumericArithmetic::ThrowLeadingPrecisionExceeded(in_leading);
    }

    // For a product or quotient that does not fit the kind's fields at all: the leading field
    // it would have had, as text.
    [[noreturn]] static void ThrowLeadingPrecisionExceeded(long double in_leading)
    {
        // Past 64 bits the digits are given as a power of ten.
        const long double leading = std::floor(std::fabs(in_leading));
        char text[64];
        std::snprintf(text, sizeof(text), (leading < 1e19L) ? "%.0Lf" : "%.3Le", leading);
        ThrowLeadingPrecisionExceeded(Support::varav_wstring(text));
    }

    // The leading field of in_value times in_factor, as a floating estimate (for messages).
    static long double ScaledLeading(const I& in_value, long double in_factor)
    {
        return static_cast<long double>(Traits::Total(in_value)) * in_factor /
               static_cast<long double>(Traits::UNITS_PER_LEADING);
    }

    static bool IsOverflow(const Support::ErrorException& in_error, const wchar_t* in_key)
    {
        return in_error.GetMessageKeyOrText() == Support::varav_wstring(in_key);
    }
};

// What the functors need of a number: its magnitude as a floating value (for messages), and
// whether it is zero, NaN or infinite.
template <class N>
struct ETIntervalNumberT
{
    static long double Magnitude(const N& in_value)
    {
        if constexpr (std::is_same<N, Support::ZOVExactNumericType>::value)
        {
            return std::fabs(static_cast<long double>(in_value.GetDouble()));
        }
        else
        {
            return std::fabs(static_cast<long double>(in_value));
        }
    }

    static bool IsZero(const N& in_value)
    {
        if constexpr (std::is_same<N, Support::ZOVExactNumericType>::value)
        {
            return in_value == 0;
        }
        else
        {
            return 0 == in_value;
        }
    }

    static bool IsNaN(const N& in_value)
    {
        if constexpr (std::is_floating_point<N>::value)
        {
            return std::isnan(in_value);
        }
        else
        {
            (void)in_value;
            return false;
        }
    }

    static bool IsInfinite(const N& in_value)
    {
        if constexpr (std::is_floating_point<N>::value)
        {
            return std::isinf(in_value);
        }
        else
        {
            (void)in_value;
            return false;
        }
    }
};

// Addition (IS_SUBTRACT false) and subtraction of two intervals of kind I. For kinds with
// seconds both fractions are brought to the finest of the two operands' and the result's
// precisions before they are combined.
template <class I, bool IS_SUBTRACT>
class ETIntervalAddCoreT : public ETBinaryFunctorBaseT<I, I>
{
    typedef ETBinaryFunctorBaseT<I, I> Base;
    typedef ETIntervalResultT<I> Result;

public:
    ETIntervalAddCoreT(ETDataRequest& in_left, ETDataRequest& in_right)
        : Base(in_left, in_right),
          m_leftPrecision(Result::FractionalPrecision(in_left.GetSqlData())),
          m_rightPrecision(Result::FractionalPrecision(in_right.GetSqlData()))
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        if constexpr (ETIntervalKindTraitsT<I>::HAS_SECONDS)
        {
            int16_t precision = Result::FractionalPrecision(io_result.GetSqlData());
            precision = (m_leftPrecision > precision) ? m_leftPrecision : precision;
            precision = (m_rightPrecision > precision) ? m_rightPrecision : precision;
            const I left = Result::Rescale(*this->m_left, m_leftPrecision, precision);
            const I right = Result::Rescale(*this->m_right, m_rightPrecision, precision);
            Result::Deliver(IS_SUBTRACT ? left.Subtract(right, precision) : left.Add(right, precision),
                            precision, io_result);
        }
        else
        {
            const I& left = *this->m_left;
            const I& right = *this->m_right;
            Result::Deliver(IS_SUBTRACT ? (left - right) : (left + right), 0, io_result);
        }
        return false;
    }

private:
    int16_t m_leftPrecision;
    int16_t m_rightPrecision;
};

// The interval times a number: NaN and infinite factors, and products whose leading field
// leaves nine digits, fail with "LeadingPrecisionExceeded".
template <class I, class N>
class ETIntervalMultiplyCoreT : public ETBinaryFunctorBaseT<I, N>
{
    typedef ETBinaryFunctorBaseT<I, N> Base;
    typedef ETIntervalResultT<I> Result;
    typedef ETIntervalNumberT<N> Number;

public:
    ETIntervalMultiplyCoreT(ETDataRequest& in_left, ETDataRequest& in_right)
        : Base(in_left, in_right), m_precision(Result::FractionalPrecision(in_left.GetSqlData()))
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const N& factor = *this->m_right;
        if (Number::IsNaN(factor) || Number::IsInfinite(factor))
        {
            Result::ThrowLeadingPrecisionExceeded(Number::IsNaN(factor) ? Support::varav_wstring("NaN")
                                                                        : Support::varav_wstring("Infinity"));
        }
        int16_t precision = Result::FractionalPrecision(io_result.GetSqlData());
        precision = (m_precision > precision) ? m_precision : precision;
        const I operand = Result::Rescale(*this->m_left, m_precision, precision);
        try
        {
            if constexpr (ETIntervalKindTraitsT<I>::HAS_SECONDS)
            {
                Result::Deliver(operand.Multiply(factor, precision), precision, io_result);
            }
            else
            {
                Result::Deliver(operand * factor, precision, io_result);
            }
        }
        catch (const Support::SupportException& e)
        {
            if (!Result::IsOverflow(e, L"IntervalArithOverflow"))
            {
                throw;
            }
            Result::ThrowLeadingPrecisionExceeded(Result::ScaledLeading(operand, Number::Magnitude(factor)));
        }
        return false;
    }

private:
    int16_t m_precision;
};

// The interval divided by a number: zero and NaN divisors fail with "DivisionByZero",
// quotients whose leading field leaves nine digits with "LeadingPrecisionExceeded".
template <class I, class N>
class ETIntervalDivideCoreT : public ETBinaryFunctorBaseT<I, N>
{
    typedef ETBinaryFunctorBaseT<I, N> Base;
    typedef ETIntervalResultT<I> Result;
    typedef ETIntervalNumberT<N> Number;

public:
    ETIntervalDivideCoreT(ETDataRequest& in_left, ETDataRequest& in_right)
        : Base(in_left, in_right), m_precision(Result::FractionalPrecision(in_left.GetSqlData()))
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const N& divisor = *this->m_right;
        if (Number::IsZero(divisor) || Number::IsNaN(divisor))
        {
            ETNumericArithmetic::ThrowDivisionByZero();
        }
        int16_t precision = Result::FractionalPrecision(io_result.GetSqlData());
        precision = (m_precision > precision) ? m_precision : precision;
        const I operand = Result::Rescale(*this->m_left, m_precision, precision);
        try
        {
            if constexpr (ETIntervalKindTraitsT<I>::HAS_SECONDS)
            {
                Result::Deliver(operand.Divide(divisor, precision), precision, io_result);
            }
            else
            {
                Result::Deliver(operand / divisor, precision, io_result);
            }
        }
        catch (const Support::SupportException& e)
        {
            if (!Result::IsOverflow(e, L"IntervalFieldOverflow") &&
                !Result::IsOverflow(e, L"IntervalArithOverflow"))
            {
                throw;
            }
            Result::ThrowLeadingPrecisionExceeded(Result::ScaledLeading(operand, 1.0L) /
                                                  Number::Magnitude(divisor));
        }
        return false;
    }

private:
    int16_t m_precision;
};

// The kinds without seconds: the families shared with numbers, dates and timestamps.
template <class I>
class ETAddFunctorT<I, I, I,
                    std::enable_if_t<ETIsIntervalT<I>::value && !ETIntervalKindTraitsT<I>::HAS_SECONDS>>
    : public ETIntervalAddCoreT<I, false>
{
public:
    using ETIntervalAddCoreT<I, false>::ETIntervalAddCoreT;
};

template <class I>
class ETSubtractFunctorT<I, I, I,
                         std::enable_if_t<ETIsIntervalT<I>::value && !ETIntervalKindTraitsT<I>::HAS_SECONDS>>
    : public ETIntervalAddCoreT<I, true>
{
public:
    using ETIntervalAddCoreT<I, true>::ETIntervalAddCoreT;
};

template <class I, class N>
class ETDivideFunctorT<I, I, N,
                       std::enable_if_t<ETIsIntervalT<I>::value && !ETIntervalKindTraitsT<I>::HAS_SECONDS>>
    : public ETIntervalDivideCoreT<I, N>
{
public:
    using ETIntervalDivideCoreT<I, N>::ETIntervalDivideCoreT;
};

template <class R, class L, class Rt>
class ETMultiplyIntervalFunctorT : public ETIntervalMultiplyCoreT<L, Rt>
{
    static_assert(std::is_same<R, L>::value && !ETIntervalKindTraitsT<L>::HAS_SECONDS,
                  "an interval without seconds");

public:
    using ETIntervalMultiplyCoreT<L, Rt>::ETIntervalMultiplyCoreT;
};

// The kinds with seconds: the same families, with the fractional-seconds precision.
template <class R, class L, class Rt>
class ETAddIntervalSecondFunctorT : public ETIntervalAddCoreT<L, false>
{
    static_assert(std::is_same<R, L>::value && std::is_same<L, Rt>::value &&
                      ETIntervalKindTraitsT<L>::HAS_SECONDS,
                  "two intervals with seconds of one kind");

public:
    using ETIntervalAddCoreT<L, false>::ETIntervalAddCoreT;
};

template <class R, class L, class Rt>
class ETSubtractIntervalSecondFunctorT : public ETIntervalAddCoreT<L, true>
{
    static_assert(std::is_same<R, L>::value && std::is_same<L, Rt>::value &&
                      ETIntervalKindTraitsT<L>::HAS_SECONDS,
                  "two intervals with seconds of one kind");

public:
    using ETIntervalAddCoreT<L, true>::ETIntervalAddCoreT;
};

template <class R, class L, class Rt>
class ETMultiplyIntervalSecondFunctorT : public ETIntervalMultiplyCoreT<L, Rt>
{
    static_assert(std::is_same<R, L>::value && ETIntervalKindTraitsT<L>::HAS_SECONDS,
                  "an interval with seconds");

public:
    using ETIntervalMultiplyCoreT<L, Rt>::ETIntervalMultiplyCoreT;
};

template <class R, class L, class Rt>
class ETDivideIntervalSecondFunctorT : public ETIntervalDivideCoreT<L, Rt>
{
    static_assert(std::is_same<R, L>::value && ETIntervalKindTraitsT<L>::HAS_SECONDS,
                  "an interval with seconds");

public:
    using ETIntervalDivideCoreT<L, Rt>::ETIntervalDivideCoreT;
};

// Negation of the nine kinds: the sign flips, a zero stays positive.
template <class I>
class ETNegateFunctorT<I, std::enable_if_t<ETIsIntervalT<I>::value>> : public ETUnaryFunctorBaseT<I>
{
    typedef ETIntervalResultT<I> Result;

public:
    explicit ETNegateFunctorT(ETDataRequest& in_operand)
        : ETUnaryFunctorBaseT<I>(in_operand),
          m_precision(Result::FractionalPrecision(in_operand.GetSqlData()))
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        I value = *this->m_operand;
        -value;
        Result::Deliver(value, m_precision, io_result);
        return false;
    }

private:
    int16_t m_precision;
};

} // namespace SQLEngine
} // namespace Varav

#endif
