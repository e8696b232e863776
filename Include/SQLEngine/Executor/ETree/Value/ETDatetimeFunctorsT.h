// The arithmetic functors of dates and timestamps: a date or timestamp moved by a whole number
// of days (the count is always the right operand, of any integer width and sign), the days
// between two dates or timestamps (either side may be a date, read as a timestamp at
// midnight), a timestamp moved by an interval, and the negation of a date or timestamp. The
// calendar work belongs to ZOVDate, ZOVTimestamp and ETTimestampArithmetic; their errors pass
// through unchanged and leave the result unwritten.
//
// The node instances over these functors are built in one unit (ETDatetimeArithmeticDispatch);
// the list below names them all, and other units only refer to them.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDATETIMEFUNCTORST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDATETIMEFUNCTORST_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETArithmeticFunctorT.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryArithmeticExprT.h"
#include "SQLEngine/Executor/ETree/Value/ETTimestampArithmetic.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryArithmeticExprT.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <cstdint>
#include <type_traits>

namespace Varav
{
namespace SQLEngine
{

// The integer types a day count may have (BOOL aside).
template <class N>
struct ETIsDayCountT
    : std::integral_constant<bool, std::is_integral<N>::value && !std::is_same<N, bool>::value>
{
};

// The nine interval value types.
template <class I>
struct ETIsIntervalValueT
    : std::integral_constant<bool, std::is_same<I, Support::ZOVSingleFieldInterval>::value ||
                                       std::is_same<I, Support::ZOVYearMonthInterval>::value ||
                                       std::is_same<I, Support::ZOVDayHourInterval>::value ||
                                       std::is_same<I, Support::ZOVDayMinuteInterval>::value ||
                                       std::is_same<I, Support::ZOVHourMinuteInterval>::value ||
                                       std::is_same<I, Support::ZOVDaySecondInterval>::value ||
                                       std::is_same<I, Support::ZOVHourSecondInterval>::value ||
                                       std::is_same<I, Support::ZOVMinuteSecondInterval>::value ||
                                       std::is_same<I, Support::ZOVSecondInterval>::value>
{
};

// What the date and timestamp functors share.
class ETDatetimeFunctorSupport
{
public:
    // The day count as a signed 64-bit number, read with its own signedness: an unsigned
    // TINYINT 200 is 200 days. An unsigned count beyond the signed range can only leave the
    // calendar ("DatetimeFieldOverflow").
    template <class N> static int64_t WidenDayCount(N in_count)
    {
        if constexpr (std::is_unsigned<N>::value && (sizeof(N) >= sizeof(int64_t)))
        {
            if (static_cast<uint64_t>(in_count) > static_cast<uint64_t>(INT64_MAX))
            {
                ETTimestampArithmetic::ThrowOverflow();
            }
        }
        return static_cast<int64_t>(in_count);
    }

    // The timestamp at midnight of a date.
    static Support::ZOVTimestamp AtMidnight(const Support::ZOVDate& in_date)
    {
        Support::ZOVTimestamp timestamp;
        timestamp.year = in_date.year;
        timestamp.month = in_date.month;
        timestamp.day = in_date.day;
        timestamp.hour = 0;
        timestamp.minute = 0;
        timestamp.second = 0;
        timestamp.fraction = 0;
        return timestamp;
    }

    // The fractional-seconds precision of a request's value (9 without a type).
    static int16_t PrecisionOf(const ETDataRequest& in_request)
    {
        const Support::SqlTypeMetadata* type = in_request.GetSqlData()->GetMetadata();
        return (nullptr == type) ? 9 : type->GetPrecision();
    }
};

// DATE + days.
template <class N>
class ETAddFunctorT<Support::ZOVDate, Support::ZOVDate, N,
                    typename std::enable_if<ETIsDayCountT<N>::value>::type>
    : public ETBinaryFunctorBaseT<Support::ZOVDate, N>
{
public:
    ETAddFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<Support::ZOVDate, N>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const Support::ZOVDate moved =
            *this->m_left + ETDatetimeFunctorSupport::WidenDayCount(*this->m_right);
        *this->template ResultOf<Support::ZOVDate>(io_result) = moved;
        return false;
    }
};

// DATE - days.
template <class N>
class ETSubtractFunctorT<Support::ZOVDate, Support::ZOVDate, N,
                         typename std::enable_if<ETIsDayCountT<N>::value>::type>
    : public ETBinaryFunctorBaseT<Support::ZOVDate, N>
{
public:
    ETSubtractFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<Support::ZOVDate, N>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const Support::ZOVDate moved =
            *this->m_left - ETDatetimeFunctorSupport::WidenDayCount(*this->m_right);
        *this->template ResultOf<Support::ZOVDate>(io_result) = moved;
        return false;
    }
};

