// Every descriptor field the driver knows, as data: its value type, whether it sits in the
// header or in a record, and what each kind of descriptor allows on it.
#ifndef VARAV_ODBC_DESCRIPTORFIELDTABLE_H
#define VARAV_ODBC_DESCRIPTORFIELDTABLE_H

#include "ODBC/DescFieldType.h"

#include <sql.h>

#include <cstddef>

namespace Varav
{
namespace ODBC
{

enum DescFieldAccess
{
    DESC_ACCESS_NONE = 0,
    DESC_ACCESS_READ = 1,
    DESC_ACCESS_WRITE = 2,
    DESC_ACCESS_READ_WRITE = 3
};

struct DescriptorFieldInfo
{
    SQLSMALLINT id;
    const char* name;
    bool isHeader;
    DescFieldType type;
    // Indexed by DescriptorKind.
    DescFieldAccess access[3];
};

class DescriptorFieldTable
{
public:
    // The field's entry, or null for a field the driver does not know.
    static const DescriptorFieldInfo* Find(SQLSMALLINT in_field);

    // The name written to the log, or "Unknown FieldIdentifier".
    static const char* GetName(SQLSMALLINT in_field);

    static bool CanRead(const DescriptorFieldInfo& in_info, DescriptorKind in_kind)
    {
        return 0 != (in_info.access[in_kind] & DESC_ACCESS_READ);
    }
    static bool CanWrite(const DescriptorFieldInfo& in_info, DescriptorKind in_kind)
    {
        return 0 != (in_info.access[in_kind] & DESC_ACCESS_WRITE);
    }

    static const DescriptorFieldInfo* Begin();
    static const DescriptorFieldInfo* End();
};

} // namespace ODBC
} // namespace Varav

#endif
