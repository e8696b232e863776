/*
 * Refuses each numeric to interval conversion with an interval field overflow result, reading
 * neither the source nor writing to the target.
 */
#include "Support/TypedDataWrapper/Conversions/NumToIntervalCvt.h"

namespace Varav
{
namespace Support
{

AutoPtr<ConversionResult> NumToIntervalCvt::Convert(SqlData&, SqlData&)
{
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
}

AutoPtr<ConversionResult> NumToIntervalCvt::Convert(SqlCData&, SqlData&)
{
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_INVALID);
}

} // namespace Support
} // namespace Varav
