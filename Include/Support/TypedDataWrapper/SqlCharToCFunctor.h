// Conversions of character data into every C type but text: numbers, bits, dates, times,
// timestamps, GUIDs and intervals read from the text. Wide sources are narrowed to one byte per
// character first; a character above U+00FF makes them "InvalidCharValForCast".
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCHARTOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLCHARTOCFUNCTOR_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// The template argument sets the range a value must fit as well as the bytes written: the text 200
// fits uint8_t but not int8_t, whose largest value is 127, and -1 fits only the signed types.
template <typename in_Target> class CharToIntegerFunctor
{
public:
    // in_src is text of one byte per character and in_srcLen its length, also when the text is the
    // narrowed form that WCharToFunctor made.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// ODBC's numeric structure holds a scaled integer, so scale and precision act together: 12.5 at
// scale 2 is held as 1250, which has four digits and needs a precision of at least 4.
class CharToNumericFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // Describes the text, while the two members below describe the target. All three have the same
    // integer type, so a swapped assignment compiles without complaint.
    int16_t m_sourcePrecision;
    // Signed, as ODBC also allows a negative scale: at -2, the value 1200 is held as 12.
    int16_t m_targetScale;
    int16_t m_targetPrecision;
};

// The length argument is left as the caller set it.
template <bool in_isDouble> class CharToApproxNumFunctor
{
public:
    // in_isDouble picks the width written to out_dst: the registrations pair false with
    // ZOV_C_FLOAT, 4 bytes, and true with ZOV_C_DOUBLE, 8 bytes. As io_dstLen is not set here, the
    // caller has to give it its value beforehand.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// The result is a single byte, which is why the wide registration passes 1 to WCharToFunctor as
// the length to set first.
class CharToBitFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// ODBC's date structure holds year, month and day in two bytes each, which makes the 6 passed for
// the wide form.
class CharToDateFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// Whole seconds: any non-zero fraction digit is a fractional truncation.
class CharToTimeFunctor
{
public:
    // The text 10:20:30.5 loses its half second and is reported, while 10:20:30.000 loses nothing
    // and is not. No precision member is needed, because the time structure has no fraction field.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// Unlike the time structure, the timestamp structure has a fraction field, counted in billionths
// of a second, so up to nine fraction digits can be held.
class CharToTimestampFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // The number of fraction digits to keep: at 3, a fraction of .123456 is stored as 123000000
    // billionths.
    int16_t m_targetPrecision;
};

// The wide form is registered with a first length of 0, so no length is set ahead of the
// narrowing, unlike for dates or timestamps.
class CharToGuidFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);
};

// One template serves all 13 interval types. in_targetType tells which fields the result has and
// which one leads: days, hours and minutes, led by the days, for ZOV_C_INTERVAL_DAY_TO_MINUTE.
template <ZOVType in_targetType> class CharToIntervalFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // Limits the digits of the first field only: at 2, an interval of 99 days fits and one of 100
    // days does not.
    uint32_t m_targetLeadingPrecision;
    // Counts fraction digits of the seconds, so it matters only for the types whose last field is
    // SECOND.
    int16_t m_targetPrecision;
};

// The narrow routine over the narrowed text. in_lengthFirst, when not 0, is the length set
// before narrowing (so that a text that cannot be narrowed still reports it).
template <class in_Narrow, int32_t in_lengthFirst> class WCharToFunctor : public in_Narrow
{
public:
    // Hides the narrow operator() and does not override it, as neither is virtual: a call through
    // an in_Narrow reference would run the narrow routine straight on wide characters. in_srcLen
    // measures the wide source, so the narrow routine needs a new length: the text 12 takes 4
    // bytes in UTF-16 and 2 once narrowed.
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // Tells the narrowing how wide the source characters are. The settings of the narrow functor,
    // such as m_targetPrecision, are inherited and must be set on this same object.
    EncodingType m_sourceEncoding;
};

// in_target is only the tail of a name: DAY_TO_HOUR is pasted into ZOV_C_INTERVAL_DAY_TO_HOUR
// twice, for the pair and for the template argument, so the two cannot drift apart.
#define VARAV_CHAR_TO_INTERVAL(in_sourceType, in_target)                                                     \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_##in_target,                                        \
                           CharToIntervalFunctor<ZOV_C_INTERVAL_##in_target>)

// ODBC's interval structure takes 28 bytes whichever fields are used: 4 for the type, 2 for the
// sign, 2 of padding and five fields of 4. The comma before the 28 splits the functor into two
// arguments for the preprocessor, so VARAV_SQL_TO_C_FUNCTOR has to accept more than three.
#define VARAV_WCHAR_TO_INTERVAL(in_sourceType, in_target)                                                    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_INTERVAL_##in_target,                                        \
                           WCharToFunctor<CharToIntervalFunctor<ZOV_C_INTERVAL_##in_target>, 28>)

// in_MACRO arrives as a bare name and expands only here, where arguments follow it, which lets
// narrow and wide text share one list. A type added here is registered for both. The last entry
// has no semicolon because the line that uses the list supplies it.
#define VARAV_TEXT_TO_INTERVALS(in_sourceType, in_MACRO)                                                     \
    in_MACRO(in_sourceType, DAY);                                                                            \
    in_MACRO(in_sourceType, DAY_TO_HOUR);                                                                    \
    in_MACRO(in_sourceType, DAY_TO_MINUTE);                                                                  \
    in_MACRO(in_sourceType, DAY_TO_SECOND);                                                                  \
    in_MACRO(in_sourceType, HOUR);                                                                           \
    in_MACRO(in_sourceType, HOUR_TO_MINUTE);                                                                 \
    in_MACRO(in_sourceType, HOUR_TO_SECOND);                                                                 \
    in_MACRO(in_sourceType, MINUTE);                                                                         \
    in_MACRO(in_sourceType, MINUTE_TO_SECOND);                                                               \
    in_MACRO(in_sourceType, MONTH);                                                                          \
    in_MACRO(in_sourceType, SECOND);                                                                         \
    in_MACRO(in_sourceType, YEAR);                                                                           \
    in_MACRO(in_sourceType, YEAR_TO_MONTH)

