/*
 * Maps an error type to the diagnostic state and message key that describe it, and keeps them with
 * a row and column. Both constructors go through Init, which looks the type up in a static table
 * by binary search. A type that is not in the table is refused with an exception, so a finished
 * object has its state and key from a table entry.
 */
#include "SQLEngine/DSIExt/SESqlError.h"

#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "Support/InvalidArgumentException.h"

#include <algorithm>
#include <string>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

// Rows must stay in ascending order of their error type, because FindEntry searches by halves. A
// row out of order could be missed, and its error would then be refused as an invalid argument.
const SESqlError::TableEntry SESqlError::s_errorTable[] = {
    {SE_ERR_MAX_BINARY_LITERAL_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
     "MaxBinaryLiteralLenExceeded"},
    {SE_ERR_MAX_CHAR_LITERAL_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxCharLiteralLenExceeded"},
    {SE_ERR_MAX_INDEX_SIZE_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxIndexSizeExceeded"},
    {SE_ERR_MAX_ROW_SIZE_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxRowSizeExceeded"},
    {SE_ERR_MAX_STATEMENT_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxStatementLenExceeded"},
    {SE_ERR_MAX_CATALOG_NAME_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxCatalogNameLenExceeded"},
    {SE_ERR_MAX_COLUMN_NAME_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxColumnNameLenExceeded"},
    {SE_ERR_MAX_COLUMNS_IN_GROUP_BY_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
     "MaxColumnsInGroupByExceeded"},
    {SE_ERR_MAX_COLUMNS_IN_INDEX_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxColumnsInIndexExceeded"},
    {SE_ERR_MAX_COLUMNS_IN_ORDER_BY_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
     "MaxColumnsInOrderByExceeded"},
    {SE_ERR_MAX_COLUMNS_IN_SELECT_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
     "MaxColumnsInSelectExceeded"},
    {SE_ERR_MAX_COLUMNS_IN_TABLE_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxColumnsInTableExceeded"},
    {SE_ERR_MAX_CURSOR_NAME_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxCursorNameLenExceeded"},
    {SE_ERR_MAX_IDENTIFIER_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxIdentifierLenExceeded"},
    {SE_ERR_MAX_PROCEDURE_NAME_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
     "MaxProcedureNameLenExceeded"},
    {SE_ERR_MAX_SCHEMA_NAME_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxSchemaNameLenExceeded"},
    {SE_ERR_MAX_TABLE_NAME_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxTableNameLenExceeded"},
    {SE_ERR_MAX_TABLES_IN_SELECT_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxTablesInSelectExceeded"},
    {SE_ERR_MAX_USER_NAME_LEN_EXCEEDED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "MaxUserNameLenExceeded"},
    {SE_ERR_RESERVED_KEYWORD_USED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "ReservedKeywordUsed"},
    {SE_ERR_INVALID_SQL_DATA_TYPE_SPECIFIED, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
     "InvalidSqlDataTypeSpecified"},
    {SE_ERR_INVALID_NUMBER_COLUMNS_SET, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "InvalidNumberColumnsSet"},
    {SE_ERR_INVALID_OP_DRIVER_READ_ONLY, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "InvalidOpDriverReadOnly"},
    {SE_ERR_DUPLICATE_INSERT_COLUMN, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "DuplicateInsertColumn"},
    {SE_ERR_TOP_AND_LIMIT, DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, "TopAndLimit"},
    {SE_ERR_FEATURE_NOT_SUPPORTED, DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, "FeatureNotSupported"},
};

// Counted from the array itself, so adding a row needs no change here.
const size_t SESqlError::s_errorTableSize = sizeof(s_errorTable) / sizeof(s_errorTable[0]);

// For errors without a given position: row and column are both -1. The general error state is only
// a starting value, which Init replaces.
SESqlError::SESqlError(SESqlErrorType in_type) : m_diagState(DIAG_GENERAL_ERROR), m_rowNum(-1), m_colNum(-1)
{
    Init(in_type);
}

SESqlError::SESqlError(SESqlErrorType in_type, int in_rowNum, int in_colNum)
    : m_diagState(DIAG_GENERAL_ERROR), m_rowNum(in_rowNum), m_colNum(in_colNum)
{
    Init(in_type);
}

// Returns the row for the type, or null when there is none. The pointer leads into the static
// table, so the caller must not free it.
const SESqlError::TableEntry* SESqlError::FindEntry(SESqlErrorType in_type)
{
    const TableEntry* end = s_errorTable + s_errorTableSize;
    // Finds the first row whose type is not below the one asked for, which need not be a match. If
    // the table held types 2, 5 and 9, asking for 6 would stop at 9, and asking for 10 would stop
    // at the end.
    const TableEntry* found = std::lower_bound(s_errorTable, end, in_type,
                                               [](const TableEntry& in_entry, SESqlErrorType in_t)
                                               { return in_entry.m_type < in_t; });
    // The end test must come first, since the end pointer must not be read.
    return (found != end && found->m_type == in_type) ? found : nullptr;
}

// Runs inside the constructors, so throwing here means that no object comes into being.
void SESqlError::Init(SESqlErrorType in_type)
{
    const TableEntry* entry = FindEntry(in_type);
    if (nullptr == entry)
    {
        // The parameters name the class, the source file and the line, in that order.
        throw SEInvalidArgumentException(SI_EK_INVALID_ARG,
                                         {varav_wstring("SESqlError"), varav_wstring(__FILE__),
                                          varav_wstring(std::to_string(__LINE__).c_str())});
    }
    m_diagState = entry->m_diagState;
    m_msgKey = varav_wstring(entry->m_msgKey);
}

} // namespace SQLEngine
} // namespace Varav
