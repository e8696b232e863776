// The limits a connection declares for the statements it takes (the values SQLGetInfo reports
// for SQL_KEYWORDS and the SQL_MAX_* information types). A limit of 0 means none, except for
// the identifier length.
#ifndef VARAV_SQLENGINE_PARSER_PSPARSERLIMITS_H
#define VARAV_SQLENGINE_PARSER_PSPARSERLIMITS_H

#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

struct PSParserLimits
{
    Support::varav_wstring m_keywords;
    Support::varav_wstring m_maxRowSizeIncludesLong;
    uint32_t m_maxBinaryLiteralLen = 0;
    uint32_t m_maxCharLiteralLen = 0;
    uint32_t m_maxIndexSize = 0;
    uint32_t m_maxRowSize = 0;
    uint32_t m_maxStatementLen = 0;
    uint16_t m_maxCatalogNameLen = 0;
    uint16_t m_maxColumnNameLen = 0;
    uint16_t m_maxColumnsInGroupBy = 0;
    uint16_t m_maxColumnsInIndex = 0;
    uint16_t m_maxColumnsInOrderBy = 0;
    uint16_t m_maxColumnsInSelect = 0;
    uint16_t m_maxColumnsInTable = 0;
    uint16_t m_maxCursorNameLen = 0;
    uint16_t m_maxIdentifierLen = 0;
    uint16_t m_maxProcedureNameLen = 0;
    uint16_t m_maxSchemaNameLen = 0;
    uint16_t m_maxTableNameLen = 0;
    uint16_t m_maxTablesInSelect = 0;
    uint16_t m_maxUserNameLen = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
