// Converts one application value into an SQL value. Made for one pair of types by the converter
// factory and owned by whoever asked for it.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ICTOSQLCONVERTER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ICTOSQLCONVERTER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

namespace Varav
{
namespace Support
{

class SqlCData;
class SqlData;

class ICToSqlConverter
{
public:
    virtual ~ICToSqlConverter() {}

    // Null when the value converted cleanly (or was NULL and the target was marked NULL);
    // otherwise the outcome, which the caller checks and deletes.
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) = 0;
};

} // namespace Support
} // namespace Varav

#endif
