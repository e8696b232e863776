// Conversions of DATE, TIME and TIMESTAMP values into the ODBC date, time and timestamp
// structures and into text. Structures lose only fractions and time parts ("FractionalTrunc");
// text is never cut before its fraction digits, and dropping a fraction digit other than 0 is a
// string truncation ("StrRightTrunc").
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLDATETIMETOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLDATETIMETOCFUNCTOR_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class DateToDateFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// Midnight of the date.
class DateToTimestampFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// [-]YYYY-MM-DD; an invalid date is written all the same after "DatetimeFieldOverflow".
class DateToCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

class DateToWCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    EncodingType m_targetEncoding;
};

class TimeToTimeFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
};

// Today's local date with the time, its fraction cut to the target's precision.
class TimeToTimestampFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
};

// hh:mm:ss with the column's fraction digits; fraction digits that do not fit are dropped.
class TimeToCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
};

class TimeToWCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
    EncodingType m_targetEncoding;
};

class TimestampToDateFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
};

class TimestampToTimeFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
};

// The fraction is cut to the column's precision.
class TimestampToTimestampFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
};

class TimestampToCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    int16_t m_targetPrecision;
};

// Delivered whole or not at all.
class TimestampToWCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int16_t m_sourcePrecision;
    EncodingType m_targetEncoding;
};

VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_DATE, ZOV_C_TYPE_DATE, DateToDateFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_DATE, ZOV_C_TYPE_TIMESTAMP, DateToTimestampFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_DATE, ZOV_C_CHAR, DateToCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_DATE, ZOV_C_WCHAR, DateToWCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_TIME, TimeToTimeFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_TIMESTAMP, TimeToTimestampFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_TIME, ZOV_C_CHAR, TimeToCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_TIME, ZOV_C_WCHAR, TimeToWCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_TYPE_DATE, TimestampToDateFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_TYPE_TIME, TimestampToTimeFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP, TimestampToTimestampFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_CHAR, TimestampToCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_WCHAR, TimestampToWCharFunctor);

} // namespace Support
} // namespace Varav

#endif
