// The builder functions that fill the converter factory's tables: each makes a new converter for
// the pair of type descriptions it is given, owned by the caller.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERTERBUILDERFUNCS_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERTERBUILDERFUNCS_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Varav
{
namespace Support
{

class SqlCTypeMetadata;
class SqlTypeMetadata;

typedef AutoPtr<ISqlToCConverter> (*SqlToCBuilderFunc)(const SqlTypeMetadata&, const SqlCTypeMetadata&);
typedef AutoPtr<ISqlToSqlConverter> (*SqlToSqlBuilderFunc)(const SqlTypeMetadata&, const SqlTypeMetadata&);
typedef AutoPtr<ICToSqlConverter> (*CToSqlBuilderFunc)(const SqlCTypeMetadata&, const SqlTypeMetadata&);

// A table row: one builder per target type code 0 to 78; null where the pair has no converter.
typedef SqlToCBuilderFunc SqlToCBuilderRow[ZOV_TYPE_COUNT];
typedef SqlToSqlBuilderFunc SqlToSqlBuilderRow[ZOV_TYPE_COUNT];
typedef CToSqlBuilderFunc CToSqlBuilderRow[ZOV_TYPE_COUNT];

} // namespace Support
} // namespace Varav

#endif
