// Converts one SQL value into another SQL type, for the SQL engine. Made for one pair of types by
// the converter factory and owned by whoever asked for it.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ISQLTOSQLCONVERTER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ISQLTOSQLCONVERTER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

namespace Varav
{
namespace Support
{

class SqlData;

class ISqlToSqlConverter
{
public:
    virtual ~ISqlToSqlConverter() {}

    // Null when the value converted cleanly (or was NULL and the target was marked NULL);
    // otherwise the outcome, which the caller checks and deletes.
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) = 0;
};

} // namespace Support
} // namespace Varav

#endif
