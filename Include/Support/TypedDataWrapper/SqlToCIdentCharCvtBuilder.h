// Builds the converter of a character column into SQL_C_CHAR or SQL_C_WCHAR (or SQL_C_DEFAULT
// on a character column): a plain copy when the column's encoding is the one the application's
// buffer expects, a re-encoding otherwise.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCIDENTCHARCVTBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCIDENTCHARCVTBUILDER_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"

namespace Varav
{
namespace Support
{

class SqlCTypeMetadata;
class SqlTypeMetadata;

// A wide buffer expects the driver manager's encoding, a narrow one the application's ANSI
// encoding, both read when the converter is built.
AutoPtr<ISqlToCConverter> SqlToCIdentCharCvtBuilder(const SqlTypeMetadata& in_sqlMetadata,
                                                    const SqlCTypeMetadata& in_cMetadata);

} // namespace Support
} // namespace Varav

#endif
