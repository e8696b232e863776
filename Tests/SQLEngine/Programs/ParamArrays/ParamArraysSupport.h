// What the parameter-array tests share: a seeded test-store connection through unixODBC that runs
// a statement over an array of parameter sets (bound column-wise as text, each parameter with its
// SQL type) and reports each set's status, the sets processed and the first diagnostic, and reads
// a table's rows as text.
#ifndef VARAV_TESTS_SQLENGINE_PROGRAMS_PARAMARRAYS_PARAMARRAYSSUPPORT_H
#define VARAV_TESTS_SQLENGINE_PROGRAMS_PARAMARRAYS_PARAMARRAYSSUPPORT_H

#include "SeededOdbcSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ParamArrays
{

// A parameter value as text; null for NULL.
struct Value
{
    bool m_isNull = false;
    std::string m_text;
};

inline Value Text(const std::string& in_text)
{
    Value value;
    value.m_text = in_text;
    return value;
}

inline Value Null()
{
    Value value;
    value.m_isNull = true;
    return value;
}

// What an execution over an array gave: its return code and first diagnostic, each set's status
// and the number of sets processed.
struct ArrayOutcome
{
    SQLRETURN m_rc = SQL_SUCCESS;
    std::string m_state;
    std::string m_message;
    std::vector<SQLUSMALLINT> m_statuses;
    SQLULEN m_processed = 0;
};

// A status as text, for messages that compare them.
inline std::string StatusText(SQLUSMALLINT in_status)
{
    switch (in_status)
    {
    case SQL_PARAM_SUCCESS:
        return "SUCCESS";
    case SQL_PARAM_SUCCESS_WITH_INFO:
        return "SUCCESS_WITH_INFO";
    case SQL_PARAM_ERROR:
        return "ERROR";
    case SQL_PARAM_UNUSED:
        return "UNUSED";
    case SQL_PARAM_DIAG_UNAVAILABLE:
        return "DIAG_UNAVAILABLE";
    default:
        return "status " + std::to_string(static_cast<int>(in_status));
    }
}

inline std::string StatusesText(const std::vector<SQLUSMALLINT>& in_statuses)
{
    std::string text;
    for (const SQLUSMALLINT status : in_statuses)
    {
        text += (text.empty() ? "" : ", ") + StatusText(status);
    }
    return text;
}

// Closes the statement's cursor and drops its parameter bindings and array attributes.
inline void DropArrayBindings(SQLHSTMT in_statement)
{
    SQLFreeStmt(in_statement, SQL_CLOSE);
    SQLFreeStmt(in_statement, SQL_RESET_PARAMS);
    SQLSetStmtAttr(in_statement, SQL_ATTR_PARAMSET_SIZE,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(1)), 0);
    SQLSetStmtAttr(in_statement, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
    SQLSetStmtAttr(in_statement, SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr, 0);
}

class ArrayConnection : public SeededOdbc::Session
{
public:
    // Connects to the seeded data source, on a store that reports CREATE and DROP TABLE and one
    // row count per set, with the test store's settings given ("engine.9=Y;...", may be empty).
    bool Open(const std::string& in_settings)
    {
        return SQL_SUCCEEDED(Connect("DSN=VaravSeeded;CreateTable=5633;DropTable=7;connection.95=1" +
                                     (in_settings.empty() ? std::string() : ";" + in_settings)));
    }

    // Executes the text directly, without parameters.
    SeededOdbc::Diagnostic Direct(const std::string& in_sql)
    {
        Unbind();
        return Outcome(SQLExecDirect(m_statement,
                                     reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS));
    }

    // Prepares the text and executes it over the sets (each a value per parameter, bound as text
    // of the parameter's SQL type), column-wise.
    ArrayOutcome Execute(const std::string& in_sql, const std::vector<SQLSMALLINT>& in_types,
                         const std::vector<std::vector<Value>>& in_sets)
    {
        Unbind();
        ArrayOutcome outcome;
        const SeededOdbc::Diagnostic prepared = Prepare(in_sql);
        if (!SQL_SUCCEEDED(prepared.m_rc))
        {
            outcome.m_rc = prepared.m_rc;
            outcome.m_state = prepared.m_state;
            outcome.m_message = prepared.m_message;
            return outcome;
        }
        const SQLULEN sets = in_sets.size();
        m_values.assign(in_types.size() * sets * kValueSize, 0);
        m_lengths.assign(in_types.size() * sets, 0);
        outcome.m_statuses.assign(sets, 9999);
        for (size_t p = 0; p < in_types.size(); ++p)
        {
            for (size_t s = 0; s < sets; ++s)
            {
                const Value& value = in_sets[s][p];
                char* cell = &m_values[(p * sets + s) * kValueSize];
                std::strncpy(cell, value.m_text.c_str(), kValueSize - 1);
                m_lengths[p * sets + s] = value.m_isNull ? SQL_NULL_DATA : SQL_NTS;
            }
        }
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAM_BIND_TYPE,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_PARAM_BIND_BY_COLUMN)), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(sets), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAM_STATUS_PTR, outcome.m_statuses.data(), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_PARAMS_PROCESSED_PTR, &outcome.m_processed, 0);
        for (size_t p = 0; p < in_types.size(); ++p)
        {
            SQLBindParameter(m_statement, static_cast<SQLUSMALLINT>(p + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                             in_types[p], kValueSize, 0, &m_values[p * sets * kValueSize], kValueSize,
                             &m_lengths[p * sets]);
        }
        const SeededOdbc::Diagnostic executed = Outcome(SQLExecute(m_statement));
        outcome.m_rc = executed.m_rc;
        outcome.m_state = executed.m_state;
        outcome.m_message = executed.m_message;
        // The row counts of every set are read, so that the statement ends.
        while (SQL_SUCCEEDED(outcome.m_rc) && SQL_SUCCEEDED(SQLMoreResults(m_statement)))
        {
        }
        Unbind();
        return outcome;
    }

    // The rows of the query, one line each ("|" between values, NULL as "NULL"), "error STATE"
    // when it fails.
    std::string Rows(const std::string& in_sql)
    {
        const SeededOdbc::Diagnostic selected = Direct(in_sql);
        if (!SQL_SUCCEEDED(selected.m_rc))
        {
            return "error " + selected.m_state + " " + selected.m_message;
        }
        SQLSMALLINT columns = 0;
        SQLNumResultCols(m_statement, &columns);
        std::string text;
        while (SQL_SUCCEEDED(SQLFetch(m_statement)))
        {
            for (SQLSMALLINT c = 1; c <= columns; ++c)
            {
                char value[64] = {0};
                SQLLEN indicator = 0;
                SQLGetData(m_statement, static_cast<SQLUSMALLINT>(c), SQL_C_CHAR, value, sizeof(value),
                           &indicator);
                text += ((1 == c) ? "" : "|") +
                        ((SQL_NULL_DATA == indicator) ? std::string("NULL") : std::string(value));
            }
            text += "\n";
        }
        SQLFreeStmt(m_statement, SQL_CLOSE);
        return text;
    }

private:
    static const SQLLEN kValueSize = 32;

    void Unbind() { DropArrayBindings(m_statement); }

    std::vector<char> m_values;
    std::vector<SQLLEN> m_lengths;
};

} // namespace ParamArrays
} // namespace Tests
} // namespace Varav

#endif
