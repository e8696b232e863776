/*
 * Describes the ODBC statement attributes as constant rows and finds a row by attribute number. A
 * row says whether the value is a pointer, whether it is read-only and what kind of place holds
 * it; the STMT_ATTR_HEADER rows also name a descriptor and the field in it. A statement lookup
 * searches the main table alone, while a connection lookup tries that table first and then a short
 * list of extra options. The rows have static storage, so a returned pointer stays valid while the
 * program runs and must not be freed; null means the number is not known to that lookup.
 */
#include "ODBC/StatementAttributesInfo.h"

#include <sqlext.h>

#include <algorithm>
#include <iterator>

namespace Varav
{
namespace ODBC
{

namespace
{

// These names fill the bool positions of the rows below: PTR or UIN second, RO or RW fourth, MOD
// or FIX fifth. They are all plain bools, so the compiler accepts a name put in the wrong
// position.
constexpr bool PTR = true;
constexpr bool UIN = false;
constexpr bool RO = true;
constexpr bool RW = false;
constexpr bool MOD = true;
constexpr bool FIX = false;

// Sorted by attribute number.
const StatementAttributeInfo kAttributes[] = {
    {SQL_ATTR_CURSOR_SENSITIVITY, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, SQL_UNSPECIFIED},
    {SQL_ATTR_CURSOR_SCROLLABLE, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, SQL_NONSCROLLABLE},
    {SQL_ATTR_QUERY_TIMEOUT, UIN, STMT_ATTR_DSI, RW, MOD, STMT_DESC_NONE, 0, 0},
    {SQL_ATTR_MAX_ROWS, UIN, STMT_ATTR_DSI, RW, MOD, STMT_DESC_NONE, 0, 0},
    {SQL_ATTR_NOSCAN, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, SQL_NOSCAN_OFF},
    {SQL_ATTR_MAX_LENGTH, UIN, STMT_ATTR_DSI, RW, MOD, STMT_DESC_NONE, 0, 0},
    {SQL_ATTR_ASYNC_ENABLE, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, SQL_ASYNC_ENABLE_OFF},
    {SQL_ATTR_ROW_BIND_TYPE, UIN, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_ARD, SQL_DESC_BIND_TYPE, 0},
    {SQL_ATTR_CURSOR_TYPE, UIN, STMT_ATTR_ODBC, RW, MOD, STMT_DESC_NONE, 0, SQL_CURSOR_FORWARD_ONLY},
    {SQL_ATTR_CONCURRENCY, UIN, STMT_ATTR_ODBC, RW, MOD, STMT_DESC_NONE, 0, SQL_CONCUR_READ_ONLY},
    {SQL_ROWSET_SIZE, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, 1},
    {SQL_ATTR_RETRIEVE_DATA, UIN, STMT_ATTR_DSI, RW, MOD, STMT_DESC_NONE, 0, SQL_RD_ON},
    {SQL_ATTR_USE_BOOKMARKS, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, SQL_UB_OFF},
    {SQL_ATTR_ROW_NUMBER, UIN, STMT_ATTR_ODBC, RO, FIX, STMT_DESC_NONE, 0, 0},
    {SQL_ATTR_ENABLE_AUTO_IPD, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, SQL_FALSE},
    {SQL_ATTR_PARAM_BIND_OFFSET_PTR, PTR, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_APD, SQL_DESC_BIND_OFFSET_PTR,
     0},
    {SQL_ATTR_PARAM_BIND_TYPE, UIN, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_APD, SQL_DESC_BIND_TYPE, 0},
    {SQL_ATTR_PARAM_OPERATION_PTR, PTR, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_APD, SQL_DESC_ARRAY_STATUS_PTR,
     0},
    {SQL_ATTR_PARAM_STATUS_PTR, PTR, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_IPD, SQL_DESC_ARRAY_STATUS_PTR, 0},
    {SQL_ATTR_PARAMS_PROCESSED_PTR, PTR, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_IPD,
     SQL_DESC_ROWS_PROCESSED_PTR, 0},
    {SQL_ATTR_PARAMSET_SIZE, UIN, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_APD, SQL_DESC_ARRAY_SIZE, 0},
    {SQL_ATTR_ROW_BIND_OFFSET_PTR, PTR, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_ARD, SQL_DESC_BIND_OFFSET_PTR,
     0},
    {SQL_ATTR_ROW_OPERATION_PTR, PTR, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_ARD, SQL_DESC_ARRAY_STATUS_PTR, 0},
    {SQL_ATTR_ROW_STATUS_PTR, PTR, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_IRD, SQL_DESC_ARRAY_STATUS_PTR, 0},
    {SQL_ATTR_ROWS_FETCHED_PTR, PTR, STMT_ATTR_HEADER, RW, FIX, STMT_DESC_IRD, SQL_DESC_ROWS_PROCESSED_PTR,
     0},
    {SQL_ATTR_ROW_ARRAY_SIZE, UIN, STMT_ATTR_HEADER, RW, MOD, STMT_DESC_ARD, SQL_DESC_ARRAY_SIZE, 0},
    {SQL_ATTR_APP_ROW_DESC, PTR, STMT_ATTR_HANDLE, RW, FIX, STMT_DESC_ARD, 0, 0},
    {SQL_ATTR_APP_PARAM_DESC, PTR, STMT_ATTR_HANDLE, RW, FIX, STMT_DESC_APD, 0, 0},
    {SQL_ATTR_IMP_ROW_DESC, PTR, STMT_ATTR_HANDLE, RO, FIX, STMT_DESC_IRD, 0, 0},
    {SQL_ATTR_IMP_PARAM_DESC, PTR, STMT_ATTR_HANDLE, RO, FIX, STMT_DESC_IPD, 0, 0},
    {SQL_ATTR_METADATA_ID, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, SQL_FALSE},
};

// Kept by a connection only.
const StatementAttributeInfo kConnectionOptions[] = {
    {SQL_ATTR_KEYSET_SIZE, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, 0},
    {SQL_ATTR_SIMULATE_CURSOR, UIN, STMT_ATTR_ODBC, RW, FIX, STMT_DESC_NONE, 0, SQL_SC_NON_UNIQUE},
};

// Orders a row against a bare number for the binary search. SQLINTEGER is signed, so the cursor
// sensitivity and scrollable attributes, -2 and -1, belong ahead of attribute 0.
bool Less(const StatementAttributeInfo& in_info, SQLINTEGER in_attribute)
{
    return in_info.attribute < in_attribute;
}

} // namespace

const StatementAttributeInfo* StatementAttributesInfo::Find(SQLINTEGER in_attribute)
{
    // The binary search relies on the table's order: a row added out of place can make itself or
    // its neighbours impossible to find.
    const StatementAttributeInfo* found =
        std::lower_bound(std::begin(kAttributes), std::end(kAttributes), in_attribute, Less);
    // The search gives the first row not below the number, which need not be a match. Asking for
    // SQL_ATTR_KEYSET_SIZE (8) lands on SQL_ROWSET_SIZE (9) and yields null; a number above the
    // last row gives the end, which must be tested before it is read.
    return ((std::end(kAttributes) != found) && (found->attribute == in_attribute)) ? found : nullptr;
}

const StatementAttributeInfo* StatementAttributesInfo::FindOnConnection(SQLINTEGER in_attribute)
{
    const StatementAttributeInfo* found = Find(in_attribute);
    if (nullptr != found)
    {
        return found;
    }
    // A plain scan, so the order of these few options does not matter.
    for (const StatementAttributeInfo& option : kConnectionOptions)
    {
        if (option.attribute == in_attribute)
        {
            return &option;
        }
    }
    return nullptr;
}

bool StatementAttributesInfo::IsCursorAttribute(SQLINTEGER in_attribute)
{
    // SQL_ATTR_SIMULATE_CURSOR counts here although Find returns null for it, so a true result
    // does not promise a row in the main table. The rowset and keyset sizes do not count.
    switch (in_attribute)
    {
    case SQL_ATTR_CURSOR_TYPE:
    case SQL_ATTR_CONCURRENCY:
    case SQL_ATTR_SIMULATE_CURSOR:
    case SQL_ATTR_USE_BOOKMARKS:
    case SQL_ATTR_CURSOR_SCROLLABLE:
    case SQL_ATTR_CURSOR_SENSITIVITY:
        return true;
    default:
        return false;
    }
}

// Begin and End bound the main table only; a walk between them does not meet the connection
// options.
const StatementAttributeInfo* StatementAttributesInfo::Begin()
{
    return std::begin(kAttributes);
}

const StatementAttributeInfo* StatementAttributesInfo::End()
{
    return std::end(kAttributes);
}

} // namespace ODBC
} // namespace Varav
