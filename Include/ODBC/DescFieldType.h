// The value type of a descriptor field: how the application's value is read and written.
#ifndef VARAV_ODBC_DESCFIELDTYPE_H
#define VARAV_ODBC_DESCFIELDTYPE_H

namespace Varav
{
namespace ODBC
{

enum DescFieldType
{
    DESC_FIELD_POINTER = 0,
    DESC_FIELD_STRING = 1,
    DESC_FIELD_INT16 = 2,
    DESC_FIELD_UINT16 = 3,
    DESC_FIELD_INT32 = 4,
    DESC_FIELD_UINT32 = 5,
    // SQLLEN and SQLULEN: the width of the headers in use, 4 bytes on i386 and 8 on x86_64.
    DESC_FIELD_LEN = 6,
    DESC_FIELD_ULEN = 7
};

// The four kinds of descriptor.
enum DescriptorKind
{
    DESC_KIND_APP = 0, // ARD or APD, implicit or explicit
    DESC_KIND_IPD = 1,
    DESC_KIND_IRD = 2
};

} // namespace ODBC
} // namespace Varav

#endif
