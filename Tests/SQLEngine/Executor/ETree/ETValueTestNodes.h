// Small nodes for the tests of values and conditions: a value expression the test programs
// (counting its reads), a relation over rows held in memory (counting its opens and moves), a
// condition with a fixed answer, types by SQL code and the capture of an engine error.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_ETVALUETESTNODES_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_ETVALUETESTNODES_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{

using namespace Varav::SQLEngine;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::SqlData;
using Support::SqlTypeMetadata;
using Support::varav_wstring;

inline AutoPtr<SqlTypeMetadata> MakeType(int16_t in_sqlType, bool in_isUnsigned = false)
{
    // The type is signed unless the caller asks otherwise, and the caller owns the result.
    return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
}

struct CaughtETError
{
    // Stays false when the call returns normally; the key, parameters and state are then empty, so
    // a test that expects an error fails on its comparison.
    bool m_thrown = false;
    std::string m_key;
    std::vector<std::string> m_params;
    std::string m_sqlState;
};

// Runs the call and turns an engine error into plain strings a test can compare. Only
// ErrorException is caught: the std::runtime_error that the nodes below throw on misuse passes
// through to the test.
inline CaughtETError CatchETError(const std::function<void()>& in_call)
{
    CaughtETError caught;
    try
    {
        in_call();
    }
    catch (const Support::ErrorException& e)
    {
        caught.m_thrown = true;
        caught.m_key = e.GetMessageKeyOrText().GetAsUTF8();
        for (const varav_wstring& param : e.GetMessageParams())
        {
            caught.m_params.push_back(param.GetAsUTF8());
        }
        // The SQLState is a temporary that ends with this statement, so its characters are copied
        // into the string here and no pointer to them is kept.
        caught.m_sqlState = Support::SQLState(e.GetStateKey()).c_str();
    }
    return caught;
}

// One cell of a test row: NULL, an integer, or bytes (character and binary columns).
struct TestCell
{
    // A default cell is NULL, so Int and Text must clear this flag, or their value would be
    // ignored by WriteTestCell.
    bool m_isNull = true;
    // The requested type, not the cell, decides which field is read. A Text cell asked for as an
    // integer gives 0, and an Int cell asked for as characters gives no bytes.
    int64_t m_integer = 0;
    std::string m_bytes;

    static TestCell Null() { return TestCell(); }
    static TestCell Int(int64_t in_value)
    {
        TestCell cell;
        cell.m_isNull = false;
        cell.m_integer = in_value;
        return cell;
    }
    static TestCell Text(const std::string& in_value)
    {
        TestCell cell;
        cell.m_isNull = false;
        cell.m_bytes = in_value;
        return cell;
    }
};

// Writes a cell into a request whose value is of an integer type (its own width) or a
// character or binary type (the piece the request asks for).
inline bool WriteTestCell(const TestCell& in_cell, ETDataRequest& io_request)
{
    SqlData* value = io_request.GetSqlData();
    if (in_cell.m_isNull)
    {
        value->SetNull(true);
        return false;
    }
    // A request may be used again for another row, so a NULL mark left by an earlier read has to
    // be cleared before the value is written.
    value->SetNull(false);
    const SqlTypeMetadata* type = value->GetMetadata();
    if (type->IsAnyCharacterType() || type->IsBinaryType())
    {
        // The whole cell is offered each time and the request picks its piece; its answer is
        // passed on as the return value, unlike the NULL and integer paths, which return false.
        return io_request.SatisfyWith(in_cell.m_bytes.data(), static_cast<uint32_t>(in_cell.m_bytes.size()));
    }
    // The width of the requested value selects the write, and the integer is cut to fit: 300
    // written to a one-byte value is stored as 44.
    switch (value->GetLength())
    {
    case 1:
        *static_cast<int8_t*>(value->GetBuffer()) = static_cast<int8_t>(in_cell.m_integer);
        break;
    case 2:
        *static_cast<int16_t*>(value->GetBuffer()) = static_cast<int16_t>(in_cell.m_integer);
        break;
    case 4:
        *static_cast<int32_t*>(value->GetBuffer()) = static_cast<int32_t>(in_cell.m_integer);
        break;
    // Writes eight bytes for every width not listed above, so the buffer of such a request must
    // hold at least that many.
    default:
        *static_cast<int64_t*>(value->GetBuffer()) = in_cell.m_integer;
        break;
    }
    return false;
}

