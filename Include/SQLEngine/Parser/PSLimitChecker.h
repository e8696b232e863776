// The limits of one statement's parse: reads the connection's limits and reserved keywords once,
// counts select-list columns, ORDER BY and GROUP BY keys and tables over the whole statement, and
// throws the engine's limit errors (42000). With limits skipped only the identifier length is
// read and checked.
#ifndef VARAV_SQLENGINE_PARSER_PSLIMITCHECKER_H
#define VARAV_SQLENGINE_PARSER_PSLIMITCHECKER_H

#include "SQLEngine/Parser/PSParserLimits.h"
#include "Support/varav_wstring.h"

#include <set>

namespace Varav
{
namespace DSI
{
class IConnection;
}

namespace SQLEngine
{

class PSLimitChecker : public PSParserLimits
{
public:
    // The connection must outlive the checker.
    PSLimitChecker(DSI::IConnection* in_connection, bool in_parseVendorStrings, bool in_skipLimits);
    ~PSLimitChecker();

    const PSParserLimits& GetParserLimits() const { return *this; }
    bool GetParseVendorStrings() const { return m_parseVendorStrings; }
    bool GetSkipLimits() const { return m_skipLimits; }

    void Reset();

    // Throws ReservedKeywordUsed when the word's upper-case form is a reserved keyword.
    void CheckKeywordViolation(const Support::varav_wstring& in_word) const;

    void CheckMaxIdentifierLen(const Support::varav_wstring& in_text) const;
    void CheckMaxCharLiteralLen(const Support::varav_wstring& in_text) const;
    void CheckMaxBinaryLiteralLen(const Support::varav_wstring& in_text) const;
    void CheckMaxCatalogNameLen(const Support::varav_wstring& in_text) const;
    void CheckMaxSchemaNameLen(const Support::varav_wstring& in_text) const;
    void CheckMaxTableNameLen(const Support::varav_wstring& in_text) const;
    void CheckMaxColumnNameLen(const Support::varav_wstring& in_text) const;
    void CheckMaxProcedureNameLen(const Support::varav_wstring& in_text) const;
    void CheckMaxCursorNameLen(const Support::varav_wstring& in_text) const;
    void CheckMaxUserNameLen(const Support::varav_wstring& in_text) const;

    void CheckMaxStatementLen(uint32_t in_length) const;
    void CheckMaxRowSize(uint32_t in_size) const;
    void CheckMaxIndexSize(uint32_t in_size) const;
    void CheckMaxColumnsInSelect(uint16_t in_count) const;
    void CheckMaxColumnsInOrderBy(uint16_t in_count) const;
    void CheckMaxColumnsInGroupBy(uint16_t in_count) const;
    void CheckMaxColumnsInTable(uint16_t in_count) const;
    void CheckMaxTablesInSelect(uint16_t in_count) const;

    void IncrementSelectListColumnsCount();
    void IncrementOrderByColumnsCount();
    void IncrementGroupByColumnsCount();
    void IncrementTableColumnsCount();
    void IncrementTablesInSelectCount();

private:
    void InitializeLimits(bool in_skipLimits);
    void TokenizeKeywords();

    std::set<Support::varav_wstring> m_reservedKeywords;
    DSI::IConnection* m_connection;
    uint16_t m_selectListColumns;
    uint16_t m_orderByColumns;
    uint16_t m_groupByColumns;
    uint16_t m_tableColumns;
    uint16_t m_tablesInSelect;
    bool m_parseVendorStrings;
    bool m_skipLimits;
};

} // namespace SQLEngine
} // namespace Varav

#endif
