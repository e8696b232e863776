/*
 * Builds literal nodes for the executor tree, either from the text of a literal or from a value
 * already computed. A static table maps each SQL type to four maker functions, chosen by source
 * and by sign; both MakeNewLiteral overloads search it and call the maker that fits. Character
 * types bypass the table and can be made from text only. The text is parsed once, when the node is
 * constructed, so RetrieveData merely copies the stored value into the request. A type without a
 * table entry yields a null pointer rather than an exception.
 */
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETFixedLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETVariableLiteral.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

// How the text of a literal becomes a value of each type, with errors thrown.
template <class T> struct ETLiteralParse
{
    // Serves the class types that can be constructed from text and a flag, such as ZOVDate or
    // ZOVGuid. Built-in number types have no such constructor, so they need the specializations
    // below.
    static T Parse(const varav_wstring& in_text) { return T(in_text, true); }
};

// Defines a full specialization that sends one number type to its NumberConverter function. The
// specializations have to stand before the first use that would instantiate the primary template
// for the same type.
#define ETLITERAL_NUMBER_PARSE(in_type, in_function)                                                         \
    template <> struct ETLiteralParse<in_type>                                                               \
    {                                                                                                        \
        static in_type Parse(const varav_wstring& in_text)                                                   \
        {                                                                                                    \
            return NumberConverter::in_function(in_text, true);                                              \
        }                                                                                                    \
    };

// These ten are the built-in number types used in the table. Another one added there without a
// line here would fall back to the primary template, which does not compile for a built-in type.
ETLITERAL_NUMBER_PARSE(signed char, ConvertWStringToInt8)
ETLITERAL_NUMBER_PARSE(unsigned char, ConvertWStringToUInt8)
ETLITERAL_NUMBER_PARSE(short, ConvertWStringToInt16)
ETLITERAL_NUMBER_PARSE(unsigned short, ConvertWStringToUInt16)
ETLITERAL_NUMBER_PARSE(int, ConvertWStringToInt32)
ETLITERAL_NUMBER_PARSE(unsigned int, ConvertWStringToUInt32)
ETLITERAL_NUMBER_PARSE(long long, ConvertWStringToInt64)
ETLITERAL_NUMBER_PARSE(unsigned long long, ConvertWStringToUInt64)
ETLITERAL_NUMBER_PARSE(float, ConvertWStringToSingle)
ETLITERAL_NUMBER_PARSE(double, ConvertWStringToDouble)

#undef ETLITERAL_NUMBER_PARSE

// Interval kinds without a seconds field take the leading precision only.
template <class T> struct ETLiteralIntervalParse
{
    // The fraction precision is accepted and ignored, so that ETFixedLiteral can call every
    // interval parser with the same three arguments.
    static T Parse(const varav_wstring& in_text, uint32_t in_leading, uint32_t)
    {
        return T(in_text, in_leading, true);
    }
};

// For interval types with a seconds field the fraction precision goes between the leading
// precision and the flag, matching their longer constructor.
#define ETLITERAL_SECONDS_PARSE(in_type)                                                                     \
    template <> struct ETLiteralIntervalParse<in_type>                                                       \
    {                                                                                                        \
        static in_type Parse(const varav_wstring& in_text, uint32_t in_leading, uint32_t in_fraction)        \
        {                                                                                                    \
            return in_type(in_text, in_leading, in_fraction, true);                                          \
        }                                                                                                    \
    };

// These are the table's four interval classes whose last field is seconds; the others go through
// the primary template.
ETLITERAL_SECONDS_PARSE(ZOVSecondInterval)
ETLITERAL_SECONDS_PARSE(ZOVDaySecondInterval)
ETLITERAL_SECONDS_PARSE(ZOVHourSecondInterval)
ETLITERAL_SECONDS_PARSE(ZOVMinuteSecondInterval)

#undef ETLITERAL_SECONDS_PARSE

template <class T> ETLiteral* MakeFixed(const varav_wstring& in_text, const SqlTypeMetadata&)
{
    // The type metadata is not needed here, but the parameter stays so that the signature equals
    // that of ETLiteralMaker. The caller owns the returned node, as with the other makers.
    return new ETFixedLiteral<T>(in_text);
}