// TIMESTAMP + days: the time of day is kept.
template <class N>
class ETAddFunctorT<Support::ZOVTimestamp, Support::ZOVTimestamp, N,
                    typename std::enable_if<ETIsDayCountT<N>::value>::type>
    : public ETBinaryFunctorBaseT<Support::ZOVTimestamp, N>
{
public:
    ETAddFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<Support::ZOVTimestamp, N>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const Support::ZOVTimestamp moved =
            *this->m_left + ETDatetimeFunctorSupport::WidenDayCount(*this->m_right);
        *this->template ResultOf<Support::ZOVTimestamp>(io_result) = moved;
        return false;
    }
};

// TIMESTAMP - days: the time of day is kept.
template <class N>
class ETSubtractFunctorT<Support::ZOVTimestamp, Support::ZOVTimestamp, N,
                         typename std::enable_if<ETIsDayCountT<N>::value>::type>
    : public ETBinaryFunctorBaseT<Support::ZOVTimestamp, N>
{
public:
    ETSubtractFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<Support::ZOVTimestamp, N>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        const Support::ZOVTimestamp moved =
            *this->m_left - ETDatetimeFunctorSupport::WidenDayCount(*this->m_right);
        *this->template ResultOf<Support::ZOVTimestamp>(io_result) = moved;
        return false;
    }
};

// TIMESTAMP +/- an interval. The interval's SQL type names the unit of a single-field value and
// its precision the unit of its fraction; the result keeps as many fraction digits as its own
// precision allows.
template <class I, bool t_subtract>
class ETTimestampIntervalFunctorT : public ETBinaryFunctorBaseT<Support::ZOVTimestamp, I>
{
public:
    ETTimestampIntervalFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<Support::ZOVTimestamp, I>(in_left, in_right),
          m_intervalType(in_right.GetSqlData()->GetMetadata()->GetSqlType()),
          m_intervalPrecision(in_right.GetSqlData()->GetMetadata()->GetPrecision())
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        Support::ZOVTimestamp moved = *this->m_left;
        ETTimestampArithmetic::AddInterval(moved, *this->m_right, m_intervalType, m_intervalPrecision,
                                           ETDatetimeFunctorSupport::PrecisionOf(io_result), t_subtract);
        *this->template ResultOf<Support::ZOVTimestamp>(io_result) = moved;
        return false;
    }

private:
    int16_t m_intervalType;
    int16_t m_intervalPrecision;
};

template <class I>
class ETAddFunctorT<Support::ZOVTimestamp, Support::ZOVTimestamp, I,
                    typename std::enable_if<ETIsIntervalValueT<I>::value>::type>
    : public ETTimestampIntervalFunctorT<I, false>
{
public:
    ETAddFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETTimestampIntervalFunctorT<I, false>(in_left, in_right)
    {
    }
};

template <class I>
class ETSubtractFunctorT<Support::ZOVTimestamp, Support::ZOVTimestamp, I,
                         typename std::enable_if<ETIsIntervalValueT<I>::value>::type>
    : public ETTimestampIntervalFunctorT<I, true>
{
public:
    ETSubtractFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETTimestampIntervalFunctorT<I, true>(in_left, in_right)
    {
    }
};

// DATE - DATE: days from the right date to the left one.
template <>
class ETSubtractFunctorT<double, Support::ZOVDate, Support::ZOVDate>
    : public ETBinaryFunctorBaseT<Support::ZOVDate, Support::ZOVDate>
{
public:
    ETSubtractFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<Support::ZOVDate, Support::ZOVDate>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        *ResultOf<double>(io_result) = *m_left - *m_right;
        return false;
    }
};

// TIMESTAMP - TIMESTAMP: days between the two dates; the times of day play no part.
template <>
class ETSubtractFunctorT<double, Support::ZOVTimestamp, Support::ZOVTimestamp>
    : public ETBinaryFunctorBaseT<Support::ZOVTimestamp, Support::ZOVTimestamp>
{
public:
    ETSubtractFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<Support::ZOVTimestamp, Support::ZOVTimestamp>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        *ResultOf<double>(io_result) = *m_left - *m_right;
        return false;
    }
};

// TIMESTAMP - DATE: the date is read as a date and taken at midnight.
template <>
class ETSubtractFunctorT<double, Support::ZOVTimestamp, Support::ZOVDate>
    : public ETBinaryFunctorBaseT<Support::ZOVTimestamp, Support::ZOVDate>
{
public:
    ETSubtractFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<Support::ZOVTimestamp, Support::ZOVDate>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        *ResultOf<double>(io_result) = *m_left - ETDatetimeFunctorSupport::AtMidnight(*m_right);
        return false;
    }
};

// DATE - TIMESTAMP: the date at midnight against the timestamp's date.
template <>
class ETSubtractFunctorT<double, Support::ZOVDate, Support::ZOVTimestamp>
    : public ETBinaryFunctorBaseT<Support::ZOVDate, Support::ZOVTimestamp>
{
public:
    ETSubtractFunctorT(ETDataRequest& in_left, ETDataRequest& in_right)
        : ETBinaryFunctorBaseT<Support::ZOVDate, Support::ZOVTimestamp>(in_left, in_right)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        *ResultOf<double>(io_result) = ETDatetimeFunctorSupport::AtMidnight(*m_left) - *m_right;
        return false;
    }
};