// Registers 32 targets for one source type: the 19 written out here and the 13 intervals. Text and
// binary targets are not among them.
#define VARAV_CHAR_TO_C(in_sourceType)                                                                       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_STINYINT, CharToIntegerFunctor<int8_t>);                     \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UTINYINT, CharToIntegerFunctor<uint8_t>);                    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TINYINT, CharToIntegerFunctor<int8_t>);                      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SBIGINT, CharToIntegerFunctor<int64_t>);                     \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UBIGINT, CharToIntegerFunctor<uint64_t>);                    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SSHORT, CharToIntegerFunctor<int16_t>);                      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_USHORT, CharToIntegerFunctor<uint16_t>);                     \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SHORT, CharToIntegerFunctor<int16_t>);                       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SLONG, CharToIntegerFunctor<int32_t>);                       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_ULONG, CharToIntegerFunctor<uint32_t>);                      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_LONG, CharToIntegerFunctor<int32_t>);                        \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_NUMERIC, CharToNumericFunctor);                              \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_FLOAT, CharToApproxNumFunctor<false>);                       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_DOUBLE, CharToApproxNumFunctor<true>);                       \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_BIT, CharToBitFunctor);                                      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TYPE_DATE, CharToDateFunctor);                               \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TYPE_TIME, CharToTimeFunctor);                               \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TYPE_TIMESTAMP, CharToTimestampFunctor);                     \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_GUID, CharToGuidFunctor);                                    \
    VARAV_TEXT_TO_INTERVALS(in_sourceType, VARAV_CHAR_TO_INTERVAL)

// No wide source converts to SQL_C_LONG.
#define VARAV_WCHAR_TO_C(in_sourceType)                                                                      \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_STINYINT, WCharToFunctor<CharToIntegerFunctor<int8_t>, 0>);  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UTINYINT, WCharToFunctor<CharToIntegerFunctor<uint8_t>, 0>); \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TINYINT, WCharToFunctor<CharToIntegerFunctor<int8_t>, 0>);   \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SBIGINT, WCharToFunctor<CharToIntegerFunctor<int64_t>, 0>);  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_UBIGINT, WCharToFunctor<CharToIntegerFunctor<uint64_t>, 0>); \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SSHORT, WCharToFunctor<CharToIntegerFunctor<int16_t>, 0>);   \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_USHORT, WCharToFunctor<CharToIntegerFunctor<uint16_t>, 0>);  \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SHORT, WCharToFunctor<CharToIntegerFunctor<int16_t>, 0>);    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_SLONG, WCharToFunctor<CharToIntegerFunctor<int32_t>, 0>);    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_ULONG, WCharToFunctor<CharToIntegerFunctor<uint32_t>, 0>);   \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_NUMERIC, WCharToFunctor<CharToNumericFunctor, 19>);          \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_FLOAT, WCharToFunctor<CharToApproxNumFunctor<false>, 0>);    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_DOUBLE, WCharToFunctor<CharToApproxNumFunctor<true>, 0>);    \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_BIT, WCharToFunctor<CharToBitFunctor, 1>);                   \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TYPE_DATE, WCharToFunctor<CharToDateFunctor, 6>);            \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TYPE_TIME, WCharToFunctor<CharToTimeFunctor, 6>);            \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_TYPE_TIMESTAMP, WCharToFunctor<CharToTimestampFunctor, 16>); \
    VARAV_SQL_TO_C_FUNCTOR(in_sourceType, ZOV_C_GUID, WCharToFunctor<CharToGuidFunctor, 0>);                 \
    VARAV_TEXT_TO_INTERVALS(in_sourceType, VARAV_WCHAR_TO_INTERVAL)

// The three narrow types differ only in the source code registered; the functors are the same, so
// a change to one functor reaches all three.
VARAV_CHAR_TO_C(ZOV_SQL_CHAR);
VARAV_CHAR_TO_C(ZOV_SQL_VARCHAR);
VARAV_CHAR_TO_C(ZOV_SQL_LONGVARCHAR);
// A wide type gets 31 pairs, one fewer than a narrow one. The first lengths must follow the
// structure sizes: 19 for a numeric is three single bytes and a 16-byte value, and 16 for a
// timestamp is six two-byte fields and a four-byte fraction.
VARAV_WCHAR_TO_C(ZOV_SQL_WCHAR);
VARAV_WCHAR_TO_C(ZOV_SQL_WVARCHAR);
// Registrations that use these helper macros have to stand above the #undef lines, which keep the
// macros out of the files that include this header.
VARAV_WCHAR_TO_C(ZOV_SQL_WLONGVARCHAR);

#undef VARAV_WCHAR_TO_C
#undef VARAV_CHAR_TO_C
#undef VARAV_TEXT_TO_INTERVALS
#undef VARAV_WCHAR_TO_INTERVAL
#undef VARAV_CHAR_TO_INTERVAL

} // namespace Support
} // namespace Varav

#endif
