// Writes a GUID, an application's SQLGUID or an SQL GUID value, as its 36-character text of
// upper-case hexadecimal groups, narrow (char*) or wide in the target's encoding (wchar_t*).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_GUIDTOCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_GUIDTOCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class GuidToCharCvt : public ICToSqlConverter, public ISqlToSqlConverter
{
public:
    // The text of a bound parameter is stored with a terminator inside its length; between
    // SQL values without one. A target that cannot take the text gives the numeric value out
    // of range result (invalid).
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
};

extern template class GuidToCharCvt<char*>;
extern template class GuidToCharCvt<wchar_t*>;

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_GUID_TO_CHAR, First, Second, Code>
{
    static GuidToCharCvt<ConverterValueTypeT<First>>* Create()
    {
        return new GuidToCharCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
