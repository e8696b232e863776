// Reads a parameter's SQL value as the number an Avatica request carries: integers widened to
// 64 bits, dates as days and times and timestamps as milliseconds since the epoch.
#ifndef VARAV_VIDOVEV_POPARAMETERVALUEREADER_H
#define VARAV_VIDOVEV_POPARAMETERVALUEREADER_H

#include "Support/TypedDataWrapper/SqlData.h"

#include <cstddef>
#include <cstdint>

namespace Varav
{
namespace Vidovev
{

class POParameterValueReader
{
public:
    // The integer of in_width bytes (1, 2, 4 or 8) in the value's buffer.
    static int64_t ReadInteger(Support::SqlData& in_value, size_t in_width, bool in_isUnsigned);

    // Days for a date, milliseconds for a time or timestamp; a value the epoch count cannot
    // hold is refused with 22008 ("POParameterDateTimeOutOfRange", the SQL type as parameter).
    static int64_t ReadDateTime(int16_t in_sqlType, Support::SqlData& in_value);
};

} // namespace Vidovev
} // namespace Varav

#endif
