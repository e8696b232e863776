// The SQL-to-SQL builder over one converter instance: it reads neither description and makes a
// new converter without arguments. Cells naming the same instance share its Build.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLBUILDER_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

class SqlTypeMetadata;

template <ConverterKind Kind, ConverterValue First, ConverterValue Second, int32_t Code> class SqlToSqlBuilder
{
public:
    static AutoPtr<ISqlToSqlConverter> Build(const SqlTypeMetadata&, const SqlTypeMetadata&)
    {
        return AutoPtr<ISqlToSqlConverter>(ConverterInstance<Kind, First, Second, Code>::Create());
    }
};

} // namespace Support
} // namespace Varav

#endif
