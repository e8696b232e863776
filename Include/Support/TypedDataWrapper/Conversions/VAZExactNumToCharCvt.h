// Writes an SQL NUMERIC or DECIMAL value as narrow decimal text at its own scale. Fraction
// digits that do not fit are dropped with a warning; integral digits never are.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VAZEXACTNUMTOCHARCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_VAZEXACTNUMTOCHARCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVExactNumericType;

class VAZExactNumToCharCvt : public ISqlToSqlConverter
{
public:
    // Narrow text has room for this many characters whatever the column's length.
    static const uint32_t NARROW_ROOM = 128;

    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;

    // The text of the value: "-" when negative, the integral digits, "." and the scale's
    // digits; "0" before the point and a zero as "0" follow the process-wide text flags.
    static std::string FormatText(const ZOVExactNumericType& in_value);

    // How many characters of in_text fit in in_room: the whole text, or the text cut inside its
    // fraction (without a trailing "."); -1 when the integral part alone does not fit.
    static int64_t FitText(const std::string& in_text, uint32_t in_room);
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_VAZ_EXACT_NUM_TO_CHAR, First, Second, Code>
{
    static VAZExactNumToCharCvt* Create() { return new VAZExactNumToCharCvt(); }
};

} // namespace Support
} // namespace Varav

#endif
