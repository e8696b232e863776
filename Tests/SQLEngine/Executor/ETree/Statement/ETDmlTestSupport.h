// Small fakes for the tests of the data-changing statements: a table of integer (and long text)
// columns that writes in place, keeps a log of the calls it gets and drops a row whose insert or
// update was not finished; a relation of integer rows that can raise the cancel flag after some
// rows; an integer constant; a DEFAULT; and a runner of a statement that reports its error.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDMLTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETDMLTESTSUPPORT_H

#include "DSIExt/IndexTestSupport.h"

#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sql.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETDmlTest
{

// The NULL of the fake table's integers.
const int64_t kNull = INT64_MIN;

typedef std::vector<int64_t> IntRow;

// A table of INTEGER columns. A value above the column's limit (or a default so marked) does not
// fit: WriteData answers true and stores nothing. Updates write into the row at once; a row whose
// insert or update has not been finished when the next one starts or the batch ends is dropped
// (an insert) or restored (an update).
class FakeDmlTable : public SQLEngine::DSIExtSimpleResultSet
{
public:
    explicit FakeDmlTable(const std::vector<IntRow>& in_rows, uint16_t in_columns = 0)
        : m_rows(in_rows), m_columns(MakeColumns(std::vector<int16_t>(
                               (0 == in_columns) ? in_rows.at(0).size() : in_columns, SQL_INTEGER)))
    {
        const size_t count = m_columns->GetColumnCount();
        m_limits.assign(count, INT64_MAX);
        m_defaults.assign(count, 0);
        m_defaultTooWide.assign(count, false);
    }

    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t, int32_t) override
    {
        const int64_t value = m_rows.at(static_cast<size_t>(GetCurrentRow())).at(in_column);
        io_data->SetNull(kNull == value);
        if (kNull != value)
        {
            *static_cast<int32_t*>(io_data->GetBuffer()) = static_cast<int32_t>(value);
        }
        return false;
    }

    bool HasRowCount() override { return true; }
    uint64_t GetRowCount() override { return m_rows.size(); }
    DSI::IColumns* GetSelectColumns() override { return m_columns.Get(); }
    void GetCatalogName(Support::varav_wstring& out_name) override { out_name = Support::varav_wstring(""); }
    void GetSchemaName(Support::varav_wstring& out_name) override { out_name = Support::varav_wstring("S"); }
    void GetTableName(Support::varav_wstring& out_name) override { out_name = Support::varav_wstring("T"); }

    void AppendRow() override
    {
        DropUnfinished();
        m_log.push_back("append");
        m_pending.assign(m_columns->GetColumnCount(), kNull);
        m_isAppending = true;
    }

    void DeleteRow() override
    {
        m_log.push_back("delete");
        m_rows.erase(m_rows.begin() + GetCurrentRow());
        SetCurrentRow(GetCurrentRow() - 1);
    }

    void OnStartDMLBatch(DMLType in_type, uint32_t in_rowCount) override
    {
        m_log.push_back("start " + std::to_string(in_type) + " " + std::to_string(in_rowCount));
    }

    void OnFinishDMLBatch() override
    {
        DropUnfinished();
        m_log.push_back("finish batch");
    }

    void OnStartRowUpdate() override
    {
        DropUnfinished();
        m_log.push_back("update");
        m_backup = m_rows.at(static_cast<size_t>(GetCurrentRow()));
        m_isUpdating = true;
    }

    void OnFinishRowUpdate() override
    {
        m_log.push_back("finish row");
        if (m_isAppending)
        {
            m_rows.push_back(m_pending);
        }
        m_isAppending = false;
        m_isUpdating = false;
    }

    bool WriteData(uint16_t in_column, Support::SqlData* in_data, int32_t in_offset,
                   bool in_isDefault) override
    {
        int64_t value = kNull;
        if (in_isDefault)
        {
            m_log.push_back("write " + std::to_string(in_column) + " default");
            if (m_defaultTooWide.at(in_column))
            {
                return true;
            }
            value = m_defaults.at(in_column);
        }
        else
        {
            if (!in_data->IsNull())
            {
                value = *static_cast<int32_t*>(in_data->GetBuffer());
            }
            m_log.push_back("write " + std::to_string(in_column) + " " +
                            ((kNull == value) ? std::string("NULL") : std::to_string(value)) + " @" +
                            std::to_string(in_offset));
            if ((kNull != value) && (value > m_limits.at(in_column)))
            {
                return true;
            }
        }
        if (m_isAppending)
        {
            m_pending.at(in_column) = value;
        }
        else
        {
            m_rows.at(static_cast<size_t>(GetCurrentRow())).at(in_column) = value;
        }
        return false;
    }

    std::vector<IntRow> m_rows;
    std::vector<int64_t> m_limits;
    std::vector<int64_t> m_defaults;
    std::vector<bool> m_defaultTooWide;
    std::vector<std::string> m_log;

protected:
    void DoCloseCursor() override {}
    void DoReset() override {}
    bool MoveToNextRow() override
    {
        DropUnfinished();
        return GetCurrentRow() < static_cast<int64_t>(m_rows.size());
    }

private:
    void DropUnfinished()
    {
        if (m_isAppending)
        {
            m_log.push_back("dropped insert");
        }
        if (m_isUpdating)
        {
            m_log.push_back("dropped update");
            m_rows.at(static_cast<size_t>(GetCurrentRow())) = m_backup;
        }
        m_isAppending = false;
        m_isUpdating = false;
    }

    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    IntRow m_pending;
    IntRow m_backup;
    bool m_isAppending = false;
    bool m_isUpdating = false;
};