template <class T> ETLiteral* MakeInterval(const varav_wstring& in_text, const SqlTypeMetadata& in_type)
{
    // The type's length-or-interval-precision supplies the leading precision and its precision the
    // digits of the fraction. A seconds interval type with 3 and 6 there is parsed as T(text, 3,
    // 6, true); a kind without seconds drops the 6.
    return new ETFixedLiteral<T>(in_text, in_type.GetLengthOrIntervalPrecision(),
                                 static_cast<uint32_t>(static_cast<int32_t>(in_type.GetPrecision())));
}

template <class T> ETLiteral* MakeFixedOfValue(SqlData& in_value)
{
    // The buffer is read as a T without a check, so the value must really be stored in the
    // representation of the table row that led here. The NULL flag is not consulted either: the
    // value has to be non-NULL. The ETLiteralOfValue argument selects the constructor that takes a
    // value instead of text.
    return new ETFixedLiteral<T>(ETLiteralOfValue(), *static_cast<const T*>(in_value.GetBuffer()));
}

// One common signature lets makers of unrelated literal classes sit in the same table column.
typedef ETLiteral* (*ETLiteralMaker)(const varav_wstring&, const SqlTypeMetadata&);
typedef ETLiteral* (*ETLiteralOfValueMaker)(SqlData&);

// The literal classes by SQL type, from a literal's text and from a computed value; the integer
// types by their sign.
struct ETLiteralKind
{
    // Search key, compared with the type's GetSqlType. The first match wins, so a second row for
    // the same code would never be reached.
    int16_t m_sqlType;
    // Only the four integer types have different makers for signed and unsigned. All other rows
    // repeat the same function in both fields, so the choice by IsUnsigned needs no special case.
    ETLiteralMaker m_signed;
    ETLiteralMaker m_unsigned;
    // Has to use the same C++ type as the text maker of its row, so that a literal of a given SQL
    // type has one representation whichever way it was made.
    ETLiteralOfValueMaker m_signedOfValue;
    ETLiteralOfValueMaker m_unsignedOfValue;
};

