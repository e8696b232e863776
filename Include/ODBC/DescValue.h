// One descriptor field's value as the descriptor kinds exchange it: integers in number (any
// width up to SQLLEN), pointers in pointer, text in text.
#ifndef VARAV_ODBC_DESCVALUE_H
#define VARAV_ODBC_DESCVALUE_H

#include "Support/varav_wstring.h"

#include <sql.h>

namespace Varav
{
namespace ODBC
{

struct DescValue
{
    SQLLEN number = 0;
    SQLPOINTER pointer = nullptr;
    Support::varav_wstring text;

    static DescValue Number(SQLLEN in_value)
    {
        DescValue value;
        value.number = in_value;
        return value;
    }
    static DescValue Pointer(SQLPOINTER in_value)
    {
        DescValue value;
        value.pointer = in_value;
        return value;
    }
};

} // namespace ODBC
} // namespace Varav

#endif
