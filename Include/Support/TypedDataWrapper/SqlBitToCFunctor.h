// Conversions of SQL BIT values into the C number types, SQL_C_BIT, SQL_C_NUMERIC, text and the
// single-field C intervals, and of the SQL binary types into hexadecimal text.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLBITTOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLBITTOCFUNCTOR_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlIntegerToCIntervalFunctor.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// The byte's value in a number of type in_Target (0.0 or 1.0 for the floating types); a
// target length below the number's size is "NumericValOutOfRange" (invalid).
template <typename in_Target> class BitToNumberFunctor
{
public:
    // The template argument alone decides how many bytes a stored value takes at out_dst: 1 for
    // int8_t, 8 for int64_t or double.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // Compared with the size of in_Target, so an int64_t target needs at least 8 here and 4 is
    // refused. It has no initialiser: whoever builds the functor must set it before the first
    // call.
    int32_t m_targetLength;
};

// The target is ODBC's numeric structure, whose layout follows no single C number type, so this is
// a class of its own and not another BitToNumberFunctor instance.
class BitToNumericFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int32_t m_targetLength;
};

// Keeps no target length member, unlike its neighbours, so the caller must supply room for the one
// byte of an SQL_C_BIT.
class BitToBitFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// "1" or "0" with its terminator, never cut.
class BitToCharFunctor
{
public:
    // Either value needs two bytes, the digit and the terminator, so a buffer of one byte cannot
    // take a shortened form of it.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int32_t m_targetLength;
};

// Same text as BitToCharFunctor, but the space needed depends on the encoding: digit and
// terminator take 4 bytes with two-byte code units and 8 with four-byte ones.
class BitToWCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    EncodingType m_targetEncoding;
    int32_t m_targetLength;
};

// interval_type and interval_sign are written first; a leading precision too small for the
// digit is "IntervalFieldOverflow" (too large) with the field left unwritten.
template <ZOVType in_targetType> class BitToSingleIntervalFunctor
{
public:
    // A bit carries no unit, so the field that receives the 0 or 1 follows from in_targetType: a
    // bit of 1 is one year for ZOV_C_INTERVAL_YEAR and one second for ZOV_C_INTERVAL_SECOND.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // A bit gives a single digit, so only a leading precision of 0 can be too small for it; 1
    // already suffices.
    uint32_t m_targetLeadingPrecision;
    int16_t m_targetPrecision;
};

// A source byte becomes two hexadecimal digits: the three bytes 01 02 41 give the six characters
// 010241, and the terminator needs room after them.
class BinaryToCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // The source length arrives with each call, whereas this limit belongs to the functor, so one
    // functor can serve values of different lengths.
    int32_t m_targetLength;
};

// Hexadecimal digits are ASCII characters, so the encoding changes only their width: three source
// bytes give six digits, which take 12 bytes with two-byte code units, before the terminator.
class BinaryToWCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    EncodingType m_targetEncoding;
    int32_t m_targetLength;
};

// A binary target takes the bit as one raw byte, 0 or 1, so it shares the uint8_t functor and a
// target length of 1 is enough.
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_BINARY, BitToNumberFunctor<uint8_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_STINYINT, BitToNumberFunctor<int8_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_UTINYINT, BitToNumberFunctor<uint8_t>);
// The C codes that name no sign use the signed functor, here and for ZOV_C_SHORT and ZOV_C_LONG,
// and so match their signed counterparts.
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_TINYINT, BitToNumberFunctor<int8_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_SBIGINT, BitToNumberFunctor<int64_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_UBIGINT, BitToNumberFunctor<uint64_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_SSHORT, BitToNumberFunctor<int16_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_USHORT, BitToNumberFunctor<uint16_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_SHORT, BitToNumberFunctor<int16_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_SLONG, BitToNumberFunctor<int32_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_ULONG, BitToNumberFunctor<uint32_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_LONG, BitToNumberFunctor<int32_t>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_FLOAT, BitToNumberFunctor<float>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_DOUBLE, BitToNumberFunctor<double>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_NUMERIC, BitToNumericFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_BIT, BitToBitFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_CHAR, BitToCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_WCHAR, BitToWCharFunctor);
// The interval type is written twice and both must agree: the first selects the pair, the second
// the field that is filled. Nothing in the line itself checks this.
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_YEAR, BitToSingleIntervalFunctor<ZOV_C_INTERVAL_YEAR>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_MONTH, BitToSingleIntervalFunctor<ZOV_C_INTERVAL_MONTH>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_DAY, BitToSingleIntervalFunctor<ZOV_C_INTERVAL_DAY>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_HOUR, BitToSingleIntervalFunctor<ZOV_C_INTERVAL_HOUR>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_MINUTE, BitToSingleIntervalFunctor<ZOV_C_INTERVAL_MINUTE>);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_SECOND, BitToSingleIntervalFunctor<ZOV_C_INTERVAL_SECOND>);
// A bit is no multi-field interval: the same refusal as an integer's.
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_DAY_TO_HOUR, IntegerToMultiIntervalFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_DAY_TO_MINUTE, IntegerToMultiIntervalFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_DAY_TO_SECOND, IntegerToMultiIntervalFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_HOUR_TO_MINUTE, IntegerToMultiIntervalFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_HOUR_TO_SECOND, IntegerToMultiIntervalFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_MINUTE_TO_SECOND, IntegerToMultiIntervalFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BIT, ZOV_C_INTERVAL_YEAR_TO_MONTH, IntegerToMultiIntervalFunctor);

// Fixed, variable and long binary share one functor, because the text depends on the bytes and
// in_srcLen and not on the declared SQL type.
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BINARY, ZOV_C_CHAR, BinaryToCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_VARBINARY, ZOV_C_CHAR, BinaryToCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_LONGVARBINARY, ZOV_C_CHAR, BinaryToCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_BINARY, ZOV_C_WCHAR, BinaryToWCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_VARBINARY, ZOV_C_WCHAR, BinaryToWCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_LONGVARBINARY, ZOV_C_WCHAR, BinaryToWCharFunctor);

} // namespace Support
} // namespace Varav

#endif