// Negation: the year changes sign in place in the operand's own value, which is then copied
// whole; a result that is not a valid value raises the value type's error.
template <> class ETNegateFunctorT<Support::ZOVDate> : public ETUnaryFunctorBaseT<Support::ZOVDate>
{
public:
    explicit ETNegateFunctorT(ETDataRequest& in_operand) : ETUnaryFunctorBaseT<Support::ZOVDate>(in_operand)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        *static_cast<Support::ZOVDate*>(io_result.GetSqlData()->GetBuffer()) = -(*m_operand);
        return false;
    }
};

template <> class ETNegateFunctorT<Support::ZOVTimestamp> : public ETUnaryFunctorBaseT<Support::ZOVTimestamp>
{
public:
    explicit ETNegateFunctorT(ETDataRequest& in_operand)
        : ETUnaryFunctorBaseT<Support::ZOVTimestamp>(in_operand)
    {
    }

    bool operator()(ETDataRequest& io_result)
    {
        *static_cast<Support::ZOVTimestamp*>(io_result.GetSqlData()->GetBuffer()) = -(*m_operand);
        return false;
    }
};

// Every binary node instance over these functors, as X(functor family, result, left, right).
#define VARAV_ET_DATETIME_DAY_COUNT_INSTANCES(X, F, T)                                                       \
    X(F, T, T, signed char)                                                                                  \
    X(F, T, T, unsigned char)                                                                                \
    X(F, T, T, short)                                                                                        \
    X(F, T, T, unsigned short)                                                                               \
    X(F, T, T, int)                                                                                          \
    X(F, T, T, unsigned int)                                                                                 \
    X(F, T, T, long long)                                                                                    \
    X(F, T, T, unsigned long long)

#define VARAV_ET_DATETIME_INTERVAL_INSTANCES(X, F)                                                           \
    X(F, Support::ZOVTimestamp, Support::ZOVTimestamp, Support::ZOVSingleFieldInterval)                      \
    X(F, Support::ZOVTimestamp, Support::ZOVTimestamp, Support::ZOVYearMonthInterval)                        \
    X(F, Support::ZOVTimestamp, Support::ZOVTimestamp, Support::ZOVDayHourInterval)                          \
    X(F, Support::ZOVTimestamp, Support::ZOVTimestamp, Support::ZOVDayMinuteInterval)                        \
    X(F, Support::ZOVTimestamp, Support::ZOVTimestamp, Support::ZOVHourMinuteInterval)                       \
    X(F, Support::ZOVTimestamp, Support::ZOVTimestamp, Support::ZOVDaySecondInterval)                        \
    X(F, Support::ZOVTimestamp, Support::ZOVTimestamp, Support::ZOVHourSecondInterval)                       \
    X(F, Support::ZOVTimestamp, Support::ZOVTimestamp, Support::ZOVMinuteSecondInterval)                     \
    X(F, Support::ZOVTimestamp, Support::ZOVTimestamp, Support::ZOVSecondInterval)

#define VARAV_ET_DATETIME_BINARY_INSTANCES(X)                                                                \
    VARAV_ET_DATETIME_DAY_COUNT_INSTANCES(X, ETAddFunctorT, Support::ZOVDate)                                \
    VARAV_ET_DATETIME_DAY_COUNT_INSTANCES(X, ETSubtractFunctorT, Support::ZOVDate)                           \
    VARAV_ET_DATETIME_DAY_COUNT_INSTANCES(X, ETAddFunctorT, Support::ZOVTimestamp)                           \
    VARAV_ET_DATETIME_DAY_COUNT_INSTANCES(X, ETSubtractFunctorT, Support::ZOVTimestamp)                      \
    VARAV_ET_DATETIME_INTERVAL_INSTANCES(X, ETAddFunctorT)                                                   \
    VARAV_ET_DATETIME_INTERVAL_INSTANCES(X, ETSubtractFunctorT)                                              \
    X(ETSubtractFunctorT, double, Support::ZOVDate, Support::ZOVDate)                                        \
    X(ETSubtractFunctorT, double, Support::ZOVTimestamp, Support::ZOVTimestamp)                              \
    X(ETSubtractFunctorT, double, Support::ZOVTimestamp, Support::ZOVDate)                                   \
    X(ETSubtractFunctorT, double, Support::ZOVDate, Support::ZOVTimestamp)

#define VARAV_ET_DATETIME_EXTERN_BINARY(F, R, L, Rt)                                                         \
    extern template class ETBinaryArithmeticExprT<F<R, L, Rt>>;
VARAV_ET_DATETIME_BINARY_INSTANCES(VARAV_ET_DATETIME_EXTERN_BINARY)
#undef VARAV_ET_DATETIME_EXTERN_BINARY

extern template class ETUnaryArithmeticExprT<ETNegateFunctorT<Support::ZOVDate>>;
extern template class ETUnaryArithmeticExprT<ETNegateFunctorT<Support::ZOVTimestamp>>;

} // namespace SQLEngine
} // namespace Varav

#endif
