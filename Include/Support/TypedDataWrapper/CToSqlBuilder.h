// The C-to-SQL builder over one converter instance: it reads neither description and makes a
// new converter without arguments. Cells naming the same instance share its Build.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CTOSQLBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CTOSQLBUILDER_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Varav
{
namespace Support
{

class SqlCTypeMetadata;
class SqlTypeMetadata;

template <ConverterKind Kind, ConverterValue First, ConverterValue Second, int32_t Code> class CToSqlBuilder
{
public:
    static AutoPtr<ICToSqlConverter> Build(const SqlCTypeMetadata&, const SqlTypeMetadata&)
    {
        return AutoPtr<ICToSqlConverter>(ConverterInstance<Kind, First, Second, Code>::Create());
    }
};

} // namespace Support
} // namespace Varav

#endif