// SQL_FLOAT is stored as a double like SQL_DOUBLE, while SQL_REAL is a float. Dates, times and
// timestamps are listed under both their older and their SQL_TYPE_ codes, so either code finds a
// maker. The single-field intervals share one class except SECOND, which has its own because it
// also takes a fraction precision. Character, binary and bit types have no row. None of the four
// maker fields may be left null, since the lookups call them untested.
const ETLiteralKind kETLiteralKinds[] = {
    {SQL_TINYINT, &MakeFixed<signed char>, &MakeFixed<unsigned char>, &MakeFixedOfValue<signed char>, &MakeFixedOfValue<unsigned char>},
    {SQL_SMALLINT, &MakeFixed<short>, &MakeFixed<unsigned short>, &MakeFixedOfValue<short>, &MakeFixedOfValue<unsigned short>},
    {SQL_INTEGER, &MakeFixed<int>, &MakeFixed<unsigned int>, &MakeFixedOfValue<int>, &MakeFixedOfValue<unsigned int>},
    {SQL_BIGINT, &MakeFixed<long long>, &MakeFixed<unsigned long long>, &MakeFixedOfValue<long long>, &MakeFixedOfValue<unsigned long long>},
    {SQL_REAL, &MakeFixed<float>, &MakeFixed<float>, &MakeFixedOfValue<float>, &MakeFixedOfValue<float>},
    {SQL_FLOAT, &MakeFixed<double>, &MakeFixed<double>, &MakeFixedOfValue<double>, &MakeFixedOfValue<double>},
    {SQL_DOUBLE, &MakeFixed<double>, &MakeFixed<double>, &MakeFixedOfValue<double>, &MakeFixedOfValue<double>},
    {SQL_NUMERIC, &MakeFixed<ZOVExactNumericType>, &MakeFixed<ZOVExactNumericType>, &MakeFixedOfValue<ZOVExactNumericType>, &MakeFixedOfValue<ZOVExactNumericType>},
    {SQL_DECIMAL, &MakeFixed<ZOVExactNumericType>, &MakeFixed<ZOVExactNumericType>, &MakeFixedOfValue<ZOVExactNumericType>, &MakeFixedOfValue<ZOVExactNumericType>},
    {SQL_DATE, &MakeFixed<ZOVDate>, &MakeFixed<ZOVDate>, &MakeFixedOfValue<ZOVDate>, &MakeFixedOfValue<ZOVDate>},
    {SQL_TYPE_DATE, &MakeFixed<ZOVDate>, &MakeFixed<ZOVDate>, &MakeFixedOfValue<ZOVDate>, &MakeFixedOfValue<ZOVDate>},
    {SQL_TIME, &MakeFixed<ZOVTime>, &MakeFixed<ZOVTime>, &MakeFixedOfValue<ZOVTime>, &MakeFixedOfValue<ZOVTime>},
    {SQL_TYPE_TIME, &MakeFixed<ZOVTime>, &MakeFixed<ZOVTime>, &MakeFixedOfValue<ZOVTime>, &MakeFixedOfValue<ZOVTime>},
    {SQL_TIMESTAMP, &MakeFixed<ZOVTimestamp>, &MakeFixed<ZOVTimestamp>, &MakeFixedOfValue<ZOVTimestamp>, &MakeFixedOfValue<ZOVTimestamp>},
    {SQL_TYPE_TIMESTAMP, &MakeFixed<ZOVTimestamp>, &MakeFixed<ZOVTimestamp>, &MakeFixedOfValue<ZOVTimestamp>, &MakeFixedOfValue<ZOVTimestamp>},
    {SQL_GUID, &MakeFixed<ZOVGuid>, &MakeFixed<ZOVGuid>, &MakeFixedOfValue<ZOVGuid>, &MakeFixedOfValue<ZOVGuid>},
    {SQL_INTERVAL_YEAR, &MakeInterval<ZOVSingleFieldInterval>, &MakeInterval<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_MONTH, &MakeInterval<ZOVSingleFieldInterval>, &MakeInterval<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_DAY, &MakeInterval<ZOVSingleFieldInterval>, &MakeInterval<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_HOUR, &MakeInterval<ZOVSingleFieldInterval>, &MakeInterval<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_MINUTE, &MakeInterval<ZOVSingleFieldInterval>, &MakeInterval<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>, &MakeFixedOfValue<ZOVSingleFieldInterval>},
    {SQL_INTERVAL_SECOND, &MakeInterval<ZOVSecondInterval>, &MakeInterval<ZOVSecondInterval>, &MakeFixedOfValue<ZOVSecondInterval>, &MakeFixedOfValue<ZOVSecondInterval>},
    {SQL_INTERVAL_YEAR_TO_MONTH, &MakeInterval<ZOVYearMonthInterval>, &MakeInterval<ZOVYearMonthInterval>, &MakeFixedOfValue<ZOVYearMonthInterval>, &MakeFixedOfValue<ZOVYearMonthInterval>},
    {SQL_INTERVAL_DAY_TO_HOUR, &MakeInterval<ZOVDayHourInterval>, &MakeInterval<ZOVDayHourInterval>, &MakeFixedOfValue<ZOVDayHourInterval>, &MakeFixedOfValue<ZOVDayHourInterval>},
    {SQL_INTERVAL_DAY_TO_MINUTE, &MakeInterval<ZOVDayMinuteInterval>, &MakeInterval<ZOVDayMinuteInterval>, &MakeFixedOfValue<ZOVDayMinuteInterval>, &MakeFixedOfValue<ZOVDayMinuteInterval>},
    {SQL_INTERVAL_DAY_TO_SECOND, &MakeInterval<ZOVDaySecondInterval>, &MakeInterval<ZOVDaySecondInterval>, &MakeFixedOfValue<ZOVDaySecondInterval>, &MakeFixedOfValue<ZOVDaySecondInterval>},
    {SQL_INTERVAL_HOUR_TO_MINUTE, &MakeInterval<ZOVHourMinuteInterval>, &MakeInterval<ZOVHourMinuteInterval>, &MakeFixedOfValue<ZOVHourMinuteInterval>, &MakeFixedOfValue<ZOVHourMinuteInterval>},
    {SQL_INTERVAL_HOUR_TO_SECOND, &MakeInterval<ZOVHourSecondInterval>, &MakeInterval<ZOVHourSecondInterval>, &MakeFixedOfValue<ZOVHourSecondInterval>, &MakeFixedOfValue<ZOVHourSecondInterval>},
    {SQL_INTERVAL_MINUTE_TO_SECOND, &MakeInterval<ZOVMinuteSecondInterval>, &MakeInterval<ZOVMinuteSecondInterval>, &MakeFixedOfValue<ZOVMinuteSecondInterval>, &MakeFixedOfValue<ZOVMinuteSecondInterval>},
};

} // namespace

