// Small execution-tree nodes for the tests of the node framework: a condition of a fixed truth
// value that counts its evaluations, a value leaf, a relation over a list of integers, and a
// relational pass-through for building deep trees. Each counts its live instances.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_ETTESTNODES_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_ETTESTNODES_H

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETTest
{

using SQLEngine::ETBoolean;
using SQLEngine::ETNode;
using SQLEngine::ETNodeType;
using SQLEngine::ETNodeVisitor;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// Supplies test nodes whose constructors and destructors raise and lower one shared count, so a
// test can compare it before and after a tree's life to see that its nodes were freed. The count
// is a static inside an inline function, which gives all translation units of the program the same
// variable, and it is returned by reference so the nodes can change it. The leaves end any
// recursion by having no children, while the pass-through hands each call to its operand, so
// stacking many of them makes a call chain as deep as the tree. State is held in public fields,
// which lets a test change a leaf's answers after construction and read its counters directly.
inline int& LiveTestNodes()
{
    static int s_count = 0;
    return s_count;
}

// A condition answering a fixed value (or throwing), counting evaluations and lifecycle calls.
class TestCondition : public SQLEngine::ETBooleanExpr
{
public:
    explicit TestCondition(ETBoolean in_value, const std::string& in_name = "TestCondition")
        : m_value(in_value), m_name(in_name), m_throws(false), m_isOpen(false), m_evaluations(0),
          m_isOpenAsked(0)
    {
        ++LiveTestNodes();
    }

    ~TestCondition() override { --LiveTestNodes(); }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return static_cast<ETNodeType>(0); }
    varav_wstring GetLogString() const override { return varav_wstring(m_name.c_str()); }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }

    void Open() override { m_isOpen = true; }
    void Close() override { m_isOpen = false; }
    // Counts how often the state is queried. The method is const, which is why the counter has to
    // be mutable.
    bool IsOpen() const override
    {
        ++m_isOpenAsked;
        return m_isOpen;
    }

    ETBoolean Evaluate() override
    {
        // Counted before the possible throw, so an evaluation that fails is still included.
        ++m_evaluations;
        if (m_throws)
        {
            throw std::runtime_error("evaluated");
        }
        return m_value;
    }

    ETBoolean m_value;
    std::string m_name;
    bool m_throws;
    bool m_isOpen;
    int m_evaluations;
    mutable int m_isOpenAsked;
};

// A value leaf with a name; its value is never read by the framework tests.
class TestValue : public SQLEngine::ETValueExpr
{
public:
    explicit TestValue(const std::string& in_name) : m_name(in_name), m_isOpen(false) { ++LiveTestNodes(); }
    ~TestValue() override { --LiveTestNodes(); }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_LITERAL; }
    varav_wstring GetLogString() const override { return varav_wstring(m_name.c_str()); }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    void Open() override { m_isOpen = true; }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    // Reports NULL and no further data, and leaves the value buffer untouched.
    bool RetrieveData(SQLEngine::ETDataRequest& io_request) override
    {
        io_request.GetSqlData()->SetNull(true);
        return false;
    }

    std::string m_name;
    bool m_isOpen;
};

// A relation over integers, one column; RetrieveData records what it was asked.
class TestRelation : public SQLEngine::ETRelationalExpr
{
public:
    // The reported row count starts as the real size but is a separate field, so a test can make
    // GetRowCount disagree with the rows that moves deliver.
    explicit TestRelation(const std::vector<int64_t>& in_rows, const std::string& in_name = "TestRelation")
        : m_rows(in_rows), m_name(in_name), m_position(-1), m_isOpen(false), m_opens(0), m_moves(0),
          m_rowCount(in_rows.size()), m_lastOffset(0), m_lastMaxSize(0), m_answerMore(false)
    {
        ++LiveTestNodes();
    }

