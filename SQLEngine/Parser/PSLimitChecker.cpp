/*
 * Enforces the limits a connection reports for SQL statements: lengths of names and literals,
 * sizes, item counts and reserved words. The constructor reads the limits as connection properties
 * and splits the keyword list into a set; afterwards each check compares a value with its limit
 * and throws a SQL error when it is exceeded. The Increment methods keep running counts for the
 * current statement and pass each new count to the matching check. Reset clears those counts
 * between statements. Skipping limits turns off every check except the one for identifier length.
 */
#include "SQLEngine/Parser/PSLimitChecker.h"

#include "DSI/IConnection.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/AttributeData.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

varav_wstring Decimal(uint32_t in_value)
{
    return varav_wstring(std::to_string(in_value));
}

// A text limit: 0 is no limit; the length counts UTF-16 code units.
void CheckText(bool in_skip, uint32_t in_limit, const varav_wstring& in_text, SESqlErrorType in_error)
{
    if (in_skip || (0 == in_limit))
    {
        return;
    }
    // Equality passes: a limit of 30 accepts 30 code units and rejects 31. The error carries the
    // offending text first and the limit second.
    if (static_cast<uint32_t>(in_text.GetLength()) > in_limit)
    {
        throw SESqlErrorException(SESqlError(in_error), {in_text, Decimal(in_limit)});
    }
}

// Follows the same rule as CheckText, with 0 as no limit and equality allowed, but the error
// carries only the limit and not the value that exceeded it.
void CheckNumber(bool in_skip, uint32_t in_limit, uint32_t in_value, SESqlErrorType in_error)
{
    if (in_skip || (0 == in_limit))
    {
        return;
    }
    if (in_value > in_limit)
    {
        throw SESqlErrorException(SESqlError(in_error), {Decimal(in_limit)});
    }
}

} // namespace

PSLimitChecker::PSLimitChecker(IConnection* in_connection, bool in_parseVendorStrings, bool in_skipLimits)
    : m_connection(in_connection), m_selectListColumns(0), m_orderByColumns(0), m_groupByColumns(0),
      m_tableColumns(0), m_tablesInSelect(0), m_parseVendorStrings(in_parseVendorStrings),
      m_skipLimits(in_skipLimits)
{
    // Must come before InitializeLimits, which uses the connection without testing it again.
    if (nullptr == in_connection)
    {
        SETHROW_INVALID_ARG();
    }
    InitializeLimits(in_skipLimits);
    // Needs m_keywords, which InitializeLimits has just filled. When limits are skipped the
    // keyword set stays empty, and that alone disables CheckKeywordViolation, which does not look
    // at the skip flag.
    if (!in_skipLimits)
    {
        TokenizeKeywords();
    }
}

PSLimitChecker::~PSLimitChecker() {}

// When limits are skipped, only the identifier length is read from the connection. The other
// limits are then not loaded, and CheckText and CheckNumber return on the skip flag before
// comparing with them.
void PSLimitChecker::InitializeLimits(bool in_skipLimits)
{
    if (!in_skipLimits)
    {
        m_keywords = m_connection->GetProperty(DSI_CONN_KEYWORDS)->GetWStringValue();
        m_maxRowSizeIncludesLong =
            m_connection->GetProperty(DSI_CONN_MAX_ROW_SIZE_INCLUDES_LONG)->GetWStringValue();
        // Literal, statement, row and index limits are read as 32-bit values; name lengths and
        // item counts are read as 16-bit ones, the width of the counters that are compared with
        // them.
        m_maxBinaryLiteralLen = m_connection->GetProperty(DSI_CONN_MAX_BINARY_LITERAL_LEN)->GetUInt32Value();
        m_maxCharLiteralLen = m_connection->GetProperty(DSI_CONN_MAX_CHAR_LITERAL_LEN)->GetUInt32Value();
        m_maxIndexSize = m_connection->GetProperty(DSI_CONN_MAX_INDEX_SIZE)->GetUInt32Value();
        m_maxRowSize = m_connection->GetProperty(DSI_CONN_MAX_ROW_SIZE)->GetUInt32Value();
        m_maxStatementLen = m_connection->GetProperty(DSI_CONN_MAX_STATEMENT_LEN)->GetUInt32Value();
        m_maxCatalogNameLen = m_connection->GetProperty(DSI_CONN_MAX_CATALOG_NAME_LEN)->GetUInt16Value();
        m_maxColumnNameLen = m_connection->GetProperty(DSI_CONN_MAX_COLUMN_NAME_LEN)->GetUInt16Value();
        m_maxColumnsInGroupBy = m_connection->GetProperty(DSI_CONN_MAX_COLUMNS_IN_GROUP_BY)->GetUInt16Value();
        m_maxColumnsInIndex = m_connection->GetProperty(DSI_CONN_MAX_COLUMNS_IN_INDEX)->GetUInt16Value();
        m_maxColumnsInOrderBy = m_connection->GetProperty(DSI_CONN_MAX_COLUMNS_IN_ORDER_BY)->GetUInt16Value();
        m_maxColumnsInSelect = m_connection->GetProperty(DSI_CONN_MAX_COLUMNS_IN_SELECT)->GetUInt16Value();
        m_maxColumnsInTable = m_connection->GetProperty(DSI_CONN_MAX_COLUMNS_IN_TABLE)->GetUInt16Value();
        m_maxCursorNameLen = m_connection->GetProperty(DSI_CONN_MAX_CURSOR_NAME_LEN)->GetUInt16Value();
        m_maxProcedureNameLen = m_connection->GetProperty(DSI_CONN_MAX_PROCEDURE_NAME_LEN)->GetUInt16Value();
        m_maxSchemaNameLen = m_connection->GetProperty(DSI_CONN_MAX_SCHEMA_NAME_LEN)->GetUInt16Value();
        m_maxTableNameLen = m_connection->GetProperty(DSI_CONN_MAX_TABLE_NAME_LEN)->GetUInt16Value();
        m_maxTablesInSelect = m_connection->GetProperty(DSI_CONN_MAX_TABLES_IN_SELECT)->GetUInt16Value();
        m_maxUserNameLen = m_connection->GetProperty(DSI_CONN_MAX_USER_NAME_LEN)->GetUInt16Value();
    }
    // Stays outside the block because CheckMaxIdentifierLen needs its limit in both modes.
    m_maxIdentifierLen = m_connection->GetProperty(DSI_CONN_MAX_IDENTIFIER_LEN)->GetUInt16Value();
}