// Parsing happens in the initializer, so an exception for malformed text leaves no half-built node
// behind, and the memory taken by new is released by the language.
template <class T>
ETFixedLiteral<T>::ETFixedLiteral(const varav_wstring& in_text) : m_value(ETLiteralParse<T>::Parse(in_text))
{
}

// Instantiated only for the classes used with MakeInterval. Members of a class template are
// compiled when used, so the number and date types need not support this form, nor the interval
// types the constructor above.
template <class T>
ETFixedLiteral<T>::ETFixedLiteral(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                  uint32_t in_fractionalPrecision)
    : m_value(ETLiteralIntervalParse<T>::Parse(in_text, in_leadingPrecision, in_fractionalPrecision))
{
}

template <class T> varav_wstring ETFixedLiteral<T>::GetLogString() const
{
    return varav_wstring(L"ETFixedLiteral");
}

// The request's buffer must be laid out for a T, since the copy goes through a plain cast. The
// null flag is left as it is.
template <class T> bool ETFixedLiteral<T>::RetrieveData(ETDataRequest& io_request)
{
    *static_cast<T*>(io_request.GetSqlData()->GetBuffer()) = m_value;
    return false;
}

// The 24 instances are made here only, through the makers of the table above.

ETLiteral* ETLiteralFactory::MakeNewLiteral(const varav_wstring& in_text, SqlTypeMetadata* in_type)
{
    // Without a type there is nothing to choose a class by; the result is a null pointer, as for
    // an unsupported type.
    if (nullptr == in_type)
    {
        return nullptr;
    }
    // Tested ahead of the table, which has no character rows. The text is handed over unparsed,
    // and the type's declared length is not passed on.
    if (in_type->IsAnyCharacterType())
    {
        return new ETVariableLiteral(in_text);
    }
    for (const ETLiteralKind& kind : kETLiteralKinds)
    {
        if (kind.m_sqlType == in_type->GetSqlType())
        {
            // The sign picks the column, and the maker is called at once. Text 42 with an unsigned
            // SQL_INTEGER type goes to MakeFixed<unsigned int>, is parsed by
            // ConvertWStringToUInt32 and becomes an ETFixedLiteral<unsigned int> holding 42.
            return (in_type->IsUnsigned() ? kind.m_unsigned : kind.m_signed)(in_text, *in_type);
        }
    }
    // No row matched. Callers must test the pointer before using it, and they own a node that is
    // returned.
    return nullptr;
}

// Tells in advance whether the overload for computed values can make a node for the type. It
// searches the same table by the same key, so the two answers agree; character types give false,
// because that overload has no separate path for them.
bool ETLiteralFactory::HasLiteralsOfValues(SqlTypeMetadata* in_type)
{
    if (nullptr == in_type)
    {
        return false;
    }
    for (const ETLiteralKind& kind : kETLiteralKinds)
    {
        if (kind.m_sqlType == in_type->GetSqlType())
        {
            // The sign does not matter here, as each row has a maker for both.
            return true;
        }
    }
    return false;
}

// Unlike the overload for text, this one looks at the table alone. The type decides how the
// value's buffer is read, so it must describe the data actually held in it.
ETLiteral* ETLiteralFactory::MakeNewLiteral(SqlData& in_value, SqlTypeMetadata* in_type)
{
    if (nullptr == in_type)
    {
        return nullptr;
    }
    for (const ETLiteralKind& kind : kETLiteralKinds)
    {
        if (kind.m_sqlType == in_type->GetSqlType())
        {
            // With a signed SQL_BIGINT type, for example, the buffer is read as one long long and
            // stored in an ETFixedLiteral<long long>.
            return (in_type->IsUnsigned() ? kind.m_unsignedOfValue : kind.m_signedOfValue)(in_value);
        }
    }
    return nullptr;
}

} // namespace SQLEngine
} // namespace Varav