// Rows of integers; a value of kDefault answers as the column's default. When it delivers row
// number m_cancelAfter (from 1) it sets the cancel flag, as another thread would.
class FakeSource : public SQLEngine::ETRelationalExpr
{
public:
    static const int64_t kDefault = INT64_MIN + 1;

    FakeSource(const std::vector<IntRow>& in_rows, uint16_t in_columns)
        : m_rows(in_rows), m_columns(in_columns)
    {
    }

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_TABLE_CONSTRUCTOR; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("FakeSource"); }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    void Open(DSI::DSICursorType) override
    {
        m_isOpen = true;
        m_position = -1;
    }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    void Reset() override { m_position = -1; }
    uint16_t GetColumnCount() override { return m_columns; }
    uint64_t GetRowCount() override { return m_rowCount; }
    bool IsOffsetSupported() override { return false; }

    bool RetrieveData(uint16_t in_column, SQLEngine::ETDataRequest& io_request) override
    {
        const int64_t value = m_rows.at(static_cast<size_t>(m_position)).at(in_column);
        if (kDefault == value)
        {
            io_request.SetDefault(true);
            return false;
        }
        io_request.GetSqlData()->SetNull(kNull == value);
        if (kNull != value)
        {
            *static_cast<int32_t*>(io_request.GetSqlData()->GetBuffer()) = static_cast<int32_t>(value);
        }
        return false;
    }

    std::vector<IntRow> m_rows;
    uint16_t m_columns;
    uint64_t m_rowCount = 0;
    int m_cancelAfter = -1;
    std::atomic<bool>* m_cancelFlag = nullptr;
    int64_t m_position = -1;
    bool m_isOpen = false;

protected:
    bool DoMove(const SQLEngine::ETMoveRequest&) override
    {
        if (m_position + 1 >= static_cast<int64_t>(m_rows.size()))
        {
            return false;
        }
        ++m_position;
        if ((nullptr != m_cancelFlag) && (m_position + 1 == m_cancelAfter))
        {
            m_cancelFlag->store(true);
        }
        return true;
    }
};

// An integer constant (kNull: NULL, FakeSource::kDefault: DEFAULT).
class FakeInt : public SQLEngine::ETValueExpr
{
public:
    explicit FakeInt(int64_t in_value) : m_value(in_value) {}

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_LITERAL; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("FakeInt"); }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    void Open() override { m_isOpen = true; }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    bool RetrieveData(SQLEngine::ETDataRequest& io_request) override
    {
        if (FakeSource::kDefault == m_value)
        {
            io_request.SetDefault(true);
            return false;
        }
        io_request.GetSqlData()->SetNull(kNull == m_value);
        if (kNull != m_value)
        {
            *static_cast<int32_t*>(io_request.GetSqlData()->GetBuffer()) = static_cast<int32_t>(m_value);
        }
        return false;
    }

    int64_t m_value;
    bool m_isOpen = false;
};

// Runs one execution of the statement over the given number of parameter sets; the text of the
// error that ends it ("Key row column"), empty when none.
inline std::string RunStatement(SQLEngine::ETRowCountStatement* in_statement, uint32_t in_sets = 1)
{
    try
    {
        in_statement->BeginExecution(in_sets);
        for (uint32_t set = 0; set < in_sets; ++set)
        {
            in_statement->ExecuteCurrentParamSet();
        }
        in_statement->EndExecution();
    }
    catch (const Support::ErrorException& in_error)
    {
        return in_error.GetMessageKeyOrText().GetAsUTF8() + " " + std::to_string(in_error.GetRowNumber()) +
               " " + std::to_string(in_error.GetColumnNumber());
    }
    return std::string();
}

} // namespace ETDmlTest
} // namespace Tests
} // namespace Varav

#endif
