// Makes bulk SQL-to-C converters for the columns of one connection's results.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCBULKCONVERTERFACTORY_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ISQLTOCBULKCONVERTERFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"

namespace Varav
{
namespace Support
{

class IWarningListener;
class SqlCTypeMetadata;
class SqlTypeMetadata;

class ISqlToCBulkConverterFactory
{
public:
    virtual ~ISqlToCBulkConverterFactory() {}

    // A new converter for the pair, or null when the pair has none.
    virtual AutoPtr<ISqlToCBulkConverter> Create(const SqlTypeMetadata& in_sqlMetadata,
                                                 const SqlCTypeMetadata& in_cMetadata,
                                                 IWarningListener* in_listener) const = 0;
};

} // namespace Support
} // namespace Varav

#endif
