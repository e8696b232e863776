// The interval keyword of TIMESTAMPADD and TIMESTAMPDIFF (SQL_TSI_FRAC_SECOND to SQL_TSI_YEAR),
// read from the first argument's data whatever its character encoding.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPINTERVAL_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPINTERVAL_H

#include "SQLEngine/DSIExt/SESqlErrorType.h"

namespace Varav
{
namespace Support
{
class SqlData;
} // namespace Support

namespace SQLEngine
{

class ETTimestampInterval
{
public:
    enum Unit
    {
        UNIT_FRACTION,
        UNIT_SECOND,
        UNIT_MINUTE,
        UNIT_HOUR,
        UNIT_DAY,
        UNIT_WEEK,
        UNIT_MONTH,
        UNIT_QUARTER,
        UNIT_YEAR
    };

    // The unit the keyword names, compared without regard to case. Blanks after the keyword
    // (a fixed-length CHAR value) are ignored; anything else that is not a keyword throws the
    // function's own error (in_error, without parameters).
    static Unit Parse(Support::SqlData* in_keyword, SESqlErrorType in_error);

    ETTimestampInterval() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
