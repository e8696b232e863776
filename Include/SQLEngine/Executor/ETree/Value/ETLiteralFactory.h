// Makes the literal node for a literal's text and type: a character literal for the narrow
// and wide character types, a fixed literal of the matching value type for the others.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLITERALFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLITERALFACTORY_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETLiteral;

class ETLiteralFactory
{
public:
    // A new node the caller owns, or null for a type without literals (BIT, the binary types,
    // any type not listed). Text that does not parse throws the parse's error. The type is
    // read, not kept.
    static ETLiteral* MakeNewLiteral(const Support::varav_wstring& in_text,
                                     Support::SqlTypeMetadata* in_type);

    // A new node the caller owns that answers the value (of the type, not NULL), or null for a
    // type whose values are not of a fixed size (the character and binary types, BIT).
    static ETLiteral* MakeNewLiteral(Support::SqlData& in_value, Support::SqlTypeMetadata* in_type);

    // Whether MakeNewLiteral makes literals of computed values of the type.
    static bool HasLiteralsOfValues(Support::SqlTypeMetadata* in_type);
};

} // namespace SQLEngine
} // namespace Varav

#endif