void PSLimitChecker::TokenizeKeywords()
{
    // A null or empty list leaves the set empty, so no word is treated as reserved.
    if (m_keywords.IsNull() || (0 == m_keywords.GetLength()))
    {
        return;
    }
    int index = 0;
    // Tokenize both returns a piece and moves index on; the loop ends once index is -1, after the
    // piece from that call has been stored. A list of "Alpha,beta" puts ALPHA and BETA in the set.
    while (-1 != index)
    {
        varav_wstring piece = m_keywords.Tokenize(index, varav_wstring(","));
        piece.ToUpper();
        m_reservedKeywords.insert(piece);
    }
}

// Call this before each new statement, or its items are added to the counts of the previous one.
// Limits and keywords stay loaded, since they belong to the connection.
void PSLimitChecker::Reset()
{
    m_selectListColumns = 0;
    m_orderByColumns = 0;
    m_groupByColumns = 0;
    m_tableColumns = 0;
    m_tablesInSelect = 0;
}

// Looks up an upper-case copy because the set holds upper-case words, which makes the match
// independent of case. The error still shows the word as it was written.
void PSLimitChecker::CheckKeywordViolation(const varav_wstring& in_word) const
{
    if (m_reservedKeywords.empty())
    {
        return;
    }
    varav_wstring upper(in_word);
    upper.ToUpper();
    if (m_reservedKeywords.end() != m_reservedKeywords.find(upper))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_RESERVED_KEYWORD_USED), {in_word});
    }
}

// Compares directly instead of going through CheckText, which would return early for a set skip
// flag or a limit of 0.
void PSLimitChecker::CheckMaxIdentifierLen(const varav_wstring& in_text) const
{
    // Applies also when limits are skipped, and 0 is a real limit.
    if (static_cast<uint32_t>(in_text.GetLength()) > m_maxIdentifierLen)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_MAX_IDENTIFIER_LEN_EXCEEDED),
                                  {in_text, Decimal(m_maxIdentifierLen)});
    }
}

// This check and the name checks after it differ only in the limit and error code they hand to
// CheckText; keep the two paired when adding another.
void PSLimitChecker::CheckMaxCharLiteralLen(const varav_wstring& in_text) const
{
    CheckText(m_skipLimits, m_maxCharLiteralLen, in_text, SE_ERR_MAX_CHAR_LITERAL_LEN_EXCEEDED);
}

void PSLimitChecker::CheckMaxBinaryLiteralLen(const varav_wstring& in_text) const
{
    CheckText(m_skipLimits, m_maxBinaryLiteralLen, in_text, SE_ERR_MAX_BINARY_LITERAL_LEN_EXCEEDED);
}

void PSLimitChecker::CheckMaxCatalogNameLen(const varav_wstring& in_text) const
{
    CheckText(m_skipLimits, m_maxCatalogNameLen, in_text, SE_ERR_MAX_CATALOG_NAME_LEN_EXCEEDED);
}

void PSLimitChecker::CheckMaxSchemaNameLen(const varav_wstring& in_text) const
{
    CheckText(m_skipLimits, m_maxSchemaNameLen, in_text, SE_ERR_MAX_SCHEMA_NAME_LEN_EXCEEDED);
}

void PSLimitChecker::CheckMaxTableNameLen(const varav_wstring& in_text) const
{
    CheckText(m_skipLimits, m_maxTableNameLen, in_text, SE_ERR_MAX_TABLE_NAME_LEN_EXCEEDED);
}

