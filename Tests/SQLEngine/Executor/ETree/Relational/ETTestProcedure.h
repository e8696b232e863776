// A stored procedure for tests of the procedure node, the call statement and the materializer:
// its parameters are given as SQL types (the return value first when it has one), its results
// are a list of row counts and result sets the test sets up, and each run records the values it
// was given (value type, expression, default flag).
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETTESTPROCEDURE_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETTESTPROCEDURE_H

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/Client/IResult.h"
#include "SQLEngine/DSIExt/DSIExtParameterMetadata.h"
#include "SQLEngine/DSIExt/DSIExtParameterValue.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>
#include <set>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETTest
{

// A result set of a number of rows without columns (its row count the number of rows); records
// the cursor types it was given and the columns asked for.
class ETProcedureTestRows : public DSI::IResult
{
public:
    explicit ETProcedureTestRows(int in_rows) : m_rows(in_rows), m_position(-1), m_type(DSI::DSI_RESULT_SET)
    {
    }

    uint32_t BulkFetch(uint32_t, const std::vector<DSI::IBulkProcessor*>&) override { return 0; }
    void CloseCursor() override { m_cursorTypes += "c"; }
    void SetDataNeeded(uint16_t, bool) override {}
    bool GetDataNeeded(uint16_t) override { return true; }
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t, int32_t) override
    {
        m_retrieved.push_back(in_column);
        io_data->SetNull(true);
        return false;
    }
    void MarkCell(uint16_t) override {}
    DSI::DSIResultType GetResultType() override { return m_type; }
    bool HasRowCount() override { return true; }
    uint64_t GetRowCount() override { return static_cast<uint64_t>(m_rows); }
    DSI::IColumns* GetSelectColumns() override { return nullptr; }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return false; }
    void SetCursorType(DSI::DSICursorType in_cursorType) override
    {
        m_cursorTypes += std::to_string(static_cast<int>(in_cursorType));
        m_position = -1;
    }
    void SetFetchRowsetSize(uint32_t) override {}
    bool Move(DSI::DSIDirection, int32_t) override
    {
        if (m_position + 1 >= m_rows)
        {
            m_position = m_rows;
            return false;
        }
        ++m_position;
        return true;
    }

    int m_rows;
    int m_position;
    // What it reports itself to be; a test may change it.
    DSI::DSIResultType m_type;
    std::string m_cursorTypes;
    std::vector<uint16_t> m_retrieved;
};

// One value a run was given.
struct ETTestProcedureValue
{
    Support::ZOVType m_valueType;
    SQLEngine::ETValueExpr* m_expression;
    bool m_isDefault;
};

class ETTestProcedure : public SQLEngine::DSIExtProcedure
{
    // What a value keeps for the data engine's own reads: its type family and expression.
    struct ValuePeek : SQLEngine::DSIExtParameterValue
    {
        static Support::ZOVType Type(const SQLEngine::DSIExtInputParameterValue& in_value)
        {
            return (in_value.*(&ValuePeek::GetValueType))();
        }
        static SQLEngine::ETValueExpr* Expression(const SQLEngine::DSIExtInputParameterValue& in_value)
        {
            return (in_value.*(&ValuePeek::GetExpression))();
        }
    };

public:
    // in_types: one SQL type per parameter, all inputs, but the first is the return value when
    // in_hasReturnValue.
    ETTestProcedure(const std::vector<int16_t>& in_types, bool in_hasReturnValue, const char* in_catalog = "",
                    const char* in_schema = "", const char* in_name = "P")
        : DSIExtProcedure(Support::varav_wstring(in_catalog), Support::varav_wstring(in_schema),
                          Support::varav_wstring(in_name)),
          m_hasReturnValue(in_hasReturnValue), m_runs(0), m_closes(0)
    {
        uint16_t number = 0;
        for (int16_t type : in_types)
        {
            const DSI::ParameterType kind =
                (in_hasReturnValue && (0 == number)) ? DSI::PARAM_RETURN_VALUE : DSI::PARAM_INPUT;
            m_parameters.emplace_back(number++, kind, type, false, false);
        }
    }

    // Takes the result over; results come in the order added.
    void AddResult(DSI::IResult* in_result) { m_results.AddResult(in_result); }

    void Execute(std::vector<SQLEngine::DSIExtParameterValue>& io_values) override
    {
        ++m_runs;
        if (m_onRun)
        {
            m_onRun();
        }
        if (!m_failure.empty())
        {
            throw std::runtime_error(m_failure);
        }
        m_given.clear();
        for (SQLEngine::DSIExtParameterValue& value : io_values)
        {
            m_given.push_back({ValuePeek::Type(value), ValuePeek::Expression(value), value.IsDefaultValue()});
        }
    }

    std::vector<SQLEngine::DSIExtParameterMetadata>* GetParameters() override
    {
        return m_parameters.empty() ? nullptr : &m_parameters;
    }

    bool HasReturnValue() override { return m_hasReturnValue; }

    void Close() override
    {
        ++m_closes;
        DSIExtProcedure::Close();
    }

    const std::vector<ETTestProcedureValue>& Given() const { return m_given; }
    int Runs() const { return m_runs; }
    int Closes() const { return m_closes; }
    void FailWith(const std::string& in_message) { m_failure = in_message; }

    // Called at the start of every run.
    std::function<void()> m_onRun;

protected:
    DSI::IResults* DoGetResults() override
    {
        return (0 == m_results.GetResultsCount()) ? nullptr : &m_results;
    }

private:
    bool m_hasReturnValue;
    std::vector<SQLEngine::DSIExtParameterMetadata> m_parameters;
    DSI::DSIResults m_results;
    std::vector<ETTestProcedureValue> m_given;
    std::string m_failure;
    int m_runs;
    int m_closes;
};

} // namespace ETTest
} // namespace Tests
} // namespace Varav

#endif