    ~TestRelation() override { --LiveTestNodes(); }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_TABLE; }
    varav_wstring GetLogString() const override { return varav_wstring(m_name.c_str()); }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }

    // Puts the position back before the first row, so opening again replays the rows. The move
    // counter is not cleared and keeps adding up over several passes.
    void Open(DSI::DSICursorType) override
    {
        ++m_opens;
        m_isOpen = true;
        m_position = -1;
    }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    // Rewinds like Open, but neither counts as an open nor changes the open flag.
    void Reset() override { m_position = -1; }
    uint16_t GetColumnCount() override { return 1; }
    uint64_t GetRowCount() override { return m_rowCount; }
    bool IsOffsetSupported() override { return false; }

    // Ignores the column and writes nothing into the request's data; the row's integer is
    // available only through Current. The return value is whatever the test put in m_answerMore,
    // which lets it imitate a value with more pieces to come.
    bool RetrieveData(uint16_t, SQLEngine::ETDataRequest& io_request) override
    {
        m_lastOffset = io_request.GetOffset();
        m_lastMaxSize = io_request.GetMaxSize();
        return m_answerMore;
    }

    // Valid only after a move that returned true. Before the first row and after the last one the
    // position is no index into m_rows, and the access is unchecked.
    int64_t Current() const { return m_rows[static_cast<size_t>(m_position)]; }

    std::vector<int64_t> m_rows;
    std::string m_name;
    // Is -1 before the first row, 0 to size - 1 on a row, and size after the last one.
    int64_t m_position;
    bool m_isOpen;
    int m_opens;
    int m_moves;
    uint64_t m_rowCount;
    int32_t m_lastOffset;
    int32_t m_lastMaxSize;
    bool m_answerMore;

protected:
    // For rows 10 and 20, the first two moves return true at positions 0 and 1. The third returns
    // false and parks the position at 2, where further moves keep it. An empty relation fails on
    // its first move. Failed moves are counted too, but a refused direction throws before the
    // counter is reached.
    bool DoMove(const SQLEngine::ETMoveRequest& in_request) override
    {
        if (DSI::DSI_DIR_NEXT != in_request.m_direction)
        {
            throw std::runtime_error("only next");
        }
        ++m_moves;
        if (m_position + 1 >= static_cast<int64_t>(m_rows.size()))
        {
            m_position = static_cast<int64_t>(m_rows.size());
            return false;
        }
        ++m_position;
        return true;
    }
};

// A relation that passes its operand's rows through: open, close, reset and moves recurse.
class TestPassThrough
    : public SQLEngine::ETUnaryExprT<SQLEngine::ETRelationalExpr, SQLEngine::ETRelationalExpr,
                                     AutoPtr<SQLEngine::ETRelationalExpr>>
{
public:
    // The operand is moved into the base class, which holds it as m_operand for all the forwarding
    // below.
    explicit TestPassThrough(AutoPtr<SQLEngine::ETRelationalExpr> in_operand)
        : ETUnaryExprT(std::move(in_operand))
    {
        ++LiveTestNodes();
    }

    ~TestPassThrough() override { --LiveTestNodes(); }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_PROJECT; }
    varav_wstring GetLogString() const override { return varav_wstring("TestPassThrough"); }

    void Open(DSI::DSICursorType in_cursorType) override
    {
        // Checked before descending rather than after, so a deep chain meets the check at each
        // level on the way down, before the next level's frame is taken. The other methods that
        // call it follow the same order.
        SQLEngine::SECheckRowStackLeft();
        m_operand->Open(in_cursorType);
    }
    void Close() override
    {
        SQLEngine::SECheckRowStackLeft();
        m_operand->Close();
    }
    // No flag is kept here: the answer comes from the bottom of the chain, so one query costs a
    // call per level.
    bool IsOpen() const override
    {
        SQLEngine::SECheckRowStackLeft();
        return m_operand->IsOpen();
    }
    void Reset() override
    {
        SQLEngine::SECheckRowStackLeft();
        m_operand->Reset();
    }
    uint16_t GetColumnCount() override { return m_operand->GetColumnCount(); }
    uint64_t GetRowCount() override { return m_operand->GetRowCount(); }
    bool IsOffsetSupported() override { return m_operand->IsOffsetSupported(); }
    bool RetrieveData(uint16_t in_column, SQLEngine::ETDataRequest& io_request) override
    {
        SQLEngine::SECheckRowStackLeft();
        return m_operand->RetrieveData(in_column, io_request);
    }

protected:
    bool DoMove(const SQLEngine::ETMoveRequest& in_request) override
    {
        SQLEngine::SECheckRowStackLeft();
        // Goes through the operand's public Move, because DoMove is protected and cannot be called
        // on another object through the base type.
        return m_operand->Move(in_request);
    }
};

} // namespace ETTest
} // namespace Tests
} // namespace Varav

#endif