void PSLimitChecker::CheckMaxColumnNameLen(const varav_wstring& in_text) const
{
    CheckText(m_skipLimits, m_maxColumnNameLen, in_text, SE_ERR_MAX_COLUMN_NAME_LEN_EXCEEDED);
}

void PSLimitChecker::CheckMaxProcedureNameLen(const varav_wstring& in_text) const
{
    CheckText(m_skipLimits, m_maxProcedureNameLen, in_text, SE_ERR_MAX_PROCEDURE_NAME_LEN_EXCEEDED);
}

void PSLimitChecker::CheckMaxCursorNameLen(const varav_wstring& in_text) const
{
    CheckText(m_skipLimits, m_maxCursorNameLen, in_text, SE_ERR_MAX_CURSOR_NAME_LEN_EXCEEDED);
}

void PSLimitChecker::CheckMaxUserNameLen(const varav_wstring& in_text) const
{
    CheckText(m_skipLimits, m_maxUserNameLen, in_text, SE_ERR_MAX_USER_NAME_LEN_EXCEEDED);
}

// The caller measures the length, so it must use the same unit as the connection's statement
// limit.
void PSLimitChecker::CheckMaxStatementLen(uint32_t in_length) const
{
    CheckNumber(m_skipLimits, m_maxStatementLen, in_length, SE_ERR_MAX_STATEMENT_LEN_EXCEEDED);
}

void PSLimitChecker::CheckMaxRowSize(uint32_t in_size) const
{
    CheckNumber(m_skipLimits, m_maxRowSize, in_size, SE_ERR_MAX_ROW_SIZE_EXCEEDED);
}

void PSLimitChecker::CheckMaxIndexSize(uint32_t in_size) const
{
    CheckNumber(m_skipLimits, m_maxIndexSize, in_size, SE_ERR_MAX_INDEX_SIZE_EXCEEDED);
}

// Takes the total so far, not an increment. IncrementSelectListColumnsCount calls it with each new
// count.
void PSLimitChecker::CheckMaxColumnsInSelect(uint16_t in_count) const
{
    CheckNumber(m_skipLimits, m_maxColumnsInSelect, in_count, SE_ERR_MAX_COLUMNS_IN_SELECT_EXCEEDED);
}

void PSLimitChecker::CheckMaxColumnsInOrderBy(uint16_t in_count) const
{
    CheckNumber(m_skipLimits, m_maxColumnsInOrderBy, in_count, SE_ERR_MAX_COLUMNS_IN_ORDER_BY_EXCEEDED);
}

void PSLimitChecker::CheckMaxColumnsInGroupBy(uint16_t in_count) const
{
    CheckNumber(m_skipLimits, m_maxColumnsInGroupBy, in_count, SE_ERR_MAX_COLUMNS_IN_GROUP_BY_EXCEEDED);
}

void PSLimitChecker::CheckMaxColumnsInTable(uint16_t in_count) const
{
    CheckNumber(m_skipLimits, m_maxColumnsInTable, in_count, SE_ERR_MAX_COLUMNS_IN_TABLE_EXCEEDED);
}

void PSLimitChecker::CheckMaxTablesInSelect(uint16_t in_count) const
{
    CheckNumber(m_skipLimits, m_maxTablesInSelect, in_count, SE_ERR_MAX_TABLES_IN_SELECT_EXCEEDED);
}

// The counters stop at their largest value rather than wrap, so a statement past 65,535 items
// keeps failing its check instead of starting over at 0.
#define PS_COUNT(counter) ((counter) = static_cast<uint16_t>((counter) < 0xFFFF ? (counter) + 1 : (counter)))

// PS_COUNT stores the new count and yields it as the argument, so the counter has moved on even
// when the check throws. With a limit of 2, the third call stores 3 and throws, and a fourth
// stores 4 and throws again until Reset.
void PSLimitChecker::IncrementSelectListColumnsCount()
{
    CheckMaxColumnsInSelect(PS_COUNT(m_selectListColumns));
}

void PSLimitChecker::IncrementOrderByColumnsCount()
{
    CheckMaxColumnsInOrderBy(PS_COUNT(m_orderByColumns));
}

void PSLimitChecker::IncrementGroupByColumnsCount()
{
    CheckMaxColumnsInGroupBy(PS_COUNT(m_groupByColumns));
}

// Counts separately from the select list, so columns of a table definition never use up the
// select-list limit.
void PSLimitChecker::IncrementTableColumnsCount()
{
    CheckMaxColumnsInTable(PS_COUNT(m_tableColumns));
}

// Like the other counts, this one runs until Reset; nothing here starts it afresh for a nested
// SELECT.
void PSLimitChecker::IncrementTablesInSelectCount()
{
    CheckMaxTablesInSelect(PS_COUNT(m_tablesInSelect));
}

} // namespace SQLEngine
} // namespace Varav