// A value the test sets, counting how often it is read; it can be told to throw on a read.
class TestValue : public ETValueExpr
{
public:
    explicit TestValue(const TestCell& in_cell = TestCell::Null()) : m_cell(in_cell) {}

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"TestValue"); }

    void Open() override
    {
        // Counts every call, even on a value that is already open; unlike TestRelation, a second
        // open is not refused.
        ++m_opens;
        m_isOpen = true;
    }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override
    {
        // Counting inside a const method is why the counter is mutable.
        ++m_isOpenAsked;
        return m_isOpen;
    }

    bool RetrieveData(ETDataRequest& io_request) override
    {
        // The count goes up before the throw, so failed reads are included. Whether the value is
        // open is not checked.
        ++m_reads;
        if (m_throws)
        {
            throw std::runtime_error("read");
        }
        return WriteTestCell(m_cell, io_request);
    }

    void Set(const TestCell& in_cell) { m_cell = in_cell; }

    TestCell m_cell;
    int m_reads = 0;
    int m_opens = 0;
    mutable int m_isOpenAsked = 0;
    bool m_isOpen = false;
    bool m_throws = false;
};

typedef std::vector<TestCell> TestRow;

// A relation over rows held in memory, with INTEGER or VARCHAR columns; it counts what it is
// asked. A read past the rows, or of a closed relation, answers NULL.
class TestRelation : public ETRelationalExpr
{
public:
    // One column per type code (SQL_INTEGER, SQL_VARCHAR, ...).
    TestRelation(const std::vector<int16_t>& in_types, const std::vector<TestRow>& in_rows) : m_rows(in_rows)
    {
        for (int16_t type : in_types)
        {
            // The relation owns its columns, so a pointer handed out by GetColumn is valid only as
            // long as the relation lives.
            m_columns.emplace_back(new DSI::DSIResultSetColumn(
                MakeType(type), AutoPtr<DSI::DSIColumnMetadata>(new DSI::DSIColumnMetadata())));
        }
    }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_TABLE; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"TestRelation"); }

    void Open(DSI::DSICursorType) override
    {
        // Opening twice without a Close between is treated as a mistake of the node under test and
        // ends the call before the count changes.
        if (m_isOpen)
        {
            throw std::runtime_error("opened twice");
        }
        ++m_opens;
        m_isOpen = true;
        // Position -1 stands before the first row, so a move is needed before any cell can be
        // read.
        m_position = -1;
    }
    void Close() override
    {
        ++m_closes;
        m_isOpen = false;
        m_position = -1;
    }
    bool IsOpen() const override { return m_isOpen; }
    void Reset() override
    {
        // Rewinds without closing: the open state, the rows and the other counters stay as they
        // are.
        ++m_resets;
        m_position = -1;
    }

    DSI::IColumn* GetColumn(uint16_t in_column) override { return m_columns[in_column].get(); }
    uint16_t GetColumnCount() override { return static_cast<uint16_t>(m_columns.size()); }
    uint64_t GetRowCount() override { return m_rows.size(); }
    bool IsOffsetSupported() override { return false; }

    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override
    {
        // Reads answered with NULL because there is no current row are counted too.
        ++m_reads;
        if (!m_isOpen || (m_position < 0) || (static_cast<size_t>(m_position) >= m_rows.size()))
        {
            io_request.GetSqlData()->SetNull(true);
            return false;
        }
        // The column index is not checked, so every row must have a cell for each column that is
        // read.
        return WriteTestCell(m_rows[m_position][in_column], io_request);
    }

    std::vector<TestRow> m_rows;
    int m_opens = 0;
    int m_closes = 0;
    int m_resets = 0;
    int m_moves = 0;
    int m_reads = 0;

protected:
    // The request is ignored, so every move is one step forward whatever direction was asked for.
    bool DoMove(const ETMoveRequest&) override
    {
        if (!m_isOpen)
        {
            throw std::runtime_error("moved while closed");
        }
        // The move that finds the end counts as well: reading three rows to the end gives four
        // moves.
        ++m_moves;
        // With two rows the position goes from -1 to 0 and then 1; the next move sees 2 >= 2,
        // parks at 2 and fails, as does each later one. With no rows the first move parks at 0,
        // which RetrieveData rejects as past the end.
        if (static_cast<size_t>(m_position + 1) >= m_rows.size())
        {
            m_position = static_cast<int64_t>(m_rows.size());
            return false;
        }
        ++m_position;
        return true;
    }

private:
    std::vector<std::unique_ptr<DSI::DSIResultSetColumn>> m_columns;
    bool m_isOpen = false;
    int64_t m_position = -1;
};

// A condition with a fixed answer.
class TestCondition : public ETBooleanExpr
{
public:
    explicit TestCondition(ETBoolean in_answer) : m_answer(in_answer) {}
    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    // The node type is the same whatever the answer, so code that decides by type and not by
    // Evaluate would take a false condition for a true one.
    ETNodeType GetNodeType() const override { return ET_NT_BOOLEAN_TRUE; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"TestCondition"); }
    void Open() override {}
    void Close() override {}
    // Reports open from the start, so Evaluate may be called without Open, and the answer never
    // changes.
    bool IsOpen() const override { return true; }
    ETBoolean Evaluate() override { return m_answer; }

private:
    ETBoolean m_answer;
};

} // namespace ETValueTest
} // namespace Tests
} // namespace Varav

#endif
