// The ODBC names of connection and environment attributes for the log, and the line that names
// an attribute a call reads or sets.
#ifndef VARAV_ODBC_ATTRIBUTELOGNAMES_H
#define VARAV_ODBC_ATTRIBUTELOGNAMES_H

#include <sql.h>

namespace Varav
{
namespace Support
{
class ILogger;
}

namespace ODBC
{

class AttributeLogNames
{
public:
    // The attribute's name, or "Unknown Attribute" for a number the table lacks.
    static const char* ForConnection(SQLINTEGER in_attribute);
    static const char* ForEnvironment(SQLINTEGER in_attribute);

    // At Info level and finer: "Attribute: <name> (<number>)".
    static void Log(Support::ILogger* in_log, const char* in_className, const char* in_function,
                    const char* in_name, SQLINTEGER in_attribute);
};

} // namespace ODBC
} // namespace Varav

#endif
